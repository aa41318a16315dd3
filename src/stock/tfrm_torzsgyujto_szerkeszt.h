#pragma once
#include "foundation/ui/window_base.h"
#include "stock/raw_materials.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Gyűjtő": the editor of one raw material. OK stores (a new one gets its id then); when
// storing fails the message is shown and the dialog stays.
class Tfrm_TorzsGyujto_Szerkeszt : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_TorzsGyujto_Szerkeszt(const GyujtoRecord& record, QWidget* parent = nullptr);

    const GyujtoRecord& record() const { return m_record; }

protected:
    void okClicked() override;

private:
    GyujtoRecord m_record;
    QLineEdit* m_kod;
    QLineEdit* m_nev;
    QPushButton* m_kategoriaButton;
    QPushButton* m_mertButton;
    QLabel* m_kategoria;
    QLabel* m_mert;
    QLineEdit* m_minkeszlet;
    QLineEdit* m_afakulcs;
    QLineEdit* m_ar;
    QCheckBox* m_kelldb;
    QLabel* m_db;

    void chooseKategoria();
    void chooseMert();
};
