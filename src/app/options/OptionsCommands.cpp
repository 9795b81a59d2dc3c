/*
 * Binds the Options, toolbar Customize and About commands in the main window's action list.
 * Options1Click gathers the settings, print settings, store, active document, toolbars and status
 * bar into a context, runs the modal options dialog on it, syncs the store whatever the outcome,
 * and applies the settings only on OK.
 */
#include "OptionsCommands.h"

#include "FrmCustomize.h"
#include "PagesDlg.h"
#include "Themes.h"
#include "app/about/AboutBox.h"

#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"

#include <QApplication>
#include <QStatusBar>

TOptionsCommands::TOptionsCommands(TMainForm *window)
    : QObject(window)
    , m_window(window)
{
    window->actions()->bind(QStringLiteral("EditOptionsCmd"), [this] { Options1Click(); });
    window->actions()->bind(QStringLiteral("ToolbarCustomize"), [window] {
        CustomizeToolbar(window->popupToolbar(), window);
    });
    window->actions()->bind(QStringLiteral("HelpAbout"), [window] {
        TAboutBox box(window);
        box.exec();
    });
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
    context.switchTheme = [w](const QString &theme) { themes::apply(w, theme); };
    // Parented to the open modal dialog if any, so Customize opens above the options dialog rather
    // than behind it.
    context.customizeToolbar = [w](QToolBar *bar) { CustomizeToolbar(bar, QApplication::activeModalWidget() ? QApplication::activeModalWidget() : w); };
    TPagesDlg dialog(context, w);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The signature and the file associations reach the store at once.
    w->store().sync();
    if (ok)
        w->ApplySettings();
}
