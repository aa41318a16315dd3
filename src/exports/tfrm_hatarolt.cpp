/*
 * A dialog that exports a GridData's checked fields as delimited text, or as a worksheet when the
 * file name is a spreadsheet name. The user picks the fields, delimiter, qualifier and header
 * options; startExport settles the path and hands it to exportDelimited or exportSpreadsheet. The
 * delimited loop runs on the GUI thread and pumps events between records. Because of that, the
 * flags m_exporting, m_stopRequested and m_closeRequested let the stop button and closing the
 * window interrupt the loop, and reject defers the close until the collected lines are saved.
 */
#include "exports/tfrm_hatarolt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "exports/export_file.h"
#include "exports/export_shell.h"
#include "exports/save_file_dialog.h"
#include "exports/xlsx_export.h"
#include "foundation/ui/messages.h"

namespace {

// Indexed by radio button ids, so the order must match Delimiters(). The same holds for
// kQualifierChars and Qualifiers(), whose last entry, a null character, means no qualifier.
const QChar kDelimiterChars[] = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(','), QLatin1Char('|')};
const QChar kQualifierChars[] = {QLatin1Char('"'), QLatin1Char('\''), QChar()};

// Shared by the browse button and by startExport when the file field is empty.
const QStringList& SaveFilters()
{
    static const QStringList filters{QStringLiteral("CSV állományok (*.csv)"), QStringLiteral("Text állományok (*.txt)"),
                                     QStringLiteral("Excel munkalap (*.xlsx)"), QStringLiteral("Minden állomány (*)")};
    return filters;
}

// Each button's id equals its position in `items`, which options() relies on to index the
// character tables. `checked` picks the one selected at start.
QGroupBox* RadioGroup(QWidget* parent, const QString& name, const QString& caption, const QStringList& items,
                      QButtonGroup* group, int checked)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        radio->setObjectName(name + QString::number(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
        radio->setChecked(i == checked);
    }
    layout->addStretch(1);
    return box;
}

}  // namespace

const QStringList& Tfrm_Hatarolt::Delimiters()
{
    static const QStringList items{QStringLiteral("Pontosvessző (;)"), QStringLiteral("Tabulátor"),
                                   QStringLiteral("Vessző (,)"), QStringLiteral("Cső (|)")};
    return items;
}

const QStringList& Tfrm_Hatarolt::Qualifiers()
{
    static const QStringList items{QStringLiteral("Idézőjel (\")"), QStringLiteral("Aposztróf (')"), QStringLiteral("Semmi")};
    return items;
}

Tfrm_Hatarolt::Tfrm_Hatarolt(const GridData& data, const QString& fileName, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Hatarolt"), Placement::Pos, EnterKey::NextField, parent),
      m_data(data)
{
    setWindowTitle(QStringLiteral("Határolt szöveg export"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildFileRow(fileName));
    auto* middle = new QHBoxLayout;
    middle->addLayout(buildFieldList(), 1);
    middle->addLayout(buildChoices());
    layout->addLayout(middle, 1);
    buildOptionChecks(layout);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // Set to r + 1 after each record, so a complete run ends with the bar full; the minimum of 1
    // keeps the range valid for an empty dataset.
    m_progress->setRange(0, qMax(1, data.rowCount()));
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);

    layout->addLayout(buildButtons());
    m_start->setFocus();
}

// "Filenév": the given file or File001.csv in the documents folder, and the browse button.
QHBoxLayout* Tfrm_Hatarolt::buildFileRow(const QString& fileName)
{
    auto* fileLabel = new QLabel(QStringLiteral("Filenév"), this);
    fileLabel->setObjectName(QStringLiteral("lblFilenev"));
    // An explicit name wins. Otherwise the same File001.csv in the documents folder is proposed
    // each time.
    const QString proposed =
        fileName.isEmpty()
            ? QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("File001.csv"))
            : fileName;
    m_file = new QLineEdit(proposed, this);
    m_file->setObjectName(QStringLiteral("edtFilenev"));
    m_file->setMinimumWidth(AverageCharWidth(font()) * 50);
    fileLabel->setBuddy(m_file);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("btnTalloz"));
    m_browse->setFixedWidth(AverageCharWidth(font()) * 5);
    connect(m_browse, &QPushButton::clicked, this, &Tfrm_Hatarolt::browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    return fileRow;
}

