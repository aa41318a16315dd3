/*
 * A dialog that writes a GridData as an HTML page and then opens it or mails it as an attachment.
 * The constructor proposes a target from the remembered folder and the title. OK and E-Mail both
 * go through writeFile, which asks for a name when the field is empty, writes with WriteGridHtml
 * while feeding the progress bar, and then stores the folder for the next proposal.
 */
#include "exports/tfrm_grid2html.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "exports/export_shell.h"
#include "exports/grid_html.h"
#include "exports/save_file_dialog.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/ui/messages.h"

Tfrm_Grid2Html::Tfrm_Grid2Html(const GridData& grid, const QString& title, const QString& subtitle, const QString& totals,
                               QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Grid2Html"), Placement::Pos, EnterKey::NextField, parent),
      m_grid(grid),
      m_title(title),
      m_subtitle(subtitle),
      m_totals(totals)
{
    setWindowTitle(QStringLiteral("HTML export"));
    auto* layout = new QVBoxLayout(this);

    auto* fileLabel = new QLabel(QStringLiteral("Mentés helye"), this);
    fileLabel->setObjectName(QStringLiteral("lblMentesHelye"));
    m_file = new QLineEdit(ProposedFile(title), this);
    m_file->setObjectName(QStringLiteral("edtFile"));
    m_file->setMinimumWidth(AverageCharWidth(font()) * 55);
    fileLabel->setBuddy(m_file);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("btnTalloz"));
    m_browse->setFixedWidth(AverageCharWidth(font()) * 5);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    layout->addWidget(fileLabel);
    layout->addLayout(fileRow);

    m_openAfter = new QCheckBox(QStringLiteral("Mentés után megnyitás"), this);
    m_openAfter->setObjectName(QStringLiteral("chkMegnyit"));
    m_openAfter->setChecked(true);
    layout->addWidget(m_openAfter);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // At least 1, so an empty grid still gets a valid range and the bar can be shown full at the
    // end.
    m_progress->setRange(0, qMax(1, grid.rowCount()));
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);

    QHBoxLayout* buttons = createOkCancel();
    m_mail = new QPushButton(QStringLiteral("E-Mail"), this);
    m_mail->setObjectName(QStringLiteral("btnEmail"));
    buttons->addWidget(m_mail);
    layout->addLayout(buttons);

    connect(m_browse, &QPushButton::clicked, this, &Tfrm_Grid2Html::browse);
    connect(m_mail, &QPushButton::clicked, this, &Tfrm_Grid2Html::sendMail);
    okButton()->setFocus();
}

QString Tfrm_Grid2Html::ProposedFile(const QString& title)
{
    // Beall.HtmlUt is stored with a trailing slash; QDir::filePath joins it correctly with or
    // without one.
    const QString folder = Beall.HtmlUt.isEmpty() ? ConfigFolder() : Beall.HtmlUt;
    return QDir(folder).filePath(SafeFileName(title) + QStringLiteral(".htm"));
}

void Tfrm_Grid2Html::browse()
{
    const QString chosen =
        AskSaveFileName(m_file->text(), {QStringLiteral("HTML dokumentum (*.htm *.html)")}, QStringLiteral("htm"), this);
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}

bool Tfrm_Grid2Html::writeFile()
{
    // An empty field opens the browse dialog. Cancelling it leaves the field empty, and the write
    // is then abandoned.
    if (m_file->text().trimmed().isEmpty())
        browse();
    const QString path = m_file->text().trimmed();
    if (path.isEmpty())
        return false;
    m_progress->setValue(0);
    QString error;
    if (!WriteGridHtml(m_grid, path, m_title, m_subtitle, m_totals, &error, [this](int rows) { m_progress->setValue(rows); })) {
        ShowError(QStringLiteral("Hiba: ") + error, this);
        return false;
    }
    // Filled here because the writer reports only every tenth row.
    m_progress->setValue(m_progress->maximum());
    // Remembered only after a successful write, so a failed target never becomes the next
    // proposal.
    Beall.HtmlUt = QFileInfo(path).absolutePath() + QLatin1Char('/');
    if (m_openAfter->isChecked())
        OpenWithAssociatedProgram(path);
    return true;
}

void Tfrm_Grid2Html::okClicked()
{
    // The dialog closes only when the file was written; on failure it stays open with the entered
    // path.
    if (writeFile())
        accept();
}

void Tfrm_Grid2Html::sendMail()
{
    // Unchecked so that mailing does not also open the file. The box stays unchecked afterwards,
    // and the dialog stays open after mailing.
    m_openAfter->setChecked(false);
    if (!writeFile())
        return;
    MailMessage message;
    message.subject = QStringLiteral("Html küldés");
    message.text = QStringLiteral("Html küldés");
    message.attachment = m_file->text().trimmed();
    SendMail(message);
}
