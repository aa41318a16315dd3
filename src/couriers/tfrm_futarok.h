#pragma once
#include "foundation/ui/list_window.h"

// The register "Futárok, alkalmazottak adatai": the staff not deleted, by code, with the
// quick search on the code, the editor, deletion by flag and the exports.
class Tfrm_Futarok : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_Futarok(QWidget* parent = nullptr);

    QString currentCode() const;
    void newCourier();
    void editCourier();
    void deleteCourier();

protected:
    void searchFor(const QString& text) override;
    void fitColumns() override;

private:
    void reopenAt(const QString& futar);
};

void ShowCourierRegister(QWidget* parent = nullptr);