// Every field of the data, checked, with "összes" and "egyik sem" below.
QVBoxLayout* Tfrm_Hatarolt::buildFieldList()
{
    auto* fieldColumn = new QVBoxLayout;
    m_fields = new QListWidget(this);
    m_fields->setObjectName(QStringLiteral("lstMezok"));
    // List rows follow field indexes one to one, so checkedFields can return row numbers as field
    // indexes. The tooltip shows the field's name beside its label.
    for (int f = 0; f < m_data.fieldCount(); ++f) {
        auto* item = new QListWidgetItem(m_data.fieldLabel(f), m_fields);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setToolTip(m_data.fieldNames().value(f));
    }
    m_fields->setMinimumHeight(AverageCharWidth(font()) * 20);
    fieldColumn->addWidget(m_fields, 1);
    auto* all = new QPushButton(QStringLiteral("összes"), this);
    all->setObjectName(QStringLiteral("btnOsszes"));
    auto* none = new QPushButton(QStringLiteral("egyik sem"), this);
    none->setObjectName(QStringLiteral("btnEgyikSem"));
    connect(all, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { checkAll(false); });
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(all);
    checkRow->addWidget(none);
    fieldColumn->addLayout(checkRow);
    return fieldColumn;
}

QVBoxLayout* Tfrm_Hatarolt::buildChoices()
{
    auto* choices = new QVBoxLayout;
    m_delimiter = new QButtonGroup(this);
    choices->addWidget(
        RadioGroup(this, QStringLiteral("rgHatarolo"), QStringLiteral("Határoló karakter"), Delimiters(), m_delimiter, 0));
    m_qualifier = new QButtonGroup(this);
    choices->addWidget(
        RadioGroup(this, QStringLiteral("rgSzovegjelolo"), QStringLiteral("Szövegjelölő"), Qualifiers(), m_qualifier, 2));
    choices->addStretch(1);
    return choices;
}

void Tfrm_Hatarolt::buildOptionChecks(QVBoxLayout* layout)
{
    auto check = [this, layout](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        return box;
    };
    m_multiLine = check("chkTobbsoros", QStringLiteral("Többsoros mezőket is kiírja (egy sorba cső karakter választással)"));
    m_fieldNames = check("chkMezonevek", QStringLiteral("Eredeti mezőneveket használja (nem a megjelenített neveket)"));
    m_noHeader = check("chkNincsFejlec", QStringLiteral("Fejléc nem kell (az első sorban)"));
    m_openAfter = check("chkMegnyit", QStringLiteral("Export után megnyitás"));
}

