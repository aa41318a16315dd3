#pragma once
#include "foundation/ui/list_window.h"

// The type list "Kassza típusok": every type ordered by name, or in picking mode the income
// ("I") or expense ("N") types, from which "Elfogad" returns one.
class Tfrm_KasszaTipusok : public ListWindow {
    Q_OBJECT
public:
    Tfrm_KasszaTipusok(int start, bool picking, const QString& bevet, QWidget* parent = nullptr);

    int currentType() const;
    void newType();
    void editType();
    void deleteType();

protected:
    void openRows() override;
    void searchFor(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fitColumns() override;

private:
    bool m_picking;
    QString m_bevet;
    void reopenAt(int kasszatip);
};

// Opens the type list: with `picking` the chosen type's number, -1 when closed; without,
// always -1.
int ShowCashTypes(int start, bool picking, const QString& bevet, QWidget* parent = nullptr);
