/*
 * Drives toolbar customisation the way a user does, through the toolbar's right-click menu or the
 * Options dialog. It checks that button visibility and toolbar placement are written to the
 * settings file and read back by a new TMainForm. Modal dialogs are answered by a ModalScript,
 * whose steps run in order on each modal widget as it opens; finish() tells whether every step
 * ran. User folders point into a temporary directory for the whole run, and init deletes the
 * settings file before each test, so a layout saved by one test never feeds the next.
 */
#include "app/MainForm.h"
#include "app/options/FrmCustomize.h"
#include "app/options/PagesDlg.h"
#include "commands/ActionList.h"
#include "settings/SettingsStore.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Index 1 of the action list's toolbars is the Format Bar, as the dialog captions checked below
// confirm.
QToolBar *formatBar(TMainForm &form) { return form.actions()->toolbars().at(1); }

// Lists each action's visibility in toolbar order, separators and combo boxes included; the stored
// mask encodes exactly this list.
QList<bool> shownItems(QToolBar *bar)
{
    QList<bool> shown;
    for (QAction *a : bar->actions())
        shown << a->isVisible();
    return shown;
}

void click(QWidget *root, const QString &name)
{
    auto *b = root->findChild<QPushButton *>(name);
    // A failed check returns from this helper only, but the failure is still recorded for the
    // calling test.
    QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// An entry of a check list clicked, then its check toggled with the space bar.
void toggle(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    // Scrolls first, so that visualItemRect gives an on-screen rectangle. The click makes the row
    // current, so the Space key toggles that row's check.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QTest::keyClick(list->viewport(), Qt::Key_Space);
}

// A right click on the toolbar's free end, then "Customize..." in its menu;
// `inside` runs on the dialog that opens.
bool customizeFromToolbarMenu(QToolBar *bar, const std::function<void(TfrmCustomize *)> &inside)
{
    bool ran = false;
    // A single script step, run on the dialog that the menu opens; `ran` is set only if the step
    // gets past its own checks.
    ModalScript script({[&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmCustomize *>(modal);
        QVERIFY(dialog);
        inside(dialog);
        ran = true;
    }});
    QTimer menuPoll;
    bool chosen = false;
    menuPoll.setInterval(10);
    // Polls every 10 ms for the popup menu. `chosen` stops a second click, because the popup can
    // still be active on the next tick.
    QObject::connect(&menuPoll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || chosen)
            return;
        chosen = true;
        menuPoll.stop();
        clickMenuEntry(menu, QStringLiteral("&Customize..."));
    });
    menuPoll.start();
    // Right of the last button: the toolbar itself, not one of its buttons.
    const QPoint at(bar->width() - 4, bar->height() / 2);
    QTest::mouseMove(bar, at);
    QTest::mouseClick(bar, Qt::RightButton, {}, at);
    // The window system follows a right click with a context menu request.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QCoreApplication::sendEvent(bar, &request);
    // True only when the script ran all its steps and the inner step reached its end.
    return script.finish() && ran;
}

} // namespace

class TestCustomizeToolbar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void entriesByItemKind();
    void hiddenButtonsSurviveARestart();
    void showAllHideAllFromTheOptionsDialog();
    void toolbarPlacesSurviveARestart();

private:
    // Holds the temporary user folders for the whole run.
    QTemporaryDir m_dir;
};

void TestCustomizeToolbar::initTestCase()
{
    useTemporaryUserFolders(m_dir);
}

void TestCustomizeToolbar::init()
{
    // Each test starts from the designed layout, with no saved settings.
    QFile::remove(TSettingsStore::defaultPath());
}

