#pragma once
#include "foundation/ui/window_base.h"
#include "stock/price_list.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Rendelhető tételek": the editor of one price-list item. OK stores (a new item gets its
// recipe id then); a refusal is shown and the dialog stays with what was typed.
class Tfrm_CikkszamSzerkeszt : public MorzsaDialog {
    Q_OBJECT
public:
    // `isNew`: an item not stored yet; otherwise `item` as stored (its code finds it).
    Tfrm_CikkszamSzerkeszt(const PriceItem& item, bool isNew, QWidget* parent = nullptr);

    const PriceItem& item() const { return m_item; }

    QLineEdit* codeEdit() const { return m_kod; }
    QLineEdit* nameEdit() const { return m_nev; }
    QComboBox* typeCombo() const { return m_tipus; }
    QLineEdit* priceEdit() const { return m_ar; }
    QLineEdit* printerText() const { return m_nyomtato; }
    QLineEdit* packagingEdit() const { return m_gongyoleg; }

protected:
    void okClicked() override;

private:
    PriceItem m_item;
    QString m_originalCode;
    bool m_isNew;
    QLineEdit* m_kod;
    QLineEdit* m_nev;
    QComboBox* m_tipus;
    QLineEdit* m_ar;
    QCheckBox* m_aktiv;
    QCheckBox* m_vankedv;
    QLineEdit* m_nyomtato;
    QLineEdit* m_gongyoleg;

    void showPrinter();
    void choosePrinter();
    void clearPrinter();
    void choosePackaging();
};
