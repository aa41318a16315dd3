#pragma once
#include <optional>

#include "customers/customer_records.h"
#include "foundation/ui/window_base.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

// Opens the customer form for a customer, or for a new one with -1, whose phone is then
// `phone`. Returns the id of the saved customer, or -1 when the operator cancelled (or the
// customer is gone).
int EditCustomer(int ugyfel, QWidget* parent, const QString& phone = QString());

// The customer form "Ügyfél".
class Tfrm_Ugyfel : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_Ugyfel(QWidget* parent = nullptr);

    // Fills the lists and shows the customer, or a new one for -1. False when a statement
    // failed or the customer is gone; the message has been shown.
    bool open(int ugyfel);
    // The saved customer's id after OK, else -1.
    int savedId() const { return m_saved; }
    // Index of the picture in the corner (0..2).
    int pictureIndex() const { return m_picture; }

    // What the controls hold now.
    CustomerRecord record() const;

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* cardEdit() const { return m_card; }
    QLineEdit* discountEdit() const { return m_discount; }
    QLineEdit* companyEdit() const { return m_company; }
    QCheckBox* blockedCheck() const { return m_blocked; }
    QLineEdit* postcodeEdit() const { return m_postcode; }
    QComboBox* townCombo() const { return m_town; }
    QLineEdit* districtEdit() const { return m_district; }
    QComboBox* streetCombo() const { return m_street; }
    QComboBox* kindCombo() const { return m_kind; }
    QLineEdit* houseEdit() const { return m_house; }
    QLineEdit* floorEdit() const { return m_floor; }
    QLineEdit* bellEdit() const { return m_bell; }
    QLineEdit* phoneEdit() const { return m_phone; }
    QPlainTextEdit* remarkMemo() const { return m_remark; }
    QLineEdit* countEdit() const { return m_count; }
    QLineEdit* totalEdit() const { return m_total; }
    QLineEdit* lastOrderEdit() const { return m_last; }

protected:
    void okClicked() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_name;
    QLineEdit* m_card;
    QLineEdit* m_discount;
    QLineEdit* m_company;
    QCheckBox* m_blocked;
    QLineEdit* m_postcode;
    QComboBox* m_town;
    QLineEdit* m_district;
    QComboBox* m_street;
    QComboBox* m_kind;
    QLineEdit* m_house;
    QLineEdit* m_floor;
    QLineEdit* m_bell;
    QLineEdit* m_phone;
    QPlainTextEdit* m_remark;
    QLineEdit* m_count;
    QLineEdit* m_total;
    QLineEdit* m_last;
    QLabel* m_image;

    int m_id = -1;  // -1: a new customer
    int m_saved = -1;
    int m_picture = 0;
    CustomerRecord m_loaded;
    std::optional<int> m_proposedCard;
    QWidget* m_current = nullptr;  // the field the operator is in

    // The parts of the form, built once by the constructor.
    void createFields();
    QGridLayout* buildFieldGrid();
    QGridLayout* buildStatistics();
    QVBoxLayout* buildCorner();
    void setFieldOrder();

    void showRecord(const CustomerRecord& record);
    QWidget* fieldOf(QObject* object) const;
    void leaveField(QWidget* field);
    void leaveCurrent();
};
