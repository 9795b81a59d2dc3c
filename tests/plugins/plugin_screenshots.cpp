// Pictures of the Plug-Ins menu with the sample plug-ins and of the Plug-in
// Manager, for docs/screenshots. Run under an X server (xvfb-run) with the
// folder to write to as the argument.
#include "app/MainForm.h"
#include "app/plugins/FrmPlugMan.h"
#include "commands/ActionList.h"

#include "SampleFolder.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>

namespace {

QString g_out;

void shoot(const QRect &r, const QString &name)
{
    QTest::qWait(200);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    shot.save(g_out + u'/' + name + QStringLiteral(".png"));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    useTemporaryUserFolders(dir);
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    if (!installSamples({"bracket", "clipboard", "import", "export_text", "export_rtf", "stamp", "tools", "upper",
                         "window"}))
        return 1;
    TMainForm form;
    form.resize(760, 480);
    form.move(40, 40);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.activateWindow();
    QTest::qWait(300);

    QMenu *menu = form.actions()->menu(QStringLiteral("PluginsMenu"));
    QMenuBar *bar = form.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        return 1;
    QTest::mouseMove(menu, menu->actionGeometry(menu->actions().value(1)).center());
    shoot(form.frameGeometry().united(menu->geometry()), QStringLiteral("plugins-menu"));
    menu->close();

    bool shot = false;
    ModalScript script({[&shot](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmPlugMan *>(modal);
        if (!dialog)
            return;
        QTest::qWaitForWindowExposed(dialog);
        QListWidget *list = dialog->lstPlugins();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        shoot(dialog->frameGeometry(), QStringLiteral("plugin-manager"));
        shot = true;
        dialog->reject();
    }});
    form.actions()->action(QStringLiteral("ToolsPlugIn"))->trigger();
    script.finish();
    return shot ? 0 : 1;
}
