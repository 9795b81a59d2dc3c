// The side panels as a user meets them: tools opened from the menus and by
// their keys, dragged by their grabbers onto the panels, moved and closed
// through the panels' context menu, and reopened at the next start.
#include "app/docking/DockGrabber.h"
#include "app/docking/DockableForm.h"
#include "app/docking/DockManager.h"
#include "app/docking/SidePanel.h"
#include "app/docking/PanelSplitter.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/panels/SidePanels.h"
#include "app/panels/ToolWindow.h"
#include "commands/ActionList.h"
#include "settings/SettingsStore.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QtTest>

namespace {

// All tool windows now alive, leaving out any whose Tag is -1.
QList<TToolWindow *> toolWindows()
{
    QList<TToolWindow *> found;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *tool = qobject_cast<TToolWindow *>(w); tool && tool->Tag != -1)
            found << tool;
    return found;
}

// The tool opened from its entry in the Tools (or Insert) menu, with the mouse.
TToolWindow *openFromToolsMenu(TMainForm &form, const char *command)
{
    // The character map's entry lives in the Insert menu; every other tool opens from the Tools
    // menu.
    const bool insert = QLatin1String(command) == QLatin1String("InsertCharacter");
    QMenu *tools = form.actions()->menu(insert ? QStringLiteral("InsertMenu") : QStringLiteral("ToolsMenu"));
    if (!clickMenuItem(form.menuBar(), tools, form.actions()->action(QLatin1String(command))))
        return nullptr;
    // A zero wait lets the events queued by the menu click run, so the tool window exists before
    // it is searched for.
    QTest::qWait(0);
    // The opened window is found through the command of its tool's row, matched against the
    // command that was clicked.
    for (TToolWindow *w : toolWindows())
        if (QLatin1String(tools::row(w->tool()).command) == QLatin1String(command))
            return w;
    return nullptr;
}

// The floating window carried by its grabber and let go at a point of the screen.
void dragGrabberTo(TToolWindow *window, const QPoint &globalTarget)
{
    TDockGrabber *grabber = window->Grabber;
    QVERIFY(grabber->isVisible());
    const QPoint start(20, grabber->height() / 2);
    // Press, a 30-pixel move to start the drag, a move to the target in the grabber's own
    // coordinates, then release there.
    QTest::mousePress(grabber, Qt::LeftButton, {}, start);
    QTest::mouseMove(grabber, start + QPoint(30, 30));
    QTest::mouseMove(grabber, grabber->mapFromGlobal(globalTarget));
    QTest::mouseRelease(grabber, Qt::LeftButton, {}, grabber->mapFromGlobal(globalTarget));
}

// Just inside the main window's client area, at the left or right edge.
QPoint edgeOf(TMainForm &form, TSidePanel::Side side)
{
    QWidget *central = form.centralWidget();
    // 4 pixels in from the left edge, or 5 from the right, at half the central widget's height.
    const int x = side == TSidePanel::Side::Left ? 4 : central->width() - 5;
    return central->mapToGlobal(QPoint(x, central->height() / 2));
}

// The panel's context menu opened on a tab, after the tab was clicked.
QMenu *contextMenuOnTab(TSidePanel *panel, int index)
{
    QTabBar *bar = panel->tabBar();
    const QPoint at = bar->tabRect(index).center();
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
    // A right press shows the menu where it is let go, as the platform does.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &event);
    // The panel's menu is taken to be the active popup once it has been exposed; null when no menu
    // came up.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu || !QTest::qWaitForWindowExposed(menu))
        return nullptr;
    return menu;
}

} // namespace

class TestSidePanels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { useTemporaryUserFolders(m_dir); }
    void init();
    void bothPanelsStartCollapsed();
    void droppingOnTheRightEdgeOpensThePanelAtTheFloatingWidth();
    void toolRecordedInTheRightPanelReopensInTheLeft();
    void closingTheLastToolCollapsesThePanel();
    void dockRightMovesTheToolAndCollapsesTheLeft();
    void openingADockedToolSelectsItsTab();
    void addToolOpensInThePanelOfTheMenu();
    void aDocumentCanBeDroppedIntoAPanel();
    void aToolThatMayNotDockOnlyMoves();

private:
    void show(TMainForm &form)
    {
        form.resize(1000, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A zero wait lets the reopening of recorded tools, queued by the first show, run before
        // the test looks at the panels.
        QTest::qWait(0); // the first show's reopening
    }
    QTemporaryDir m_dir;
};

