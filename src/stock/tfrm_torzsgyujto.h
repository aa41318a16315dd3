#pragma once
#include "foundation/ui/list_window.h"

// "Gyűjtők": the raw materials not deleted, for maintenance or to pick one.
class Tfrm_TorzsGyujto : public ListWindow {
    Q_OBJECT
public:
    // `position`: the raw material to stand on (-1 none); `selecting`: "Elfogad" shown.
    Tfrm_TorzsGyujto(int position, bool selecting, QWidget* parent = nullptr);

    int chosenId() const;
    double chosenPrice() const;
    bool positionOn(int gyujto);

protected:
    void searchFor(const QString& text) override;
    void sortBy(int column) override;

private:
    bool m_selecting;

    void newRow();
    void editRow();
    void deleteRow();
    void stockCount();
};

// Selection mode: the chosen raw material's id, -1 when closed without a choice. A dialog
// responder is asked first (kind "frm_TorzsGyujto", value: the position); an accepted
// answer's value is the chosen id.
int ChooseGyujto(int position, QWidget* parent = nullptr);
// The same, with the chosen raw material's purchase price (0 when empty).
int ChooseGyujtoWithPrice(int position, double* price, QWidget* parent = nullptr);
// Maintenance mode.
void BrowseGyujtok(QWidget* parent = nullptr);
