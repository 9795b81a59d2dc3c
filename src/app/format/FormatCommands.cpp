#include "FormatCommands.h"

#include "ParaFormatDlg.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"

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
}

TDockableForm *TFormatCommands::active() const
{
    return m_documents->ActiveDocument();
}

void TFormatCommands::paragraph()
{
    TDockableForm *doc = active();
    if (!doc)
        return;
    TParaFormatDlg dialog(doc->Editor, m_print.MeasureUnit, m_window);
    connect(&dialog, &TParaFormatDlg::applied, doc, &TDockableForm::selectionChanged);
    const int result = dialog.exec();
    doc->selectionChanged();
    emit formattingChanged();
    doc->Editor->setFocus();
    if (result == TParaFormatDlg::TabsResult)
        m_actions->action(QStringLiteral("FormatTabs"))->trigger();
}