void TestSidePanels::init()
{
    // Every case starts from a program that may dock every tool and has
    // no tool recorded.
    TSettingsStore store;
    // Each tool row gets its Docking key set to true and its Windows key to false, the latter
    // meaning not recorded as open.
    for (const TToolRow &row : tools::rows()) {
        store.writeBool(QStringLiteral("Docking"), QLatin1String(row.key), true);
        store.writeBool(QStringLiteral("Windows"), QLatin1String(row.key), false);
    }
    // A stored side panel width of 0 means no width has been kept yet.
    store.writeInteger(QStringLiteral("Windows"), QStringLiteral("SidePanelWidth"), 0);
    // Syncing writes the values out before the form of the test reads the settings.
    QVERIFY(store.sync());
}

void TestSidePanels::bothPanelsStartCollapsed()
{
    TMainForm form;
    show(form);
    TSidePanels *panels = form.sidePanels();
    for (TSidePanel *panel : {panels->LeftPanel(), panels->RightPanel()}) {
        // A collapsed panel and its splitter take no width at all, so the document strip fills the
        // central widget.
        QCOMPARE(panel->width(), 0);
        QCOMPARE(panel->Splitter()->width(), 0);
    }
    QCOMPARE(form.MainPageControl()->width(), form.centralWidget()->width());
}

void TestSidePanels::droppingOnTheRightEdgeOpensThePanelAtTheFloatingWidth()
{
    TMainForm form;
    show(form);
    TToolWindow *catalog = openFromToolsMenu(form, "ToolsCatalogs");
    QVERIFY(catalog);
    QVERIFY(catalog->isWindow());
    QVERIFY(QTest::qWaitForWindowExposed(catalog));
    QCOMPARE(catalog->Grabber->caption(), QStringLiteral("Catalog"));
    // The floating size decides the width of the panel the tool is dropped on.
    catalog->resize(230, 400);
    QTest::qWait(0);
    dragGrabberTo(catalog, edgeOf(form, TSidePanel::Side::Right));
    TSidePanel *right = form.sidePanels()->RightPanel();
    QCOMPARE(TDockManager::stripOf(catalog), static_cast<QTabWidget *>(right));
    QTRY_COMPARE(right->width(), 230);
    // Once a panel has a tool its splitter takes 3 pixels; the panel's 230 plus the splitter's 3
    // is the 233 the document strip gives up.
    QCOMPARE(right->Splitter()->width(), 3);
    // The tab shows the tool's picture alone, at the bottom.
    QCOMPARE(right->tabPosition(), QTabWidget::South);
    QCOMPARE(right->tabBar()->tabText(0), QString());
    // Picture 104, the catalog's (drawn when the icon theme has it).
    QCOMPARE(right->widget(0)->property("tabImage").toInt(), 104);
    QCOMPARE(right->tabBar()->tabToolTip(0), QStringLiteral("Catalog"));
    QTRY_COMPARE(form.MainPageControl()->width(), form.centralWidget()->width() - 233);
}

void TestSidePanels::toolRecordedInTheRightPanelReopensInTheLeft()
{
    {
        TMainForm form;
        show(form);
        TToolWindow *catalog = openFromToolsMenu(form, "ToolsCatalogs");
        QVERIFY(catalog);
        QVERIFY(QTest::qWaitForWindowExposed(catalog));
        dragGrabberTo(catalog, edgeOf(form, TSidePanel::Side::Right));
        QCOMPARE(TDockManager::stripOf(catalog), static_cast<QTabWidget *>(form.sidePanels()->RightPanel()));
        form.close();
    }
    TSettingsStore store;
    // Closing the form records the catalog as open and the unopened snippets as closed; the width
    // stays 0 because no one resized the panel.
    QVERIFY(store.readBool(QStringLiteral("Windows"), QStringLiteral("Catalog"), false));
    QVERIFY(!store.readBool(QStringLiteral("Windows"), QStringLiteral("Snippets"), true));
    QCOMPARE(store.readInteger(QStringLiteral("Windows"), QStringLiteral("SidePanelWidth"), -1), 0);

    TMainForm again;
    show(again);
    TSidePanel *left = again.sidePanels()->LeftPanel();
    // A tool recorded as open comes back in the left panel, whichever panel it was in before.
    QTRY_COMPARE(left->count(), 1);
    auto *catalog = qobject_cast<TToolWindow *>(left->widget(0));
    QVERIFY(catalog);
    QCOMPARE(catalog->Path(), QStringLiteral("Catalog"));
    QVERIFY(left->width() > 0);
    QCOMPARE(again.sidePanels()->RightPanel()->width(), 0);

    // The left panel's width comes back when a tool is there to show.
    left->setClientWidth(300);
    again.close();
    QCOMPARE(TSettingsStore().readInteger(QStringLiteral("Windows"), QStringLiteral("SidePanelWidth"), -1), 300);
    TMainForm third;
    show(third);
    QTRY_COMPARE(third.sidePanels()->LeftPanel()->count(), 1);
    QCOMPARE(third.sidePanels()->LeftPanel()->width(), 300);
}

