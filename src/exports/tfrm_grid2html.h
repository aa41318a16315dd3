#pragma once
#include "exports/grid_data.h"
#include "foundation/ui/window_base.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

// HTML export of a grid: target file, open after saving, OK / Mégsem / E-Mail.
class Tfrm_Grid2Html : public MorzsaDialog {
    Q_OBJECT
public:
    // `totals`: fields to add up, separated by ";".
    Tfrm_Grid2Html(const GridData& grid, const QString& title, const QString& subtitle = QString(),
                   const QString& totals = QString(), QWidget* parent = nullptr);

    // HtmlUt (the settings folder when empty) + SafeFileName(title) + ".htm".
    static QString ProposedFile(const QString& title);

    QLineEdit* fileEdit() const { return m_file; }
    QCheckBox* openAfter() const { return m_openAfter; }
    QPushButton* mailButton() const { return m_mail; }
    QPushButton* browseButton() const { return m_browse; }
    QProgressBar* progress() const { return m_progress; }

protected:
    void okClicked() override;

private:
    // Writes the file, remembers its folder as HtmlUt and opens it when asked; an error
    // is shown and leaves everything as it was.
    bool writeFile();
    void sendMail();
    void browse();

    GridData m_grid;
    QString m_title;
    QString m_subtitle;
    QString m_totals;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QCheckBox* m_openAfter;
    QProgressBar* m_progress;
    QPushButton* m_mail;
};