// "Export indítás" (the default), "Megállít" (only while exporting) and "Bezár".
QHBoxLayout* Tfrm_Hatarolt::buildButtons()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_start = new QPushButton(QStringLiteral("Export indítás"), this);
    m_start->setObjectName(QStringLiteral("btnExport"));
    m_stop = new QPushButton(QStringLiteral("Megállít"), this);
    m_stop->setObjectName(QStringLiteral("btnMegallit"));
    m_stop->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("Bezár"), this);
    m_close->setObjectName(QStringLiteral("btnBezar"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    setOkButton(m_start);
    connect(m_start, &QPushButton::clicked, this, &Tfrm_Hatarolt::startExport);
    // Only sets a flag; the running loop sees it after its next processEvents call.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    connect(m_close, &QPushButton::clicked, this, &Tfrm_Hatarolt::reject);
    return buttons;
}

DelimitedOptions Tfrm_Hatarolt::options() const
{
    DelimitedOptions o;
    // checkedId is -1 when nothing is checked. For the delimiter the bound turns that into the
    // first entry, while for the qualifier -1 is tested first and means none.
    o.delimiter = kDelimiterChars[qBound(0, m_delimiter->checkedId(), 3)];
    o.qualifier = m_qualifier->checkedId() < 0 ? QChar() : kQualifierChars[qBound(0, m_qualifier->checkedId(), 2)];
    o.multiLine = m_multiLine->isChecked();
    o.fieldNames = m_fieldNames->isChecked();
    o.header = !m_noHeader->isChecked();
    return o;
}

std::vector<int> Tfrm_Hatarolt::checkedFields() const
{
    std::vector<int> fields;
    for (int i = 0; i < m_fields->count(); ++i)
        if (m_fields->item(i)->checkState() == Qt::Checked)
            fields.push_back(i);
    return fields;
}

void Tfrm_Hatarolt::checkAll(bool on)
{
    for (int i = 0; i < m_fields->count(); ++i)
        m_fields->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void Tfrm_Hatarolt::browse()
{
    const QString chosen = AskSaveFileName(m_file->text(), SaveFilters(), QStringLiteral("csv"), this);
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}

void Tfrm_Hatarolt::reject()
{
    // Ending the dialog here would happen while exportDelimited is still inside processEvents. So
    // only both flags are raised, and startExport closes the window after the loop has saved its
    // lines.
    if (m_exporting) {
        // Closing while the export runs stops it; the window closes once the lines are saved.
        m_stopRequested = true;
        m_closeRequested = true;
        return;
    }
    MorzsaDialog::reject();
}

void Tfrm_Hatarolt::startExport()
{
    // Guards against a second export starting in the middle of the first from an event delivered
    // during processEvents.
    if (m_exporting)
        return;
    QString path = m_file->text().trimmed();
    // An empty field asks for a file; cancelling ends without exporting.
    if (path.isEmpty()) {
        path = AskSaveFileName(QString(), SaveFilters(), QStringLiteral("csv"), this);
        if (path.isEmpty())
            return;
        m_file->setText(path);
    }
    // Reset so that only a close asked for during this run closes the dialog afterwards.
    m_closeRequested = false;
    // The path alone decides the format. The worksheet writer gets only the data, the checked
    // fields and the path, so the delimiter, qualifier and header choices do not reach it.
    const bool done = IsSpreadsheetName(path) ? exportSpreadsheet(path) : exportDelimited(path);
    // A close asked for during the export wins over opening the file, even when the save
    // succeeded.
    if (m_closeRequested) {
        MorzsaDialog::reject();
        return;
    }
    // The dialog closes itself only when it opens the result; otherwise it stays open for another
    // export.
    if (done && m_openAfter->isChecked()) {
        OpenWithAssociatedProgram(path);
        accept();
    }
}

bool Tfrm_Hatarolt::exportSpreadsheet(const QString& path)
{
    // This path does not set m_exporting, so the stop button stays disabled and reject closes the
    // dialog at once.
    m_progress->setValue(0);
    QString error;
    if (!WriteXlsx(m_data, checkedFields(), path, &error, [this](int rows) { m_progress->setValue(rows); })) {
        ShowError(QStringLiteral("Hiba: ") + error, this);
        return false;
    }
    return true;
}

bool Tfrm_Hatarolt::exportDelimited(const QString& path)
{
    // Options and fields are read once before the loop, so changing the controls during an export
    // has no effect on it.
    const DelimitedOptions o = options();
    const std::vector<int> fields = checkedFields();
    m_exporting = true;
    m_stopRequested = false;
    m_start->setEnabled(false);
    m_stop->setEnabled(true);
    m_progress->setValue(0);

    // The header line is built from the same fields and options as the record lines.
    QStringList lines{DelimitedHeaderLine(m_data, fields, o)};
    const int rows = m_data.rowCount();
    for (int r = 0; r < rows; ++r) {
        // Lets "Megállít" (or closing the window) through between records.
        QCoreApplication::processEvents();
        // A stop leaves the loop but still saves the lines collected so far. For example, stopping
        // after 40 of 100 records writes the header and those 40 records.
        if (m_stopRequested)
            break;
        lines << DelimitedRecordLine(m_data, r, fields, o);
        m_progress->setValue(r + 1);
    }

    QString error;
    // The file is written once, after the loop, from the whole list held in memory.
    const bool saved = SaveExportFile(path, DelimitedBytes(lines), &error);
    if (saved)
        ShowInfo(path + QStringLiteral(" file kész."), this);
    else
        ShowError(QStringLiteral("Hiba: ") + error, this);

    // Restored whether the save succeeded or not, so a new export can start.
    m_stop->setEnabled(false);
    m_start->setEnabled(true);
    m_exporting = false;
    return saved;
}