void TestSidePanels::closingTheLastToolCollapsesThePanel()
{
    TMainForm form;
    show(form);
    TToolWindow *snippets = openFromToolsMenu(form, "ToolsSnippets");
    QVERIFY(snippets);
    QVERIFY(QTest::qWaitForWindowExposed(snippets));
    dragGrabberTo(snippets, edgeOf(form, TSidePanel::Side::Right));
    TSidePanel *right = form.sidePanels()->RightPanel();
    QCOMPARE(right->count(), 1);
    QVERIFY(right->width() > 0);

    QMenu *menu = contextMenuOnTab(right, 0);
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("SidePanelPopup"));
    // Close from the tab's menu destroys the tool window, and the panel, now empty, collapses with
    // its splitter.
    clickMenuEntry(menu, QStringLiteral("Close"));
    QTRY_VERIFY(toolWindows().isEmpty());
    QCOMPARE(right->count(), 0);
    QCOMPARE(right->width(), 0);
    QCOMPARE(right->Splitter()->width(), 0);
    // The document strip takes the room.
    QTRY_COMPARE(form.MainPageControl()->width(), form.centralWidget()->width());
    // The next open makes the window anew, floating.
    TToolWindow *again = openFromToolsMenu(form, "ToolsSnippets");
    QVERIFY(again && again->isWindow());
}

void TestSidePanels::dockRightMovesTheToolAndCollapsesTheLeft()
{
    TMainForm form;
    show(form);
    TToolWindow *clip = openFromToolsMenu(form, "ToolsClip");
    QVERIFY(clip);
    QVERIFY(QTest::qWaitForWindowExposed(clip));
    // 250 pixels wide when floating, so the left panel opens at 250.
    clip->resize(250, 380);
    QTest::qWait(0);
    dragGrabberTo(clip, edgeOf(form, TSidePanel::Side::Left));
    TSidePanel *left = form.sidePanels()->LeftPanel();
    TSidePanel *right = form.sidePanels()->RightPanel();
    QCOMPARE(TDockManager::stripOf(clip), static_cast<QTabWidget *>(left));
    QCOMPARE(left->width(), 250);
    left->setClientWidth(180); // the user narrows it meanwhile

    QMenu *menu = contextMenuOnTab(left, 0);
    QVERIFY(menu);
    QMenu *dock = clickMenuEntry(menu, QStringLiteral("Dock"));
    QVERIFY(dock);
    QVERIFY(menuEntry(dock, QStringLiteral("Left"))->isChecked());
    QVERIFY(!menuEntry(dock, QStringLiteral("Right"))->isChecked());
    clickMenuEntry(dock, QStringLiteral("Right"));
    QTRY_COMPARE(TDockManager::stripOf(clip), static_cast<QTabWidget *>(right));
    QCOMPARE(left->width(), 0);
    QCOMPARE(left->Splitter()->width(), 0);
    // The right panel opens at the width the tool had when floating, 250, not the 180 the user
    // gave the left panel.
    QCOMPARE(right->width(), 250);
    QCOMPARE(right->Splitter()->width(), 3);

    // Undock floats it again.
    menu = contextMenuOnTab(right, 0);
    QVERIFY(menu);
    // Undock puts the tool back in its own window and collapses the panel it leaves.
    clickMenuEntry(menu, QStringLiteral("Undock"));
    QTRY_VERIFY(clip->isWindow() && clip->isVisible());
    QCOMPARE(right->width(), 0);
}

void TestSidePanels::openingADockedToolSelectsItsTab()
{
    TMainForm form;
    show(form);
    TToolWindow *clip = openFromToolsMenu(form, "ToolsClip");
    QVERIFY(clip);
    QVERIFY(QTest::qWaitForWindowExposed(clip));
    dragGrabberTo(clip, edgeOf(form, TSidePanel::Side::Left));
    TToolWindow *map = openFromToolsMenu(form, "InsertCharacter");
    QVERIFY(map);
    QVERIFY(QTest::qWaitForWindowExposed(map));
    // Onto the open panel's tab strip this time.
    TSidePanel *left = form.sidePanels()->LeftPanel();
    // Dropping onto the tab strip of an open panel adds a tab there and makes it current.
    dragGrabberTo(map, left->tabBar()->mapToGlobal(left->tabBar()->rect().center()));
    QCOMPARE(left->count(), 2);
    QCOMPARE(left->currentWidget(), map);

    // Alt+B, the clipboard manager's key, typed into the document.
    QVERIFY(pressKey(&form, Qt::Key_B, Qt::AltModifier));
    // The key brings the docked clipboard manager's tab forward; no second window is made and the
    // panel keeps two tabs.
    QTRY_COMPARE(left->currentWidget(), clip);
    QCOMPARE(toolWindows().size(), 2);
    QCOMPARE(left->count(), 2);
}

