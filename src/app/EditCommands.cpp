/*
 * Binds Edit, Insert and some File and Help commands to handlers that act on the active document's
 * editor, or for clipboard commands on a focused line edit. Most handlers are wrapped by onEditor,
 * so they run only while a document is active, and they look that document up when triggered. Just
 * before the Edit or File menu opens, its aboutToShow refreshes the enabled states and the Undo
 * and Redo captions. Find keeps a single non-modal dialog in a guarded pointer, which Find Next
 * reuses on whichever document is active. File choice and warnings go through the replaceable
 * choosePicture and warn callbacks.
 */
#include "EditCommands.h"

#include "common/DesktopOpen.h"
#include "app/docking/DockableForm.h"
#include "DocumentSet.h"
#include "documents/DocumentStatus.h"
#include "commands/ActionList.h"
#include "commands/SmallCommands.h"
#include "common/ByteIO.h"
#include "common/Messages.h"
#include "common/Version.h"
#include "editor/FindDialog.h"
#include "editor/PasteSpecialDialog.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"
#include "settings/SettingsLists.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

const QString kHomePage = QStringLiteral("https://quillora.org/");
// Entries are separated by ";;", each a label followed by its patterns in parentheses; the first,
// "All", is the dialog's default.
const QString kPictureFilter = QStringLiteral(
    "All (*.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png);;CompuServe GIF Image (*.gif);;JPEG Image File (*.jpg);;"
    "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");

