#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The maintenance program's one window: the data folder, the two operations, the choice
// from the database list, the steps to follow, the status line and the progress bar.
class Tfrm_Upd_Main : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Upd_Main(QWidget* parent = nullptr);

    QString folder() const;
    void setFolder(const QString& folder);

    // The buttons' work, for the buttons and for tests.
    void runMaintenance();  // "Karbantartás"
    void runVersionChange();  // "Verzióváltás"
    void chooseFromList();  // "Választ"
    void browseFolder();  // "..."

    // The folder shown at start: the settings file's Database/Path, else the first entry
    // of the database list, else the installation's Data folder.
    static QString StartFolder();

private:
    class Observer;
    void setBusy(bool busy);

    QLineEdit* m_folder;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPlainTextEdit* m_help;
};
