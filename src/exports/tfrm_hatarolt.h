#pragma once
#include <vector>

#include "exports/delimited_export.h"
#include "exports/grid_data.h"
#include "foundation/ui/window_base.h"

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// Delimited text export of a dataset (or a worksheet for ".xls"/".xlsx" names).
class Tfrm_Hatarolt : public MorzsaDialog {
    Q_OBJECT
public:
    // An empty file name proposes "File001.csv" in the user's documents folder.
    Tfrm_Hatarolt(const GridData& data, const QString& fileName = QString(), QWidget* parent = nullptr);

    static const QStringList& Delimiters();  // "Pontosvessző (;)", "Tabulátor", ...
    static const QStringList& Qualifiers();  // "Idézőjel (\")", "Aposztróf (')", "Semmi"

    // The choices as the controls hold them.
    DelimitedOptions options() const;
    std::vector<int> checkedFields() const;
    bool exporting() const { return m_exporting; }

    QLineEdit* fileEdit() const { return m_file; }
    QListWidget* fieldList() const { return m_fields; }
    QButtonGroup* delimiterGroup() const { return m_delimiter; }
    QButtonGroup* qualifierGroup() const { return m_qualifier; }
    QCheckBox* multiLineCheck() const { return m_multiLine; }
    QCheckBox* fieldNamesCheck() const { return m_fieldNames; }
    QCheckBox* noHeaderCheck() const { return m_noHeader; }
    QCheckBox* openAfterCheck() const { return m_openAfter; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* closeButton() const { return m_close; }
    QProgressBar* progress() const { return m_progress; }

public slots:
    void reject() override;  // while exporting: stops instead of closing

private:
    // The parts of the dialog, built once by the constructor.
    QHBoxLayout* buildFileRow(const QString& fileName);
    QVBoxLayout* buildFieldList();
    QVBoxLayout* buildChoices();
    void buildOptionChecks(QVBoxLayout* layout);
    QHBoxLayout* buildButtons();

    void startExport();
    bool exportDelimited(const QString& path);
    bool exportSpreadsheet(const QString& path);
    void checkAll(bool on);
    void browse();

    GridData m_data;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QListWidget* m_fields;
    QButtonGroup* m_delimiter;
    QButtonGroup* m_qualifier;
    QCheckBox* m_multiLine;
    QCheckBox* m_fieldNames;
    QCheckBox* m_noHeader;
    QCheckBox* m_openAfter;
    QProgressBar* m_progress;
    QPushButton* m_start;
    QPushButton* m_stop;
    QPushButton* m_close;
    bool m_exporting = false;
    bool m_stopRequested = false;
    bool m_closeRequested = false;
};
