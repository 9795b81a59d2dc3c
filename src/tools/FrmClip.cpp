/*
 * Drives the Clipboard Manager side bar around a TClipboardViewerEx that shows the clipboard. Open
 * puts a file on the system clipboard: RTF as rich text with its plain text, other text as UTF-8,
 * and pictures as an image. Save writes what the viewer shows, as RTF or plain text from its text
 * view or as a picture from its label. Paste and Auto Paste go to the activeEditor callback and do
 * nothing while it is unset or returns null, and failures go to the report callback.
 */
#include "FrmClip.h"

#include "ClipboardViewerEx.h"
#include "ToolDockButtons.h"
#include "ToolSideBar.h"
#include "editor/RichEditPro.h"
#include "editor/RtfReader.h"
#include "editor/RtfWriter.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QScrollArea>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order matters: openFile takes the index of the chosen filter, and indexes 2 to 5 are the
// picture types.
const QStringList kOpenFilters = {
    QStringLiteral("Rich Text Format (*.rtf)"), QStringLiteral("Text Files (*.txt)"),
    QStringLiteral("Bitmaps (*.bmp)"),          QStringLiteral("Icons (*.ico)"),
    QStringLiteral("Metafiles (*.wmf)"),        QStringLiteral("Enhanced Metafiles (*.emf)"),
    QStringLiteral("All Files (*.*)"),
};
// Index 0 saves RTF, index 1 saves plain text with .txt added, and index 2 saves plain text under
// the name as typed.
const QStringList kTextSaveFilters = {QStringLiteral("Rich Text Format (*.rtf)"), QStringLiteral("Text Files (*.txt)"),
                                      QStringLiteral("All Files (*.*)")};
// Index 0 becomes saveFile filter 10 (BMP), and any other index becomes 11 (the format named by
// the suffix).
const QStringList kPictureSaveFilters = {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("All Files (*.*)")};



// Adds the extension only when the file name has none, so "notes" becomes "notes.rtf" while
// "notes.doc" is kept as typed.
QString withExtension(const QString &path, const QString &extension)
{
    return QFileInfo(path).suffix().isEmpty() ? path + extension : path;
}

} // namespace

TfrmClip::TfrmClip(QWidget *parent)
    : QWidget(parent)
    , m_viewer(new TClipboardViewerEx(this))
{
    setObjectName(QStringLiteral("frmClip"));
    // The default report shows a critical box over the main window, and it may be replaced before
    // use.
    report = [this](const QString &message) {
        QMessageBox::critical(toolbar::mainWindowOf(this), QStringLiteral("Clipboard Manager"), message);
    };
    m_btnOpen = toolbar::sideButton(this, QStringLiteral("btnOpen"), QStringLiteral("document-open"),
                           QStringLiteral("Open|Open an existing file and put it on the Clipboard"));
    m_btnSave = toolbar::sideButton(this, QStringLiteral("btnSave"), QStringLiteral("document-save"),
                           QStringLiteral("Save|Save contents of the Clipboard"));
    m_btnClear = toolbar::sideButton(this, QStringLiteral("btnClear"), QStringLiteral("edit-clear"),
                            QStringLiteral("Clear|Clear contents of the Clipboard"));
    m_btnPaste = toolbar::sideButton(this, QStringLiteral("btnPaste"), QStringLiteral("edit-paste"),
                            QStringLiteral("Paste|Insert contents of the Clipboard"));
    m_btnAutoPaste = toolbar::sideButton(this, QStringLiteral("btnAutoPaste"), QStringLiteral("edit-paste-in-place"),
                                QStringLiteral("Auto Paste|Insert contents of the Clipboard automatically"));
    m_btnAutoPaste->setCheckable(true); // off each time the window is made
    m_dockButtons = new TToolDockButtons(this, QStringLiteral("Close|Close this window"), true);

    connect(m_btnOpen, &QToolButton::clicked, this, &TfrmClip::openClicked);
    connect(m_btnSave, &QToolButton::clicked, this, &TfrmClip::saveClicked);
    connect(m_btnClear, &QToolButton::clicked, this, [] { QGuiApplication::clipboard()->clear(); });
    connect(m_btnPaste, &QToolButton::clicked, this, &TfrmClip::paste);
    connect(m_dockButtons, &TToolDockButtons::closeClicked, this, &TfrmClip::closeRequested);
    // Each clipboard change the viewer signals is pasted into the active editor, but only while
    // Auto Paste is checked and an editor exists.
    connect(m_viewer, &TClipboardViewerEx::clipboardChanged, this, [this] {
        if (!m_btnAutoPaste->isChecked())
            return;
        TRichEditPro *editor = activeEditor ? activeEditor() : nullptr;
        if (!editor)
            return;
        editor->paste();
        // Each paste on a line of its own, the caret after the break.
        QTextCursor c = editor->textCursor();
        c.insertText(QStringLiteral("\n"));
        // The moved cursor is handed back so that the editor's caret follows it past the break.
        editor->setTextCursor(c);
    });

    toolbar::layOut(this, {m_btnOpen, m_btnSave, m_btnClear, m_btnPaste, m_btnAutoPaste, m_dockButtons->dockButton(),
                     m_dockButtons->closeButton()},
                    m_viewer);
    setFocusPolicy(Qt::StrongFocus);
}

