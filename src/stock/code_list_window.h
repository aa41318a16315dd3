#pragma once
#include "foundation/ui/list_window.h"
#include "foundation/ui/window_base.h"
#include "stock/raw_materials.h"

class QLineEdit;

// The category and the unit windows share one shape: a name column, a search box that
// finds by name, new, edit and delete for the administrator, and in selection mode
// "Elfogad". Tfrm_TorzsKategoria and Tfrm_TorzsMe give each its names.
struct CodeListNames {
    CodeList list;
    const char* window;  // "frm_TorzsKategoria"
    const char* title;  // "Kategóriák"
    const char* column;  // "kategória"
    const char* editor;  // "frm_TorzsKategoria_Szerkeszt"
    const char* editorTitle;  // "Kategória"
    const char* editorLabel;  // "kategória"
    bool capitalize;  // the editor's CapitalizeFirst
};

class CodeListWindow : public ListWindow {
    Q_OBJECT
public:
    // `position`: the id to stand on (-1 none); `selecting`: "Elfogad" shown.
    CodeListWindow(const CodeListNames& names, int position, bool selecting, QWidget* parent);

    int chosenId() const;
    bool positionOn(int id);

protected:
    void searchFor(const QString& text) override;
    void sortBy(int column) override;

private:
    CodeListNames m_names;

    void newRow();
    void editRow();
    void deleteRow();
};

// The one-edit editor of a category or unit. OK stores; a refusal shows "Hiányos, vagy
// hibás adatmegadás" and the cause, and the dialog stays.
class CodeEditDialog : public MorzsaDialog {
    Q_OBJECT
public:
    CodeEditDialog(const CodeListNames& names, int id, const QString& name, QWidget* parent);
    QLineEdit* edit() const { return m_edit; }
    int storedId() const { return m_id; }

protected:
    void okClicked() override;

private:
    CodeListNames m_names;
    int m_id;
    QLineEdit* m_edit;
};

// Opens the window: in selection mode the chosen id, else (or cancelled) -1. A dialog
// responder is asked first (kind: the window's name, value: the position); an accepted
// answer's value is the chosen id.
int RunCodeList(const CodeListNames& names, int position, bool selecting, QWidget* parent);
