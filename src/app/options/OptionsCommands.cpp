#include "OptionsCommands.h"

#include "PagesDlg.h"

#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"

#include <QCoreApplication>
#include <QStatusBar>

TOptionsCommands::TOptionsCommands(TMainForm *window)
    : QObject(window)
    , m_window(window)
{
    window->actions()->bind(QStringLiteral("EditOptionsCmd"), [this] { Options1Click(); });
}

void TOptionsCommands::Options1Click()
{
    TMainForm *w = m_window;
    TOptionsContext context(w->settings(), w->printSettings(), w->store());
    context.document = w->documents()->ActiveDocument();
    context.toolbars = w->actions()->toolbars();
    context.statusBar = w->statusBar();
    context.programPath = QCoreApplication::applicationFilePath();
    context.applySettings = [w] { w->ApplySettings(); };
    TPagesDlg dialog(context, w);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The signature and the file associations reach the store at once.
    w->store().sync();
    if (ok)
        w->ApplySettings();
}
