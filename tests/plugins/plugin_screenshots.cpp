// Pictures of the Plug-Ins menu with the sample plug-ins and of the Plug-in
// Manager, for docs/screenshots. Run under an X server (xvfb-run) with the
// folder to write to as the argument.
#include "app/MainForm.h"
#include "app/plugins/FrmPlugMan.h"
#include "commands/ActionList.h"

#include "SampleFolder.h"
#include "ScreenShots.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

// The folder the pictures go to: the first argument, or the current folder if there is none.
QString g_out;


} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    useTemporaryUserFolders(dir);
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // If any sample fails to copy, the program exits with 1 and takes no pictures of a partial
    // menu.
    if (!installSamples({"bracket", "clipboard", "import", "export_text", "export_rtf", "stamp", "tools", "upper",
                         "window"}))
        return 1;
    TMainForm form;
    if (!showForShots(form, QSize(760, 480)))
        return 1;

    QMenu *menu = form.actions()->menu(QStringLiteral("PluginsMenu"));
    QMenuBar *bar = form.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        return 1;
    // Hovering over the second entry makes it show as highlighted in the picture.
    QTest::mouseMove(menu, menu->actionGeometry(menu->actions().value(1)).center());
    // The picture is cut down to the open menu's area.
    shootWindow(&form, g_out, QStringLiteral("plugins-menu"), menu->geometry());
    menu->close();

    bool shot = false;
    // The step runs when the modal Plug-in Manager opens. It selects the third plug-in in the
    // list, takes the picture, then rejects the dialog so the modal loop returns.
    ModalScript script({[&shot](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmPlugMan *>(modal);
        if (!dialog)
            return;
        if (!QTest::qWaitForWindowExposed(dialog))
            return;
        QListWidget *list = dialog->lstPlugins();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        shootWindow(dialog, g_out, QStringLiteral("plugin-manager"));
        shot = true;
        dialog->reject();
    }});
    form.actions()->action(QStringLiteral("ToolsPlugIn"))->trigger();
    script.finish();
    // The exit code is 1 if the dialog never appeared and no picture was taken.
    return shot ? 0 : 1;
}
