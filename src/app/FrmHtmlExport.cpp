/*
 * Writes the editor's document as an HTML page to a file the user names. The name field starts
 * from the document's path, and Browse can replace it. The colour grid, title and formatting check
 * box go into the export options. exportPage builds the page bytes and writes them, and reports a
 * failure in a message box. accept runs the export and then closes the dialog.
 */
#include "FrmHtmlExport.h"

#include "ColorGrid.h"
#include "common/ByteIO.h"
#include "common/Messages.h"
#include "common/Version.h"
#include "documents/HtmlExport.h"
#include "editor/RichEditPro.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The document's name with ".htm" for its extension; an untitled document's
// page goes to the user's documents folder, or home when there is none.
QString defaultPageName(const QString &documentPath)
{
    QFileInfo info(documentPath);
    // A relative path, such as a bare "Notes.rtf", is placed in the documents folder. An absolute
    // "/home/u/Notes.rtf" keeps its folder and becomes "/home/u/Notes.htm".
    if (info.isRelative()) {
        // A new user's home may have no documents folder yet.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const bool usable = !documents.isEmpty() && QFileInfo(documents).isDir();
        info.setFile(QDir(usable ? documents : QDir::homePath()), info.fileName());
    }
    // completeBaseName only removes the last suffix, so "a.b.rtf" becomes "a.b.htm".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".htm"));
}

} // namespace

TfrmHtmlExport::TfrmHtmlExport(TRichEditPro *editor, const QString &documentPath, bool links, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_links(links)
{
    setObjectName(QStringLiteral("frmHtmlExport"));
    setWindowTitle(QStringLiteral("HTML Export"));

    m_file = new QLineEdit(defaultPageName(documentPath), this);
    m_file->setObjectName(QStringLiteral("HTMLFile"));
    auto *fileLabel = new QLabel(QStringLiteral("&Save as:"), this);
    fileLabel->setBuddy(m_file);
    auto *browse = new QPushButton(QStringLiteral("&Browse..."), this);
    browse->setObjectName(QStringLiteral("Browse"));
    // Browse is not an auto-default button, so Enter in a field still triggers OK and never opens
    // the file picker.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &TfrmHtmlExport::browse);

    auto *settings = new QGroupBox(QStringLiteral("HTML Settings"), this);
    m_grid = new TColorGrid(settings);
    m_grid->setObjectName(QStringLiteral("ColorGrid1"));
    m_title = new QLineEdit(QStringLiteral("My Web Page"), settings);
    m_title->setObjectName(QStringLiteral("Title"));
    auto *titleLabel = new QLabel(QStringLiteral("Page &Title:"), settings);
    titleLabel->setBuddy(m_title);
    m_formatted = new QCheckBox(QStringLiteral("Include &alignment, bullets and font information (slower)"), settings);
    m_formatted->setObjectName(QStringLiteral("CheckBox1"));
    auto *group = new QGridLayout(settings);
    group->addWidget(m_grid, 0, 0, 1, 2, Qt::AlignLeft);
    group->addWidget(titleLabel, 1, 0);
    group->addWidget(m_title, 1, 1);
    group->addWidget(m_formatted, 2, 0, 1, 2);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmHtmlExport::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmHtmlExport::reject);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(settings);
    layout->addWidget(buttons);
    // A fixed size constraint makes the dialog follow its contents' size hint, and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_file->setMinimumWidth(320);
}

void TfrmHtmlExport::browse()
{
    QFileDialog dialog(this, QStringLiteral("Browse"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("HTML Files (*.htm *.html)"));
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    // The page is written when OK is pressed; the question about replacing
    // a file belongs to then, not to picking a name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QFileInfo current(m_file->text());
    // A folder that does not exist is not passed to the picker; only the file name is preselected
    // then.
    if (current.dir().exists())
        dialog.setDirectory(current.dir());
    dialog.selectFile(current.fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_file->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

bool TfrmHtmlExport::exportPage()
{
    htmlexport::Options options;
    options.title = m_title->text();
    options.textColour = m_grid->foregroundIndex();
    options.backgroundColour = m_grid->backgroundIndex();
    options.formatted = m_formatted->isChecked();
    options.links = m_links;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Display lines are only needed for the unformatted page; the formatted page is built from the
    // document alone.
    const QStringList lines = options.formatted ? QStringList() : m_editor->displayLines();
    const QByteArray page = htmlexport::pageBytes(*m_editor->document(), lines, options);
    // An empty file name counts as a failed write, and the write function is never called for it.
    const bool written = !m_file->text().isEmpty() && byteio::writeFileAtomically(m_file->text(), page);
    // The wait cursor is restored before the error box, so the user does not see a busy cursor
    // over the message.
    QApplication::restoreOverrideCursor();
    if (!written)
        QMessageBox::critical(this, QStringLiteral(QUILLORA_NAME), msg::withPath(msg::cannotSaveFile(), m_file->text()));
    return written;
}

void TfrmHtmlExport::accept()
{
    // The dialog closes after the export call whatever that call returns; any failure has already
    // been shown to the user by exportPage.
    exportPage();
    QDialog::accept();
}