void TestCustomizeToolbar::entriesByItemKind()
{
    TMainForm form;
    // A wide window leaves room on the Format Bar to the right of its last button, where the right
    // click asks for the toolbar's own menu.
    form.resize(1200, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QToolBar *bar = formatBar(form);
    QStringList entries;
    QString caption;
    bool pictureForBold = false, pictureForSeparator = true;
    QVERIFY(customizeFromToolbarMenu(bar, [&](TfrmCustomize *dialog) {
        caption = dialog->windowTitle();
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstButtons"));
        // The first entry is current when the dialog opens.
        QCOMPARE(list->currentRow(), 0);
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        auto *picture = dialog->findChild<QLabel *>(QStringLiteral("imgIcon"));
        // Row 3 is Bold and row 2 is a separator; each click updates the picture label.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
        pictureForBold = !picture->pixmap().isNull();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        pictureForSeparator = !picture->pixmap().isNull();
        // Escape leaves the dialog without applying anything.
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
    QCOMPARE(caption, QStringLiteral("Customize Toolbar - [Format Bar]"));
    // The list has one entry per toolbar action, and items that are not commands are named by
    // their kind.
    QCOMPARE(entries.mid(0, 5), QStringList({"Font Name", "Combo Box", "Separator", "Bold", "Italic"}));
    QCOMPARE(entries.size(), bar->actions().size());
    // Bold shows its command's picture (when the icon theme has one).
    QCOMPARE(pictureForBold, !form.actions()->action(QStringLiteral("EditBold"))->icon().isNull());
    QVERIFY(!pictureForSeparator);
    form.close();
}

void TestCustomizeToolbar::hiddenButtonsSurviveARestart()
{
    QList<bool> designed, chosen;
    {
        TMainForm form;
        form.resize(1200, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QToolBar *bar = formatBar(form);
        designed = shownItems(bar);
        // Bold and Italic are shown by design, so toggling them hides both.
        QVERIFY(designed.value(3) && designed.value(4));
        QVERIFY(customizeFromToolbarMenu(bar, [](TfrmCustomize *dialog) {
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstButtons"));
            toggle(list, 3); // Bold
            toggle(list, 4); // Italic
            click(dialog, QStringLiteral("btnOK"));
        }));
        chosen = shownItems(bar);
        QList<bool> expected = designed;
        expected[3] = expected[4] = false;
        QCOMPARE(chosen, expected);
        // The form closes successfully, and the settings file read next holds its chosen
        // visibility.
        QVERIFY(form.close());
    }
    // The mask: first item the highest bit.
    quint64 mask = 0;
    // The first item becomes the highest bit; visibility [shown, hidden, shown] builds 1, then 10,
    // then 101 in binary, which is stored as 5.
    for (bool shown : chosen)
        mask = mask << 1 | (shown ? 1 : 0);
    QCOMPARE(iniValue(fileBytes(TSettingsStore::defaultPath()), "Buttons", "Format Bar"), QString::number(mask));

    TMainForm again;
    // The new form is never shown, yet it already applies the stored mask.
    QCOMPARE(shownItems(formatBar(again)), chosen);
}

void TestCustomizeToolbar::showAllHideAllFromTheOptionsDialog()
{
    QList<bool> designed;
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QToolBar *bar = formatBar(form);
        designed = shownItems(bar);
        // The design already hides some items, so restoring it later can be told apart from
        // showing everything.
        QVERIFY(designed.contains(false));
        ModalScript script({
            [](QWidget *modal) {
                auto *options = qobject_cast<TPagesDlg *>(modal);
                QVERIFY(options);
                auto *tree = options->findChild<QTreeWidget *>(QStringLiteral("tvPages"));
                // Finds the Toolbars page anywhere in the tree, at any depth.
                QTreeWidgetItem *node = tree->findItems(QStringLiteral("Toolbars"), Qt::MatchRecursive).value(0);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
                auto *list = options->findChild<QListWidget *>(QStringLiteral("lstToolbars"));
                // Row 1 of the toolbar list is the Format Bar, as the next step's caption check
                // confirms.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
                // Customize waits for its own dialog; the script's next step answers it.
                QTimer::singleShot(0, options, [options] { click(options, QStringLiteral("btnCustomize")); });
            },
            [](QWidget *modal) {
                auto *dialog = qobject_cast<TfrmCustomize *>(modal);
                QVERIFY(dialog);
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Customize Toolbar - [Format Bar]"));
                auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstButtons"));
                // Show All and Hide All only change the check marks in the list; OK applies them
                // to the toolbar.
                click(dialog, QStringLiteral("btnShowAll"));
                for (int i = 0; i < list->count(); ++i)
                    QCOMPARE(list->item(i)->checkState(), Qt::Checked);
                click(dialog, QStringLiteral("btnHideAll"));
                for (int i = 0; i < list->count(); ++i)
                    QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
                click(dialog, QStringLiteral("btnOK"));
                // Back on the options dialog, which closes with OK.
                QTimer::singleShot(0, [] {
                    if (auto *options = qobject_cast<TPagesDlg *>(QApplication::activeModalWidget()))
                        click(options, QStringLiteral("btnOK"));
                });
            },
        });
        // Opens Options through the Edit menu; the script then answers the Options dialog and the
        // Customize dialog in turn.
        QVERIFY(clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("EditMenu")),
                              form.actions()->action(QStringLiteral("EditOptionsCmd"))));
        QVERIFY(script.finish());
        // Waits up to five seconds for every modal dialog to close before looking at the toolbar.
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000));
        QVERIFY(!shownItems(bar).contains(true));
        QVERIFY(form.close());
    }
    // Every item hidden is stored as 0, which brings the toolbar back as designed.
    QCOMPARE(iniValue(fileBytes(TSettingsStore::defaultPath()), "Buttons", "Format Bar"), QStringLiteral("0"));
    TMainForm again;
    // The restored toolbar matches the design, not the all-hidden state chosen before.
    QCOMPARE(shownItems(formatBar(again)), designed);
}