void TestSidePanels::addToolOpensInThePanelOfTheMenu()
{
    TMainForm form;
    show(form);
    TToolWindow *clip = openFromToolsMenu(form, "ToolsClip");
    QVERIFY(clip);
    QVERIFY(QTest::qWaitForWindowExposed(clip));
    dragGrabberTo(clip, edgeOf(form, TSidePanel::Side::Right));
    TSidePanel *right = form.sidePanels()->RightPanel();
    QMenu *menu = contextMenuOnTab(right, 0);
    QVERIFY(menu);
    QMenu *add = clickMenuEntry(menu, QStringLiteral("Add Tool"));
    QVERIFY(add);
    QStringList entries;
    for (QAction *a : add->actions())
        entries << a->text();
    QCOMPARE(entries, (QStringList{QStringLiteral("&Character..."), QStringLiteral("&Clipboard Manager..."),
                                   QStringLiteral("Snippets..."), QStringLiteral("Catalog..."),
                                   QStringLiteral("Preview in Browser...")}));
    // A tool added from a panel's menu opens in that same panel as its current tab; the left panel
    // stays empty.
    clickMenuEntry(add, QStringLiteral("Snippets..."));
    QTRY_COMPARE(right->count(), 2);
    auto *snippets = qobject_cast<TToolWindow *>(right->currentWidget());
    QVERIFY(snippets);
    QCOMPARE(snippets->Path(), QStringLiteral("Snippets"));
    QCOMPARE(form.sidePanels()->LeftPanel()->count(), 0);
}

void TestSidePanels::aDocumentCanBeDroppedIntoAPanel()
{
    TMainForm form;
    show(form);
    form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
    TDockableForm *doc = form.documents()->ActiveDocument();
    // A document floated at a given rectangle gets a grabber, like a tool window, and can be
    // dragged by it.
    form.documents()->Float(doc, QRect(300, 200, 320, 240));
    QVERIFY(QTest::qWaitForWindowExposed(doc));
    TDockGrabber *grabber = doc->Grabber;
    const QPoint start(20, grabber->height() / 2);
    const QPoint target = edgeOf(form, TSidePanel::Side::Left);
    QTest::mousePress(grabber, Qt::LeftButton, {}, start);
    QTest::mouseMove(grabber, start + QPoint(30, 30));
    QTest::mouseMove(grabber, grabber->mapFromGlobal(target));
    QTest::mouseRelease(grabber, Qt::LeftButton, {}, grabber->mapFromGlobal(target));
    TSidePanel *left = form.sidePanels()->LeftPanel();
    QCOMPARE(TDockManager::stripOf(doc), static_cast<QTabWidget *>(left));
    // The panel opens at the floating document's width, 320, and the tab shows no text, only the
    // document's title as its tooltip.
    QCOMPARE(left->width(), 320);
    QCOMPARE(left->tabBar()->tabText(0), QString());
    QCOMPARE(left->tabBar()->tabToolTip(0), QStringLiteral("Untitled"));
}

void TestSidePanels::aToolThatMayNotDockOnlyMoves()
{
    {
        TSettingsStore store;
        // With docking turned off for the catalog, a drop on the panel edge only moves the window.
        store.writeBool(QStringLiteral("Docking"), QStringLiteral("Catalog"), false);
        QVERIFY(store.sync());
    }
    TMainForm form;
    show(form);
    TToolWindow *catalog = openFromToolsMenu(form, "ToolsCatalogs");
    QVERIFY(catalog);
    QVERIFY(QTest::qWaitForWindowExposed(catalog));
    const QPoint target = edgeOf(form, TSidePanel::Side::Right);
    dragGrabberTo(catalog, target);
    QVERIFY(catalog->isWindow());
    // The floating window ends up with its top-left corner 40 pixels left of and 10 pixels above
    // the drop point, and no panel opens.
    QCOMPARE(catalog->geometry().topLeft(), target - QPoint(40, 10));
    QCOMPARE(form.sidePanels()->RightPanel()->width(), 0);
    // The program itself still docks it where it is asked to.
    form.sidePanels()->OpenTool(ToolId::Snippets, TSidePanels::Place::LeftPanel);
    QCOMPARE(form.sidePanels()->LeftPanel()->count(), 1);
}

QTEST_MAIN(TestSidePanels)
#include "tst_sidepanels.moc"
