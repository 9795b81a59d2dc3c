/*
 * Runs the Format dialogs on the active document and binds the EditParagraph and FormatTabs
 * actions to them. Each command does nothing while there is no active document. After a dialog,
 * changed refreshes the document's ruler and caret text from the editor, emits formattingChanged
 * and gives focus back to the editor. The Paragraph dialog can hand over to Tabs by triggering the
 * FormatTabs action once it has closed.
 */
#include "FormatCommands.h"

#include "FrmNumbering.h"
#include "FrmTabs.h"
#include "ParaFormatDlg.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"
#include "textops/NumberingRules.h"

#include <QAction>

TFormatCommands::TFormatCommands(QWidget *window, TActionList *actions, TDocumentSet *documents,
                                 const TPrintSettings &print)
    : QObject(window)
    , m_window(window)
    , m_actions(actions)
    , m_documents(documents)
    , m_print(print)
{
    actions->bind(QStringLiteral("EditParagraph"), [this] { paragraph(); });
    actions->bind(QStringLiteral("FormatTabs"), [this] { tabs(); });
}

TDockableForm *TFormatCommands::active() const
{
    return m_documents->ActiveDocument();
}

void TFormatCommands::changed(TDockableForm *doc)
{
    // The ruler is brought up to date before listeners hear formattingChanged.
    doc->selectionChanged();
    emit formattingChanged();
    doc->Editor->setFocus();
}

void TFormatCommands::paragraph()
{
    TDockableForm *doc = active();
    if (!doc)
        return;
    TParaFormatDlg dialog(doc->Editor, m_print.MeasureUnit, m_window);
    // applied lets the ruler follow the editor while the dialog is still open.
    connect(&dialog, &TParaFormatDlg::applied, doc, &TDockableForm::selectionChanged);
    const int result = dialog.exec();
    // Runs whatever the dialog returned, cancel included.
    changed(doc);
    // Triggered after exec returns, so the Tabs dialog never opens on top of the Paragraph one.
    if (result == TParaFormatDlg::TabsResult)
        m_actions->action(QStringLiteral("FormatTabs"))->trigger();
}

void TFormatCommands::tabs()
{
    TDockableForm *doc = active();
    if (!doc)
        return;
    // The dialog starts from the current paragraph's tab stops and the editor's default tab width.
    TfrmTabs dialog(doc->Editor->paraAttributes().tabs, doc->Editor->defaultTabWidth(), m_print.MeasureUnit, m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    doc->Editor->setParaTabs(dialog.tabStops());
    doc->Editor->setDefaultTabWidth(dialog.defaultTabPoints());
    changed(doc);
}

void TFormatCommands::numberingStyles()
{
    TDockableForm *doc = active();
    if (!doc)
        return;
    // A copy of the attributes: only the numbering fields are replaced, and everything else is
    // written back as it was read.
    TParaAttributes p = doc->Editor->paraAttributes();
    TfrmNumbering dialog(p, m_print.MeasureUnit, m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    numbering::choose(p, dialog.numbering());
    p.numberingFormat = dialog.numberingFormat();
    p.numberingStart = dialog.numberingStart();
    p.numberingTab = dialog.numberingTab();
    doc->Editor->setParaAttributes(p);
    changed(doc);
}