void TestCustomizeToolbar::toolbarPlacesSurviveARestart()
{
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The Format Bar starts docked at the top.
        QCOMPARE(form.toolBarArea(formatBar(form)), Qt::TopToolBarArea);
        QVERIFY(form.close());
    }
    const QString ini = TSettingsStore::defaultPath();
    QByteArray bytes = fileBytes(ini);
    // Rev is checked later: a layout with a different Rev is not applied.
    QCOMPARE(iniValue(bytes, "tbFormat", "Rev"), QStringLiteral("2000"));
    QCOMPARE(iniValue(bytes, "tbFormat", "DockedTo"), QStringLiteral("TBTopDock"));
    QCOMPARE(iniValue(bytes, "tbFormat", "DockRow"), QStringLiteral("1"));
    // The Format Bar is stored on row 1, below the Standard bar on row 0.
    QCOMPARE(iniValue(bytes, "tbStandard", "DockRow"), QStringLiteral("0"));
    QCOMPARE(iniValue(bytes, "tbMail", "DockedTo"), QStringLiteral("TBBottomDock"));
    // The Format Bar moved to the left edge and the Mail Bar hidden, as a
    // later run of the toolbar layer writes them.
    {
        // Written directly while no form is open, so no closing form writes over these values.
        TSettingsStore store;
        store.writeString("tbFormat", "DockedTo", "TBLeftDock");
        store.writeString("tbFormat", "LastDock", "TBLeftDock");
        store.writeInteger("tbFormat", "DockRow", 0);
        store.writeBool("tbMail", "Visible", false);
        QVERIFY(store.sync());
    }
    TMainForm again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.toolBarArea(formatBar(again)), Qt::LeftToolBarArea);
    // Index 3 is the toolbar stored as tbMail, now hidden; index 0 stays shown.
    QVERIFY(again.actions()->toolbars().at(3)->isHidden());
    QVERIFY(!again.actions()->toolbars().at(0)->isHidden());
    // A layout written by something else is left alone.
    QVERIFY(again.close());
    {
        TSettingsStore store;
        // Only Rev changes, yet the whole stored layout is ignored, and the Format Bar returns to
        // the top despite DockedTo still saying left.
        store.writeInteger("tbFormat", "Rev", 1999);
        QVERIFY(store.sync());
    }
    TMainForm third;
    QCOMPARE(third.toolBarArea(formatBar(third)), Qt::TopToolBarArea);
}

QTEST_MAIN(TestCustomizeToolbar)
#include "tst_customizetoolbar.moc"