// Clipboard commands go to whatever has the focus: a box of a toolbar or
// dialog, else the editor.
QLineEdit *focusedLineEdit()
{
    QWidget *focus = QApplication::focusWidget();
    // For a combo box the focus sits on the combo itself; a non-editable combo has no line edit,
    // so the null result sends the command to the editor.
    if (auto *edit = qobject_cast<QLineEdit *>(focus))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

QString TEditCommands::pictureFilter()
{
    return kPictureFilter;
}

TEditCommands::TEditCommands(QMainWindow *window, TActionList *actions, TDocumentSet *documents, TSettings &settings)
    : QObject(window)
    , m_window(window)
    , m_actions(actions)
    , m_documents(documents)
    , m_settings(settings)
{
    // Default callbacks, which tests can replace.
    choosePicture = [window] {
        return QFileDialog::getOpenFileName(window, QStringLiteral("Insert Picture"), QDir::homePath(), kPictureFilter);
    };
    warn = [window](const QString &message) { QMessageBox::warning(window, QStringLiteral(QUILLORA_NAME), message); };

    // onEditor turns a work function into a command that fetches the active document only when
    // triggered, so each command follows document switches and does nothing without one.
    auto onEditor = [this](auto work) {
        return [this, work] {
            if (TDockableForm *doc = active())
                work(doc->Editor);
        };
    };
    actions->bind(QStringLiteral("EditUndoCmd"), onEditor([](TRichEditPro *e) { e->undo(); }));
    actions->bind(QStringLiteral("EditRedoCmd"), onEditor([](TRichEditPro *e) { e->redo(); }));
    // A focused line edit is tried first, so cutting in a toolbar or dialog box does not touch the
    // document.
    actions->bind(QStringLiteral("EditCutCmd"), [this] {
        if (QLineEdit *edit = focusedLineEdit())
            edit->cut();
        else if (TDockableForm *doc = active())
            doc->Editor->cut();
    });
    actions->bind(QStringLiteral("EditCopyCmd"), [this] {
        if (QLineEdit *edit = focusedLineEdit())
            edit->copy();
        else if (TDockableForm *doc = active())
            doc->Editor->copy();
    });
    actions->bind(QStringLiteral("EditPasteCmd"), [this] {
        if (QLineEdit *edit = focusedLineEdit())
            edit->paste();
        else if (TDockableForm *doc = active())
            doc->Editor->paste();
    });
    actions->bind(QStringLiteral("EditPasteSpecial"), onEditor([this](TRichEditPro *e) {
        TPasteSpecialDialog dialog(e, m_window);
        dialog.exec();
        e->setFocus();
    }));
    // Without a selection, Delete does nothing.
    actions->bind(QStringLiteral("EditDelCmd"), onEditor([](TRichEditPro *e) {
        if (e->textCursor().hasSelection())
            e->replaceSelection(QString());
    }));
    actions->bind(QStringLiteral("EditSelectAllCmd"), onEditor([this](TRichEditPro *e) {
        // characterCount includes the document's final paragraph separator, so the range reaches
        // past the last visible character.
        e->setSelection(0, e->document()->characterCount());
        // Until the selection changes there is nothing more to select.
        m_actions->setEnabled(QStringLiteral("EditSelectAllCmd"), false);
    }));
    actions->bind(QStringLiteral("EditPurgeUndo"), onEditor([](TRichEditPro *e) { e->emptyUndoBuffer(); }));
    actions->bind(QStringLiteral("EditPurgeClipboard"), [] { QApplication::clipboard()->clear(); });
    actions->bind(QStringLiteral("EditPurgeAll"), onEditor([](TRichEditPro *e) {
        e->emptyUndoBuffer();
        QApplication::clipboard()->clear();
    }));
    actions->bind(QStringLiteral("EditFindCmd"), [this] { openFind(false); });
    actions->bind(QStringLiteral("EditReplaceCmd"), [this] { openFind(true); });
    actions->bind(QStringLiteral("EditFindNextCmd"), [this] { findNext(); });

    actions->bind(QStringLiteral("InsertSignature"), [this] { insertSignature(active()); });
    // No picture dialog opens without a document; active() is read again once the modal dialog
    // returns.
    actions->bind(QStringLiteral("InsertPicture"), [this] {
        if (!active())
            return;
        const QString file = choosePicture();
        if (!file.isEmpty())
            insertPicture(active(), file);
    });
    actions->bind(QStringLiteral("InsertPageBreak"), onEditor([](TRichEditPro *e) { e->insertRtf("{\\rtf1\\ansi\\page}"); }));
    // Each symbol is looked up once here and captured by value in its handler.
    for (const char *name : {"InsertLongDashCmd", "InsertCopyrightCmd", "InsertRegisteredCmd", "InsertTrademarkCmd",
                             "InsertDotsCmd"}) {
        const QChar symbol = smallcmd::symbolFor(QLatin1String(name));
        actions->bind(QLatin1String(name), onEditor([symbol](TRichEditPro *e) {
            QTextCursor c = e->textCursor();
            c.insertText(QString(symbol));
            e->setTextCursor(c);
        }));
    }

    actions->bind(QStringLiteral("FileHelpCmd"), [] {
        // The help file beside the executable is opened when present, otherwise the home page.
        const QString help = QCoreApplication::applicationDirPath() + QStringLiteral("/Quillora.chm");
        desktop::open(QFileInfo::exists(help) ? QUrl::fromLocalFile(help) : QUrl(kHomePage));
    });
    actions->bind(QStringLiteral("WebPageCmd"), [] { desktop::open(QUrl(kHomePage)); });
    // The document's file handed to the desktop, which runs or shows it by its type.
    actions->bind(QStringLiteral("ToolsExecute"), [this] {
        TDockableForm *doc = active();
        if (!doc)
            return;
        const QString path = doc->Path();
        // A document with no regular file behind it, such as an untitled or deleted one, gets a
        // warning naming its path; so does a file the desktop cannot open.
        if (!QFileInfo(path).isFile())
            warn(msg::withPath(msg::documentNotFound(), path));
        else if (!desktop::openFile(path))
            warn(msg::withPath(msg::noProgramToOpen(), path));
    });
    actions->bind(QStringLiteral("FileCreateShortcut"), [this] {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // createShortcut refuses when there is no active document with a file or no desktop
        // folder; the warning names the folder.
        if (!createShortcut(active(), desktop))
            warn(QStringLiteral("%1\r\nCannot save the file!").arg(desktop));
    });
    actions->bind(QStringLiteral("EscapeCmd"), [this] {
        // Value 0 does nothing, and updateEnabled then disables Escape.
        if (m_settings.EscAction == 1)
            m_window->close();
        else if (m_settings.EscAction == 2)
            m_window->showMinimized();
    });
    // If a menu is missing, its states are simply never refreshed.
    if (QMenu *edit = actions->menu(QStringLiteral("EditMenu")))
        connect(edit, &QMenu::aboutToShow, this, &TEditCommands::updateEnabled);
    if (QMenu *file = actions->menu(QStringLiteral("FileMenu")))
        connect(file, &QMenu::aboutToShow, this, [this] {
            TDockableForm *doc = active();
            m_actions->setEnabled(QStringLiteral("FileCreateShortcut"), doc && doc->hasFile());
        });
}

TDockableForm *TEditCommands::active() const
{
    return m_documents->ActiveDocument();
}

void TEditCommands::updateEnabled()
{
    TDockableForm *doc = active();
    TRichEditPro *e = doc ? doc->Editor : nullptr;
    // With no document, every editor-dependent command is disabled and the captions use kind 0.
    const bool selection = e && e->textCursor().hasSelection();
    const bool canPaste = e && e->canPaste();
    for (const char *name : {"EditCutCmd", "EditCopyCmd", "EditDelCmd"})
        m_actions->setEnabled(QLatin1String(name), selection);
    m_actions->setEnabled(QStringLiteral("EditJoinParaCmd"), selection);
    m_actions->setEnabled(QStringLiteral("EditUndoCmd"), e && e->canUndo());
    m_actions->setEnabled(QStringLiteral("EditRedoCmd"), e && e->canRedo());
    setUndoCaptions(docstatus::undoCaption(e ? int(e->undoKind()) : 0),
                    docstatus::redoCaption(e ? int(e->redoKind()) : 0));
    m_actions->setEnabled(QStringLiteral("EditPasteCmd"), canPaste);
    m_actions->setEnabled(QStringLiteral("EditPasteSpecial"), canPaste);
    m_actions->setEnabled(QStringLiteral("EditPurgeUndo"), e && (e->canUndo() || e->canRedo()));
    m_actions->setEnabled(QStringLiteral("EditPurgeClipboard"), canPaste);
    m_actions->setEnabled(QStringLiteral("EditPurgeAll"), e && (e->canUndo() || e->canRedo() || canPaste));
    // The Purge submenu follows the same condition as Purge All.
    if (QMenu *purge = m_actions->menu(QStringLiteral("EditPurgeMenu")))
        purge->setEnabled(e && (e->canUndo() || e->canRedo() || canPaste));
    m_actions->setEnabled(QStringLiteral("EscapeCmd"), m_settings.EscAction != 0);
}

void TEditCommands::setUndoCaptions(const QString &undo, const QString &redo)
{
    if (QAction *a = m_actions->action(QStringLiteral("EditUndoCmd")))
        a->setText(undo);
    if (QAction *a = m_actions->action(QStringLiteral("EditRedoCmd")))
        a->setText(redo);
}

void TEditCommands::openFind(bool replace)
{
    TDockableForm *doc = active();
    if (!doc)
        return;
    // Each Find or Replace makes a fresh dialog tied to the current editor and mode. Turning off
    // delete-on-close makes closing only hide it, so m_find keeps its text and options for Find
    // Next.
    if (m_find)
        m_find->deleteLater();
    m_find = new TFindDialog(doc->Editor, replace, m_window);
    m_find->setAttribute(Qt::WA_DeleteOnClose, false);
    const QString selected = doc->Editor->selText();
    // A selection pre-fills the search text only when it is a single line.
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')) && !selected.contains(QLatin1Char('\r')))
        m_find->setFindText(selected);
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

void TEditCommands::findNext()
{
    TDockableForm *doc = active();
    if (!doc)
        return;
    // Without an earlier search that has text there is nothing to repeat, so it beeps.
    if (!m_find || m_find->findText().isEmpty()) {
        QApplication::beep();
        return;
    }
    // The last search, in whichever document is active now.
    QTextCursor c = doc->Editor->textCursor();
    if (doc->Editor->search().findNext(c, m_find->findText(), m_find->options())) {
        doc->Editor->setTextCursor(c);
    } else {
        warn(msg::cannotFind().arg(m_find->findText()));
        QApplication::beep();
    }
    doc->Editor->setFocus();
}

void TEditCommands::insertSignature(TDockableForm *doc)
{
    if (!doc)
        return;
    QString text;
    // When the signature cannot be read, a warning is shown and the text is left unchanged.
    if (!settingslists::signatureText(TSettingsStore(), m_settings.SignatureLocation, &text)) {
        warn(QStringLiteral("Signature file not found!"));
        return;
    }
    // After the replacement the selection collapses to where the signature starts.
    const int start = doc->Editor->selStart();
    doc->Editor->replaceSelection(text);
    doc->Editor->setSelection(start, 0);
}

bool TEditCommands::insertPicture(TDockableForm *doc, const QString &file)
{
    // The two metafile types are recognized by their lowercased extension; everything else goes to
    // QImageReader.
    const QString ext = QFileInfo(file).suffix().toLower();
    if (ext == QLatin1String("wmf") || ext == QLatin1String("emf")) {
        QByteArray data;
        int width = 0, height = 0;
        // The data must yield a width and height, otherwise the file is rejected as unsupported
        // before anything is inserted.
        if (!byteio::readFile(file, data) || !smallcmd::placeableSize(data, &width, &height)) {
            warn(QStringLiteral("%1\r\nUnsupported file format!").arg(file));
            return false;
        }
        const int start = doc->Editor->selStart();
        doc->Editor->insertRtf(smallcmd::metafileRtf(width, height, data));
        doc->Editor->setSelection(start, 0);
        return true;
    }
    // An unreadable or unknown image gives a null result and the same warning.
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull()) {
        warn(QStringLiteral("%1\r\nUnsupported file format!").arg(file));
        return false;
    }
    doc->Editor->insertPicture(image);
    return true;
}

bool TEditCommands::createShortcut(TDockableForm *doc, const QString &desktopFolder)
{
    if (!doc || !doc->hasFile() || desktopFolder.isEmpty())
        return false;
    // The folder is created if missing; if that fails, the write below fails and false is
    // returned.
    QDir().mkpath(desktopFolder);
    const QFileInfo target(doc->Path());
    // For report.txt this makes "Shortcut to report.txt.desktop" in the desktop folder; a second
    // shortcut to a same-named file replaces the first.
    const QString file = desktopFolder + QStringLiteral("/Shortcut to ") + target.fileName() + QStringLiteral(".desktop");
    // A launcher that opens the document with the desktop's own choice.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Link\nName=%1\nURL=%2\nIcon=text-x-generic\nPath=%3\n")
                              .arg(target.fileName(), QUrl::fromLocalFile(target.absoluteFilePath()).toString(),
                                   target.absolutePath());
    // The launcher is written atomically, and a failed write gives false, so the caller's warning
    // shows.
    if (!byteio::writeFileAtomically(file, entry.toUtf8()))
        return false;
    // Adds the owner's execute bit on top of the existing permissions; a failure here is not
    // reported.
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner);
    return true;
}
