/*
 * Binds the InsertHyperlink action to a dialog that starts with the active document's selected
 * text. On OK it inserts an RTF hyperlink field, or just the location as plain text when the text
 * and location are the same. Without an active document the action does nothing.
 */
#include "HyperlinkCommand.h"

#include "DocumentFiles.h"
#include "DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/HyperlinkField.h"
#include "editor/RichEditPro.h"
#include "tools/FrmHyperlink.h"

THyperlinkCommand::THyperlinkCommand(QWidget *window, TActionList *actions, TDocumentSet *documents,
                                     TDocumentFiles *files)
    : QObject(window)
    , m_window(window)
    , m_documents(documents)
    , m_files(files)
{
    actions->bind(QStringLiteral("InsertHyperlink"), [this] { InsertHyperlink(); });
}

void THyperlinkCommand::InsertHyperlink()
{
    TDockableForm *doc = m_documents->ActiveDocument();
    if (!doc)
        return;
    TfrmHyperlink dialog(m_window);
    dialog.setLinkText(doc->Editor->selText());
    // Browse returns the first path picked in the file chooser, or an empty string when nothing
    // was picked.
    dialog.browse = [this] {
        int filter = 1;
        return m_files->ui.openFiles(QStringLiteral("Browse"), QStringLiteral("All Files (*.*)|*.*"), &filter, false)
            .value(0);
    };
    if (dialog.exec() != QDialog::Accepted)
        return;
    // When the text and location are identical, the location goes in as plain text instead of a
    // field.
    if (dialog.linkText() != dialog.location())
        doc->Editor->insertRtf(hyperlinkfield::rtf(dialog.linkText(), dialog.location()));
    else
        doc->Editor->insertText(dialog.location());
}
