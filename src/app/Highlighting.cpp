/*
 * Links documents to syntax highlighters. It loads a definition from the settings' highlighter
 * folder into the document's TLexicalParser and colours the whole document with change
 * notifications off and the editor frozen. The result is announced through the busy and
 * languageChanged signals. Extension-to-definition mappings live in the settings' ExtensionMap:
 * applyForFile reads them and selectHighlighter rewrites them. The dialog command lists the
 * folder's definitions and passes the choice back through selectHighlighter.
 */
#include "Highlighting.h"

#include "app/docking/DockableForm.h"
#include "FrmHighlighters.h"
#include "editor/RichEditPro.h"
#include "highlight/Colouring.h"
#include "highlight/LexicalParser.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

THighlighting::THighlighting(TSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
}

QString THighlighting::languageOf(const TDockableForm *doc)
{
    // Null-safe for both the document and its highlighter.
    return doc && doc->Highlighter ? doc->Highlighter->Property(QStringLiteral("Language")) : QString();
}

bool THighlighting::ApplyHighlighter(TDockableForm *doc, const QString &definition)
{
    if (!doc)
        return false;
    // An empty name drops the parser without recolouring anything, yet still signals an empty
    // language.
    if (definition.isEmpty()) {
        doc->Highlighter.reset();
        emit languageChanged(QString());
        return true;
    }
    // An existing parser is reused and reloaded in place; when the load fails it stays attached
    // and the function returns false.
    if (!doc->Highlighter)
        doc->Highlighter = std::make_unique<TLexicalParser>();
    // The folder is joined to the name by plain concatenation, so it has to end with a path
    // separator.
    const TLexicalParser::LoadResult loaded = doc->Highlighter->LoadFromFile(m_settings.HighlighterFolder + definition);
    if (!loaded.syntaxError.isEmpty() && report)
        report(loaded.syntaxMessage()); // colouring goes on with what was compiled
    // One load can report both the syntax message and the failure message; only a load that is not
    // ok() stops here.
    if (!loaded.ok()) {
        if (report)
            report(loaded.failureMessage());
        return false;
    }
    emit busy(QStringLiteral("Highlighting"));
    // The hint is painted before the colouring holds the program up.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The previous notification state is kept and restored rather than forced on, so a caller that
    // had them off keeps them off.
    const bool notify = doc->Editor->setChangeNotifications(false);
    doc->Editor->freeze();
    // Colours are the highlighter's, not an edit: Undo must not take them away.
    doc->Editor->applyUnrecorded([doc] { colouring::colourDocument(*doc->Editor->document(), *doc->Highlighter); });
    doc->Editor->unfreeze();
    doc->Editor->setChangeNotifications(notify);
    emit busy(QString());
    emit languageChanged(languageOf(doc));
    return true;
}

bool THighlighting::applyForFile(TDockableForm *doc, const QString &path)
{
    const QString ext = QFileInfo(path).suffix();
    QString definition;
    for (auto it = m_settings.ExtensionMap.cbegin(); it != m_settings.ExtensionMap.cend(); ++it) {
        // The first key equal to the extension, ignoring case, wins. A path without an extension
        // never matches, so its definition is empty and any highlighter is removed.
        if (!ext.isEmpty() && it.key().compare(ext, Qt::CaseInsensitive) == 0) {
            definition = it.value();
            break;
        }
    }
    return ApplyHighlighter(doc, definition);
}

void THighlighting::RecolourCaretLine(TDockableForm *doc)
{
    if (!doc || !doc->Highlighter || doc->Editor->undoKind() != TUndoKind::Typing)
        return;
    // The block is found from selStart, so with a selection the line where it begins is the one
    // recoloured.
    const QTextBlock block = doc->Editor->document()->findBlock(doc->Editor->selStart());
    if (!block.isValid())
        return;
    const bool notify = doc->Editor->setChangeNotifications(false);
    doc->Editor->freeze();
    // Only this block's text and start position are passed, so the rest of the document keeps its
    // colours.
    colouring::colourText(*doc->Editor->document(), block.text(), block.position(), *doc->Highlighter, true);
    doc->Editor->unfreeze();
    doc->Editor->setChangeNotifications(notify);
}

QStringList THighlighting::ListDefinitions(const QString &folder)
{
    // An empty folder would make QDir list the current directory, so it yields no entries instead.
    return folder.isEmpty() ? QStringList() : QDir(folder).entryList({QStringLiteral("*.syn")}, QDir::Files);
}

void THighlighting::selectHighlighter(TDockableForm *doc, const QString &chosen, bool associate)
{
    if (!doc)
        return;
    ApplyHighlighter(doc, chosen);
    const QString ext = QFileInfo(doc->Path()).suffix();
    // Without an extension, or when no association was asked for, only the highlighter changes.
    if (!associate || ext.isEmpty())
        return;
    // Every case variant of the extension is removed first, so the map holds at most one entry for
    // it. An empty choice just removes the mapping.
    for (auto it = m_settings.ExtensionMap.begin(); it != m_settings.ExtensionMap.end();) {
        if (it.key().compare(ext, Qt::CaseInsensitive) == 0)
            it = m_settings.ExtensionMap.erase(it);
        else
            ++it;
    }
    if (!chosen.isEmpty())
        m_settings.ExtensionMap.insert(ext, chosen);
}

void THighlighting::SelectHighlighterCommand(TDockableForm *doc, QWidget *parent)
{
    if (!doc)
        return;
    const QString current = doc->Highlighter ? QFileInfo(doc->Highlighter->FileName).fileName() : QString();
    // A document without a file passes no extension, so there is nothing for the dialog to
    // associate.
    const QString ext = !doc->hasFile() ? QString() : QFileInfo(doc->Path()).suffix();
    TfrmHighlighters dialog(ListDefinitions(m_settings.HighlighterFolder), current, ext, parent);
    if (dialog.exec() == QDialog::Accepted)
        selectHighlighter(doc, dialog.chosen(), dialog.associate());
}