void TfrmClip::setDockHandler(std::function<void()> dock, bool enabled)
{
    m_dockButtons->setDockHandler(std::move(dock), enabled);
}

void TfrmClip::setDocked(bool docked)
{
    m_dockButtons->setDocked(docked);
}

void TfrmClip::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the tool through the same signal as the Close button, and other keys go on to
    // QWidget.
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmClip::paste()
{
    if (TRichEditPro *editor = activeEditor ? activeEditor() : nullptr) {
        editor->paste();
        editor->setFocus();
    }
}

void TfrmClip::openClicked()
{
    QString selected = kOpenFilters.first();
    const QString path = QFileDialog::getOpenFileName(toolbar::mainWindowOf(this), QString(), QString(),
                                                      kOpenFilters.join(QLatin1String(";;")), &selected);
    if (!path.isEmpty())
        openFile(path, int(kOpenFilters.indexOf(selected)));
}

void TfrmClip::openFile(const QString &path, int filter)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("%1\r\n%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // Indexes 2 to 5 (bitmaps, icons, metafiles) are pictures. RTF, text, All Files and an unfound
    // filter (-1) are all read as text.
    const bool picture = filter >= 2 && filter <= 5;
    if (!picture) {
        // As the editor copies a document it read: rich text with its plain text.
        const QByteArray bytes = file.readAll();
        auto *data = new QMimeData;
        if (QFileInfo(path).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0) {
            QTextDocument doc;
            QTextCursor c(&doc);
            // The RTF is parsed only to get its plain text. On success the raw bytes go on under
            // both RTF MIME types, and a file that fails to parse sets no format at all.
            if (RtfReader().insert(bytes, c)) {
                data->setData(QStringLiteral("text/rtf"), bytes);
                data->setData(QStringLiteral("application/rtf"), bytes);
                data->setText(doc.toPlainText());
            }
        }
        // No format set means a non-RTF file or a failed parse, and the bytes are then taken as
        // UTF-8 text.
        if (data->formats().isEmpty())
            data->setText(QString::fromUtf8(bytes));
        QGuiApplication::clipboard()->setMimeData(data);
        return;
    }
    QImageReader reader(&file);
    const QImage image = reader.read();
    if (image.isNull()) {
        // Windows metafiles among them: there is nothing here to draw them with.
        report(QStringLiteral("%1\r\nThis picture cannot be read: %2")
                   .arg(QDir::toNativeSeparators(path), reader.errorString()));
        return;
    }
    QGuiApplication::clipboard()->setImage(image);
}

void TfrmClip::saveClicked()
{
    const bool picture = m_viewer->viewFormat() == TClipboardViewFormat::cvBitmap;
    const QStringList &filters = picture ? kPictureSaveFilters : kTextSaveFilters;
    QString selected = filters.first();
    const QString path = QFileDialog::getSaveFileName(toolbar::mainWindowOf(this), QString(), QString(),
                                                      filters.join(QLatin1String(";;")), &selected);
    if (path.isEmpty())
        return;
    const int filter = int(filters.indexOf(selected));
    // Picture filter indexes shift to 10 and 11 so saveFile can tell them from the text ones. For
    // example, picking "All Files" for a picture gives 11.
    saveFile(path, picture ? (filter == 0 ? 10 : 11) : filter);
}

// Filters: 0 rich text, 1 text, 2 text as named; 10 bitmap, 11 picture as named.
void TfrmClip::saveFile(const QString &given, int filter)
{
    QString path = given;
    QByteArray bytes;
    if (filter >= 10) {
        // A picture is saved only when the viewer shows a scroll area holding a label with a
        // pixmap. Otherwise nothing is written and nothing is reported.
        auto *area = qobject_cast<QScrollArea *>(m_viewer->view());
        auto *label = area ? qobject_cast<QLabel *>(area->widget()) : nullptr;
        if (!label || label->pixmap().isNull())
            return;
        if (filter == 10)
            path = withExtension(path, QStringLiteral(".bmp"));
        QSaveFile out(path);
        const QString format = filter == 10 ? QStringLiteral("BMP") : QFileInfo(path).suffix().toUpper();
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // save leaves any old file in place.
        if (!out.open(QIODevice::WriteOnly) || !label->pixmap().toImage().save(&out, format.toLatin1().constData())
            || !out.commit())
            report(QStringLiteral("%1\r\n%2").arg(QDir::toNativeSeparators(path), out.errorString()));
        return;
    }
    // Text is saved only from a QTextEdit view, and any other view saves nothing.
    auto *edit = qobject_cast<QTextEdit *>(m_viewer->view());
    if (!edit)
        return;
    if (filter == 0) {
        path = withExtension(path, QStringLiteral(".rtf"));
        // Filter 0 keeps the formatting by writing the viewer's document as RTF, while filters 1
        // and 2 keep only its plain text as UTF-8.
        bytes = RtfWriter().write(*edit->document());
    } else {
        if (filter == 1)
            path = withExtension(path, QStringLiteral(".txt"));
        bytes = edit->toPlainText().toUtf8();
    }
    QSaveFile out(path);
    // A short write also counts as a failure, and the message gives the path with QSaveFile's
    // error text.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        report(QStringLiteral("%1\r\n%2").arg(QDir::toNativeSeparators(path), out.errorString()));
}
