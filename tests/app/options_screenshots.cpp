// Pictures of the options dialog's pages, the three themes' menus, the
// Customize Toolbar dialog and the about box, for docs/screenshots. Run under
// an X server (xvfb-run) with the folder to write to as the argument.
#include "app/MainForm.h"
#include "app/options/PagesDlg.h"
#include "commands/ActionList.h"
#include "settings/Settings.h"

#include "ScreenShots.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Folder the pictures go to, from argv[1] or the current folder.
QString g_out;

// `extra` is a rectangle passed on to shootWindow along with the window; the theme loop passes the
// open menu's frame.
void shoot(QWidget *w, const QString &name, QRect extra = {})
{
    shootWindow(w, g_out, name, extra);
}

void openPage(TPagesDlg *dialog, const QString &node)
{
    // Finds the node by its exact text anywhere in the page tree and clicks the centre of its row,
    // the way a user switches pages.
    auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("tvPages"));
    QTreeWidgetItem *item = tree->findItems(node, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

void withModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inside)
{
    // A one-step script: `inside` runs for the modal that `open` brings up, and finish() follows
    // it.
    ModalScript script({inside});
    open();
    script.finish();
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    useTemporaryUserFolders(dir);
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TMainForm form;
    if (!showForShots(form, QSize(900, 560)))
        return 1;
    auto options = [&form] {
        form.actions()->action(QStringLiteral("EditOptionsCmd"))->trigger();
    };
    withModal(options, [](QWidget *modal) {
        // The first modal after EditOptionsCmd is taken as the options dialog.
        auto *dialog = static_cast<TPagesDlg *>(modal);
        dialog->move(120, 80);
        // Each pair is a tree node's text and the picture name for that page.
        const QList<std::pair<QString, QString>> pages = {{"General", "options-general"},
                                                         {"Security", "options-security"},
                                                         {"File Types", "options-file-types"},
                                                         {"Syntax Highlighting", "options-syntax-highlighting"},
                                                         {"Advanced", "options-advanced"}};
        for (const auto &[node, file] : pages) {
            openPage(dialog, node);
            if (node == QLatin1String("Syntax Highlighting")) {
                auto *hl = dialog->findChild<QComboBox *>(QStringLiteral("cmbHighlighter"));
                // The highlighter is set to "cpp.syn" before the shot, so the page shows that
                // entry.
                hl->setCurrentText(QStringLiteral("cpp.syn"));
            }
            shoot(dialog, file);
        }
        // Escape closes the dialog and ends the step.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    const QStringList themes = {"Default", "Stripes", "OfficeXP"};
    for (const QString &theme : themes) {
        // Each theme is stored in the settings and applied before the Edit menu is opened by
        // clicking its title in the menu bar.
        form.settings().Theme = theme;
        form.ApplySettings();
        QMenu *menu = form.actions()->menu(QStringLiteral("EditMenu"));
        QTest::mouseClick(form.menuBar(), Qt::LeftButton, {}, form.menuBar()->actionGeometry(menu->menuAction()).center());
        // If the menu is not shown within 2 s the program exits with 1, and the later pictures are
        // not taken.
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return 1;
        // Hovering the third action highlights it in the picture. value(2) yields null when the
        // menu has fewer actions.
        QTest::mouseMove(menu, menu->actionGeometry(menu->actions().value(2)).center());
        // Names run "theme-default", "theme-stripes" and "theme-officexp", and the menu's frame is
        // added to the form's picture.
        shoot(&form, QStringLiteral("theme-") + theme.toLower(), menu->frameGeometry());
        menu->close();
        // A short wait after closing, before the next theme is applied.
        QTest::qWait(100);
    }
    {
        // Customize for the Format Bar, from the options dialog's Toolbars page.
        ModalScript script({
            [](QWidget *modal) {
                auto *dialog = static_cast<TPagesDlg *>(modal);
                openPage(dialog, QStringLiteral("Toolbars"));
                // Row 1 of the toolbar list is chosen before Customize is clicked, so the dialog
                // opens for that toolbar.
                dialog->findChild<QListWidget *>(QStringLiteral("lstToolbars"))->setCurrentRow(1);
                // The click is deferred to the event loop, so this step returns before the
                // Customize dialog's modal loop starts.
                QTimer::singleShot(0, dialog, [dialog] {
                    dialog->findChild<QPushButton *>(QStringLiteral("btnCustomize"))->click();
                });
            },
            [](QWidget *modal) {
                modal->move(200, 120);
                shoot(modal, QStringLiteral("customize-toolbar"));
                // Escape closes Customize. 100 ms later the options dialog, then the active modal
                // widget, is rejected so finish() can return.
                QTest::keyClick(modal, Qt::Key_Escape);
                QTimer::singleShot(100, [] {
                    if (QWidget *options = QApplication::activeModalWidget())
                        static_cast<QDialog *>(options)->reject();
                });
            },
        });
        form.actions()->action(QStringLiteral("EditOptionsCmd"))->trigger();
        script.finish();
    }
    withModal([&form] { form.actions()->action(QStringLiteral("HelpAbout"))->trigger(); },
              [](QWidget *modal) {
                  modal->move(200, 120);
                  shoot(modal, QStringLiteral("about-box"));
                  QTest::keyClick(modal, Qt::Key_Escape);
              });
    // No check is made on the written pictures; reaching this point gives 0.
    form.close();
    return 0;
}
