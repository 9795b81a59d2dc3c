/*
 * Runs the Font dialog for the active document. It picks the text to change from the editor's
 * cursor and fills the dialog from that same text. On OK it applies the choice while the editor is
 * frozen, then adds the font to the recent fonts and updates the format bar and the document's
 * selection state. The constructor binds the command to the "EditFontCmd" action.
 */
#include "FontCommand.h"

#include "DocumentSet.h"
#include "FormatBar.h"
#include "FrmFontDlg.h"
#include "commands/ActionList.h"
#include "docking/DockableForm.h"
#include "editor/FontAttributes.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"

TFontCommand::TFontCommand(QWidget *window, TActionList *actions, TDocumentSet *documents, TFormatBar *formatBar,
                           TSettings &settings)
    : QObject(window)
    , m_window(window)
    , m_documents(documents)
    , m_formatBar(formatBar)
    , m_settings(settings)
{
    actions->bind(QStringLiteral("EditFontCmd"), [this] { EditFontCmdExecute(); });
}

void TFontCommand::EditFontCmdExecute()
{
    TDockableForm *doc = m_documents->ActiveDocument();
    // With no active document there is nothing to format and no editor to give focus back to.
    if (!doc)
        return;
    TRichEditPro *editor = doc->Editor;
    // The dialog is filled from the attributes of the range the change will be applied to, so what
    // it shows is what gets changed.
    QTextCursor target = TFontAttributes::target(editor->textCursor());
    TfrmFontDlg dialog(TFontAttributes::of(target), m_settings.MRUFonts, m_window);
    // Cancel changes nothing but still returns focus to the editor.
    if (dialog.exec() != QDialog::Accepted) {
        editor->setFocus();
        return;
    }
    const TFontAttributes chosen = dialog.chosen();
    editor->freeze();
    chosen.applyTo(target);
    // Nothing selected and no word around the caret: what is typed next.
    if (!target.hasSelection())
        editor->setTextCursor(target);
    editor->unfreeze();
    // An unset or empty name leaves the fonts as they were, so nothing is added to the recent
    // fonts.
    if (chosen.name && !chosen.name->isEmpty())
        m_formatBar->rememberFont(*chosen.name);
    // Refreshing after the change makes the bar's buttons and boxes show the new attributes.
    m_formatBar->refresh(doc);
    doc->selectionChanged();
    editor->setFocus();
}
