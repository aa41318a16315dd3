#pragma once
#include "admin/settings_row.h"
#include "foundation/ui/window_base.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// The dialog "Rendszerbeállítások": the per-installation settings (Beall, written to the
// settings file at the end of the run) and the per-folder settings row (beallit, written
// at OK). "Mégsem" changes neither. The deletion password is never shown: its field
// starts empty, and only a typed value replaces the stored one (hashed).
class Tfrm_Beallit : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_Beallit(QWidget* parent = nullptr);

protected:
    void okClicked() override;

private:
    BeallitRow m_row;
    std::vector<CashType> m_cashTypes;
    QTabWidget* m_pages;
    // Rendszer
    QLineEdit* m_alapVaros;
    QCheckBox* m_valasztLista;
    QCheckBox* m_teljesKep;
    QCheckBox* m_ugyfelLatszik;
    QComboBox* m_berkoltseg;
    QComboBox* m_bevforg;
    QCheckBox* m_vanemil;
    QLineEdit* m_kuldoemil;
    QLineEdit* m_kuldoemilnev;
    QLineEdit* m_fogadoemil;
    QLineEdit* m_fogadoemilnev;
    // Adatbázis
    QCheckBox* m_vanbelep;
    QCheckBox* m_autoMentes;
    QLineEdit* m_toroljelszo;
    QCheckBox* m_lehetstorno;
    QLineEdit* m_sarok;
    // Nyomtatás
    QLineEdit* m_udvozlet;
    QSpinBox* m_nyomtatPld;
    QSpinBox* m_balmargo;
    QCheckBox* m_futarUtanNyom;
    QCheckBox* m_nw2;
    QCheckBox* m_nw3;
    QCheckBox* m_nw4;
    QCheckBox* m_nevujsor;
    QCheckBox* m_grafikus;
    QCheckBox* m_vanCikkszam;
    QCheckBox* m_elobbNyomkep;
    // Akció
    QCheckBox* m_vanakcio;
    QLineEdit* m_ertektol;
    QLineEdit* m_kedvcikkszam;
    QLineEdit* m_akcszaz;

    QWidget* systemPage();
    QWidget* databasePage();
    QWidget* printingPage();
    QWidget* promotionPage();
    void chooseSarokFolder();
    void chooseDiscountItem();
    void fillCashCombo(QComboBox* combo, const QVariant& current);
};

// Runs the dialog; true when it was closed with OK (the caller then shows or hides the
// main window's customer grid after UgyfelLatszik).
bool EditSettings(QWidget* parent = nullptr);
