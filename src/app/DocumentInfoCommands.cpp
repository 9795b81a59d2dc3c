/*
 * Binds the File Properties, Go to Line, Go to Page and Insert Date commands to modal dialogs that
 * act on the document the document set reports as active. Each handler returns at once when no
 * document is active. After its dialog closes, each handler gives the focus back to that
 * document's editor. The properties command gathers the document's facts into rows, and passes the
 * dialog a callback that opens the desktop's own properties window for the file.
 */
#include "DocumentInfoCommands.h"

#include "DocumentSet.h"
#include "FrmLine.h"
#include "FrmProperties.h"
#include "FrmTime.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "documents/DocumentProperties.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"
#include "tools/FrmFileProperties.h"

TDocumentInfoCommands::TDocumentInfoCommands(QWidget *window, TActionList *actions, TDocumentSet *documents,
                                             TSettings &settings)
    : QObject(window)
    , m_window(window)
    , m_documents(documents)
    , m_settings(settings)
{
    // This is the default for More...; it can be replaced after construction, because the handler
    // reads the member each time it runs rather than copying it here.
    showFileProperties = [window](const QString &path) { TfrmFileProperties::showFor(path, window); };
    actions->bind(QStringLiteral("FileProperties"), [this] {
        TDockableForm *doc = active();
        if (!doc)
            return;
        docprops::Facts facts;
        facts.path = doc->Path();
        facts.format = doc->Format;
        facts.etfMode = doc->EtfMode;
        facts.modified = doc->isModified();
        facts.lines = doc->Editor->lineCount();
        facts.pages = int(doc->PageStarts.size());
        facts.textEncoding = m_settings.Encoding;
        // The rows come from the editor's text document together with the gathered facts;
        // hasFile() tells the dialog whether the file-related part applies.
        TfrmProperties dialog(docprops::rows(*doc->Editor->document(), facts), doc->Path(), doc->hasFile(),
                              showFileProperties, m_window);
        dialog.exec();
        doc->Editor->setFocus();
    });
    const struct {
        const char *command;
        TfrmLine::Mode mode;
    } gotos[] = {{"EditGotoLine", TfrmLine::Lines}, {"EditGotoPage", TfrmLine::Pages}};
    for (const auto &g : gotos) {
        // The mode is copied out of the array, so each bound handler keeps its own value after the
        // local array is gone when the constructor returns.
        const TfrmLine::Mode mode = g.mode;
        actions->bind(QLatin1String(g.command), [this, mode] {
            TDockableForm *doc = active();
            if (!doc)
                return;
            TfrmLine dialog(mode, doc->Editor, doc->PageStarts, m_window);
            dialog.exec();
            doc->Editor->setFocus();
        });
    }
    actions->bind(QStringLiteral("InsertDate"), [this] {
        TDockableForm *doc = active();
        if (!doc)
            return;
        TfrmTime dialog(m_window);
        // Text goes in only when the dialog was accepted with a non-empty choice; a cancel leaves
        // the text alone but still refocuses the editor.
        if (dialog.exec() == QDialog::Accepted && !dialog.chosen().isEmpty())
            doc->Editor->insertText(dialog.chosen());
        doc->Editor->setFocus();
    });
}

TDockableForm *TDocumentInfoCommands::active() const
{
    return m_documents->ActiveDocument();
}
