// The Catalog window as a user meets it: opened from the Tools menu or in a
// side panel, nodes clicked and expanded in the tree, its menus, buttons and
// input boxes answered by typing, and the catalog files read back from the
// disk.
#include "app/docking/DockableForm.h"
#include "app/docking/SidePanel.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/panels/SidePanels.h"
#include "app/panels/ToolTable.h"
#include "app/panels/ToolWindow.h"
#include "catalogs/CatalogTreeModel.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "settings/SettingsStore.h"
#include "tools/CatalogTree.h"
#include "tools/FrmCatalog.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QComboBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QToolButton>
#include <QtTest>

namespace {

ModalScript::Step typeCatalogName(const QString &text)
{
    return [text](QWidget *modal) {
        auto *box = qobject_cast<QInputDialog *>(modal);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("New Catalog"));
        QCOMPARE(box->labelText(), QStringLiteral("Enter a name for this catalog"));
        auto *edit = box->findChild<QLineEdit *>();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

ModalScript::Step answerMessage(QString *seen, QMessageBox::StandardButton button)
{
    return [seen, button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        *seen = box->text();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
}

// The captions of a menu's visible entries, submenus followed by "›" and
// their own visible entries.
QStringList visibleEntries(QMenu *menu, const QString &prefix = {})
{
    QStringList seen;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        seen << prefix + a->text();
        if (a->menu()) {
            emit a->menu()->aboutToShow();
            seen << visibleEntries(a->menu(), prefix + a->text() + QStringLiteral(" › "));
        }
    }
    return seen;
}

} // namespace

class TestFrmCatalog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void theDefaultCatalogOpensAndIsRemembered();
    void theContextMenuFollowsTheNode_data();
    void theContextMenuFollowsTheNode();
    void aMissingPathWarnsAndOffersNothingToRun();
    void masksFilterEveryLevelOfABrowsedFolder();
    void entriesAreSortedAsAFileManagerSortsThem();
    void collapsingForgetsTheEntries();
    void aLargeFolderComesInWhileTheWindowAnswers();
    void newAndDeleteCatalogThroughTheButtons();
    void noCatalogsLeavesOnlyTheNewCatalogButton();
    void aNewFolderIsNamedInPlaceAndSaved();
    void deleteKeyAsksAndRemoves();
    void draggingInsideTheTree();
    void escapeClosesTheWindow();
    void aDamagedCatalogIsLeftByteForByte();
    void inASidePanel();

private:
    TfrmCatalog *openCatalog();
    QModelIndex nodeNamed(const QString &name, const QModelIndex &parent = {});
    void clickNode(const QModelIndex &index, Qt::MouseButton button = Qt::LeftButton);
    QMenu *contextMenuAt(const QModelIndex &index);
    bool expandNode(const QModelIndex &index);
    QStringList captionsBelow(const QModelIndex &index);
    void closeCatalog();

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    TfrmCatalog *m_catalog = nullptr;
    QString m_folder; // the catalogs folder
    QString m_files;  // files the links point at
};

void TestFrmCatalog::initTestCase()
{
    useTemporaryUserFolders(m_dir);
    // Where a desktop session finds its icon themes; the offscreen platform
    // names none.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
}

void TestFrmCatalog::init()
{
    {
        TSettingsStore store;
        store.writeBool(QStringLiteral("Docking"), QStringLiteral("Catalog"), true);
        store.writeBool(QStringLiteral("Windows"), QStringLiteral("Catalog"), false);
        store.writeString(QStringLiteral("Options"), QStringLiteral("DefaultCatalog"), QStringLiteral("work"));
        QVERIFY(store.sync());
    }
    m_form = std::make_unique<TMainForm>();
    m_folder = m_form->settings().CatalogsFolder;
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
    m_files = m_dir.filePath(QStringLiteral("files"));
    QDir(m_files).removeRecursively();
    QDir().mkpath(m_files);
    m_form->resize(1000, 700);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestFrmCatalog::cleanup()
{
    if (m_form) {
        for (TDockableForm *doc : m_form->documents()->DocumentList())
            doc->Editor->document()->setModified(false);
        m_form->close();
    }
    m_form.reset();
    m_catalog = nullptr;
}

TfrmCatalog *TestFrmCatalog::openCatalog()
{
    QMenu *tools = m_form->actions()->menu(QStringLiteral("ToolsMenu"));
    if (!clickMenuItem(m_form->menuBar(), tools, m_form->actions()->action(QStringLiteral("ToolsCatalogs"))))
        return nullptr;
    TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::Catalog);
    m_catalog = frame ? frame->findChild<TfrmCatalog *>() : nullptr;
    if (m_catalog)
        (void)QTest::qWaitForWindowExposed(frame->window());
    return m_catalog;
}

void TestFrmCatalog::closeCatalog()
{
    QTest::mouseClick(m_catalog->findChild<QToolButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Catalog));
    m_catalog = nullptr;
}

QModelIndex TestFrmCatalog::nodeNamed(const QString &name, const QModelIndex &parent)
{
    TCatalogTreeModel *model = m_catalog->model();
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        if (i.data().toString() == name)
            return i;
        if (QModelIndex found = nodeNamed(name, i); found.isValid())
            return found;
    }
    return {};
}

void TestFrmCatalog::clickNode(const QModelIndex &index, Qt::MouseButton button)
{
    TCatalogTree *tree = m_catalog->tree();
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), button, {}, tree->visualRect(index).center());
}

QMenu *TestFrmCatalog::contextMenuAt(const QModelIndex &index)
{
    TCatalogTree *tree = m_catalog->tree();
    QPoint at(5, tree->viewport()->height() - 5); // below every node
    if (index.isValid()) {
        tree->scrollTo(index);
        at = tree->visualRect(index).center();
    }
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &event);
    QMenu *menu = m_catalog->popup();
    return QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000) ? menu : nullptr;
}

// The node selected and opened with the keyboard's Right arrow, and its
// folder read.
bool TestFrmCatalog::expandNode(const QModelIndex &index)
{
    clickNode(index);
    QTest::keyClick(m_catalog->tree(), Qt::Key_Right);
    TCatalogTreeModel *model = m_catalog->model();
    return QTest::qWaitFor([&] { return m_catalog->tree()->isExpanded(index) && !model->isReading(index); }, 10000);
}

QStringList TestFrmCatalog::captionsBelow(const QModelIndex &index)
{
    QStringList captions;
    TCatalogTreeModel *model = m_catalog->model();
    for (int r = 0; r < model->rowCount(index); ++r)
        captions << model->index(r, 0, index).data().toString();
    return captions;
}

void TestFrmCatalog::theDefaultCatalogOpensAndIsRemembered()
{
    writeFile(m_folder + QStringLiteral("Home.xml"), "<link name=\"H\" src=\"/tmp\" />\r\n");
    writeFile(m_folder + QStringLiteral("Work.xml"), "<folder name=\"Projects\" />\r\n");
    QVERIFY(openCatalog());
    // "work" names Work.xml, whatever the case.
    QCOMPARE(m_catalog->catalogList()->currentText(), QStringLiteral("Work"));
    QCOMPARE(m_catalog->catalogList()->toolTip(), QStringLiteral("Available catalogs"));
    QVERIFY(nodeNamed(QStringLiteral("Projects")).isValid());
    QVERIFY(!m_catalog->tree()->currentIndex().isValid());
    // Another catalog chosen in the list, as the user does with the keys.
    m_catalog->catalogList()->setFocus();
    QTest::keyClick(m_catalog->catalogList(), m_catalog->catalogList()->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(m_catalog->catalogList()->currentText(), QStringLiteral("Home"));
    QVERIFY(nodeNamed(QStringLiteral("H")).isValid());
    closeCatalog();
    m_form->close();
    QCOMPARE(iniValue(fileBytes(m_dir.filePath(QStringLiteral("config/Velloran/Quillora.ini"))),
                      QStringLiteral("Options"), QStringLiteral("DefaultCatalog")),
             QStringLiteral("Home"));
}

void TestFrmCatalog::theContextMenuFollowsTheNode_data()
{
    QTest::addColumn<QString>("node"); // empty: below every node
    QTest::addColumn<QStringList>("visible");
    const QStringList newEntries{"New", "New › Folder", "New › Link", "New › Link › To Folder...",
                                 "New › Link › To File...", "New › Link › Advanced..."};
    QTest::newRow("nothing") << "" << newEntries;
    QTest::newRow("catalog folder") << "Group" << newEntries + QStringList{"Rename Folder", "Delete Folder"};
    QTest::newRow("link to a file") << "File link"
                                    << newEntries + QStringList{"Edit Link...", "Delete Link", "Open", "Execute", "Properties"};
    QTest::newRow("link to a folder") << "Folder link"
                                      << newEntries + QStringList{"Edit Link...", "Delete Link", "Explore", "Properties"};
    QTest::newRow("browsed file") << "inside.txt" << QStringList{"Open", "Execute", "Properties"};
    QTest::newRow("browsed folder") << "sub" << QStringList{"Explore", "Properties"};
}

void TestFrmCatalog::theContextMenuFollowsTheNode()
{
    QFETCH(QString, node);
    QFETCH(QStringList, visible);
    writeFile(m_files + QStringLiteral("/a.txt"), "a");
    QDir().mkpath(m_files + QStringLiteral("/sub"));
    writeFile(m_files + QStringLiteral("/inside.txt"), "i");
    writeFile(m_folder + QStringLiteral("Work.xml"),
              "<folder name=\"Group\" />\r\n"
              "<link name=\"File link\" src=\"" + m_files.toUtf8() + "/a.txt\" />\r\n"
              "<link name=\"Folder link\" src=\"" + m_files.toUtf8() + "\" />\r\n");
    QVERIFY(openCatalog());
    QVERIFY(expandNode(nodeNamed(QStringLiteral("Folder link"))));
    m_catalog->tree()->setCurrentIndex({});
    m_catalog->tree()->selectionModel()->clearSelection();
    QModelIndex index;
    if (!node.isEmpty()) {
        index = nodeNamed(node);
        QVERIFY(index.isValid());
    }
    QMenu *menu = contextMenuAt(index);
    QVERIFY(menu);
    QCOMPARE(m_catalog->tree()->currentIndex(), index);
    QCOMPARE(visibleEntries(menu), visible);
    menu->close();
    // The side bar: New unless a browsed entry, Edit and Delete for catalog nodes.
    const CatalogNodeKind kind = m_catalog->model()->kindOf(index);
    QCOMPARE(m_catalog->findChild<QToolButton *>(QStringLiteral("btnNew"))->isEnabled(), kind != CatalogNodeKind::Browsed);
    const bool catalogNode = kind == CatalogNodeKind::Folder || kind == CatalogNodeKind::Link;
    QCOMPARE(m_catalog->findChild<QToolButton *>(QStringLiteral("btnEdit"))->isEnabled(), catalogNode);
    QCOMPARE(m_catalog->findChild<QToolButton *>(QStringLiteral("btnDelete"))->isEnabled(), catalogNode);
}

void TestFrmCatalog::aMissingPathWarnsAndOffersNothingToRun()
{
    const QString missing = m_files + QStringLiteral("/gone.txt");
    writeFile(m_folder + QStringLiteral("Work.xml"), "<link name=\"Gone\" src=\"" + missing.toUtf8() + "\" />\r\n");
    QVERIFY(openCatalog());
    QString warning;
    {
        ModalScript script({answerMessage(&warning, QMessageBox::Ok)});
        clickNode(nodeNamed(QStringLiteral("Gone")));
        QVERIFY(script.finish());
    }
    QCOMPARE(warning, missing + QStringLiteral("\r\nFile or path not found!"));
    QMenu *menu = contextMenuAt(nodeNamed(QStringLiteral("Gone")));
    QVERIFY(menu);
    const QStringList seen = visibleEntries(menu);
    for (const char *hidden : {"Open", "Execute", "Explore", "Properties"})
        QVERIFY2(!seen.contains(QLatin1String(hidden)), hidden);
    QVERIFY(seen.contains(QStringLiteral("Edit Link...")));
    menu->close();
    // A double click has nothing to run.
    QTest::mouseDClick(m_catalog->tree()->viewport(), Qt::LeftButton, {},
                       m_catalog->tree()->visualRect(nodeNamed(QStringLiteral("Gone"))).center());
}

void TestFrmCatalog::masksFilterEveryLevelOfABrowsedFolder()
{
    for (const char *name : {"a.txt", "b.RTF", "c.png", "sub/d.txt", "sub/e.doc", "sub/deeper/f.rtf", "sub/deeper/g.bin"}) {
        QDir().mkpath(QFileInfo(m_files + QLatin1Char('/') + QLatin1String(name)).absolutePath());
        writeFile(m_files + QLatin1Char('/') + QLatin1String(name), "x");
    }
    QDir().mkpath(m_files + QStringLiteral("/empty"));
    writeFile(m_folder + QStringLiteral("Work.xml"),
              "<link name=\"Docs\" src=\"" + m_files.toUtf8() + "\" mask=\"*.txt;*.rtf\" />\r\n");
    QVERIFY(openCatalog());
    const QModelIndex docs = nodeNamed(QStringLiteral("Docs"));
    // Not read until it is expanded: only the marker is there.
    QCOMPARE(m_catalog->model()->rowCount(docs), 1);
    QCOMPARE(docs.model()->index(0, 0, docs).data().toString(), QString());
    QVERIFY(expandNode(docs));
    QCOMPARE(captionsBelow(docs), (QStringList{"empty", "sub", "a.txt", "b.RTF"}));
    // An empty folder has nothing to expand.
    QCOMPARE(m_catalog->model()->rowCount(nodeNamed(QStringLiteral("empty"))), 0);
    const QModelIndex sub = nodeNamed(QStringLiteral("sub"));
    QVERIFY(expandNode(sub));
    QCOMPARE(captionsBelow(sub), (QStringList{"deeper", "d.txt"}));
    const QModelIndex deeper = nodeNamed(QStringLiteral("deeper"));
    QVERIFY(expandNode(deeper));
    QCOMPARE(captionsBelow(deeper), QStringList{"f.rtf"});
    // The browsed entries inherit the mask and the action.
    QCOMPARE(m_catalog->model()->shellLinkOf(nodeNamed(QStringLiteral("f.rtf"))).mask, QStringLiteral("*.txt;*.rtf"));
}

void TestFrmCatalog::entriesAreSortedAsAFileManagerSortsThem()
{
    for (const char *name : {"file10.txt", "file2.txt", "File1.txt", "zeta.txt", ".hidden"})
        writeFile(m_files + QLatin1Char('/') + QLatin1String(name), "x");
    for (const char *name : {"Beta", "alpha", "folder 10", "folder 9"}) {
        QDir().mkpath(m_files + QLatin1Char('/') + QLatin1String(name));
    }
    writeFile(m_folder + QStringLiteral("Work.xml"), "<link name=\"All\" src=\"" + m_files.toUtf8() + "\" />\r\n");
    QVERIFY(openCatalog());
    const QModelIndex all = nodeNamed(QStringLiteral("All"));
    QVERIFY(expandNode(all));
    QCOMPARE(captionsBelow(all), (QStringList{"alpha", "Beta", "folder 9", "folder 10", "File1.txt", "file2.txt",
                                              "file10.txt", "zeta.txt"}));
    // Pictures of the icon theme: a folder's, and a text file's by its type.
    const QIcon folderIcon = nodeNamed(QStringLiteral("alpha")).data(Qt::DecorationRole).value<QIcon>();
    const QIcon textIcon = nodeNamed(QStringLiteral("zeta.txt")).data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(!folderIcon.isNull());
    QVERIFY(!textIcon.isNull());
    QCOMPARE(folderIcon.name(), QStringLiteral("folder"));
    QCOMPARE(textIcon.name(), QStringLiteral("text-plain"));
    // The expanded link shows the open folder.
    QCOMPARE(all.data(Qt::DecorationRole).value<QIcon>().name(), QStringLiteral("folder-open"));
}

void TestFrmCatalog::collapsingForgetsTheEntries()
{
    writeFile(m_files + QStringLiteral("/one.txt"), "x");
    writeFile(m_folder + QStringLiteral("Work.xml"), "<link name=\"All\" src=\"" + m_files.toUtf8() + "\" />\r\n");
    QVERIFY(openCatalog());
    const QModelIndex all = nodeNamed(QStringLiteral("All"));
    QVERIFY(expandNode(all));
    QCOMPARE(captionsBelow(all), QStringList{"one.txt"});
    QTest::keyClick(m_catalog->tree(), Qt::Key_Left);
    QVERIFY(!m_catalog->tree()->isExpanded(all));
    QCOMPARE(captionsBelow(all), QStringList{QString()}); // the marker again
    writeFile(m_files + QStringLiteral("/two.txt"), "x");
    QVERIFY(expandNode(all));
    QCOMPARE(captionsBelow(all), (QStringList{"one.txt", "two.txt"}));
}

void TestFrmCatalog::aLargeFolderComesInWhileTheWindowAnswers()
{
    const int count = 100000;
    const QString big = m_files + QStringLiteral("/big");
    QDir().mkpath(big);
    for (int i = 0; i < count; ++i) {
        QFile f(big + QStringLiteral("/f%1.txt").arg(i));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    writeFile(m_folder + QStringLiteral("Work.xml"), "<link name=\"Big\" src=\"" + big.toUtf8() + "\" />\r\n");
    QVERIFY(openCatalog());
    const QModelIndex node = nodeNamed(QStringLiteral("Big"));
    TCatalogTreeModel *model = m_catalog->model();
    // A timer of the user-interface thread, counted only while the folder
    // is being read or handed in.
    int ticksWhileReading = 0;
    QTimer tick;
    tick.setInterval(5);
    connect(&tick, &QTimer::timeout, this, [&] {
        if (model->isReading(node))
            ++ticksWhileReading;
    });
    tick.start();
    clickNode(node);
    QTest::keyClick(m_catalog->tree(), Qt::Key_Right);
    QVERIFY(model->isReading(node));
    QVERIFY(QTest::qWaitFor([&] { return !model->isReading(node); }, 120000));
    tick.stop();
    QCOMPARE(model->rowCount(node), count);
    QVERIFY2(ticksWhileReading >= 3, qPrintable(QString::number(ticksWhileReading)));
    // Natural order over the whole folder.
    QCOMPARE(model->index(0, 0, node).data().toString(), QStringLiteral("f0.txt"));
    QCOMPARE(model->index(1, 0, node).data().toString(), QStringLiteral("f1.txt"));
    QCOMPARE(model->index(2, 0, node).data().toString(), QStringLiteral("f2.txt"));
    QCOMPARE(model->index(10, 0, node).data().toString(), QStringLiteral("f10.txt"));
    QCOMPARE(model->index(count - 1, 0, node).data().toString(), QStringLiteral("f99999.txt"));
    // The end of the list is reached with the keyboard.
    QTest::keyClick(m_catalog->tree(), Qt::Key_End);
    QCOMPARE(m_catalog->tree()->currentIndex().data().toString(), QStringLiteral("f99999.txt"));
    QDir(big).removeRecursively();
}

void TestFrmCatalog::newAndDeleteCatalogThroughTheButtons()
{
    writeFile(m_folder + QStringLiteral("Work.xml"), "<folder name=\"Kept\" />\r\n");
    QVERIFY(openCatalog());
    // A folder added to Work is written back when the new catalog is chosen.
    QTest::mouseClick(m_catalog->tree()->viewport(), Qt::LeftButton, {}, QPoint(5, m_catalog->tree()->viewport()->height() - 5));
    {
        ModalScript script({typeCatalogName(QStringLiteral("Travel"))});
        QTest::mouseClick(m_catalog->findChild<QToolButton *>(QStringLiteral("btnNewCatalog")), Qt::LeftButton);
        QVERIFY(script.finish());
    }
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Travel.xml")), QByteArray());
    QCOMPARE(m_catalog->catalogList()->currentText(), QStringLiteral("Travel"));
    QCOMPARE(m_catalog->model()->rowCount(), 0);
    // The same name again: a new file beside it, Work's bytes untouched.
    {
        ModalScript script({typeCatalogName(QStringLiteral("Work"))});
        QTest::mouseClick(m_catalog->findChild<QToolButton *>(QStringLiteral("btnNewCatalog")), Qt::LeftButton);
        QVERIFY(script.finish());
    }
    QCOMPARE(m_catalog->catalogList()->currentText(), QStringLiteral("Work[1]"));
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work.xml")), QByteArray("<folder name=\"Kept\" />\r\n"));
    QString question;
    {
        ModalScript script({answerMessage(&question, QMessageBox::Yes)});
        QTest::mouseClick(m_catalog->findChild<QToolButton *>(QStringLiteral("btnDeleteCatalog")), Qt::LeftButton);
        QVERIFY(script.finish());
    }
    QCOMPARE(question, QStringLiteral("Are you sure you want to remove the catalog \"Work[1]\"?"));
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("Work[1].xml")));
    QCOMPARE(m_catalog->catalogList()->count(), 2);
    QCOMPARE(m_catalog->catalogList()->currentIndex(), 1);
    // An empty name does nothing.
    {
        ModalScript script({typeCatalogName(QString())});
        QTest::mouseClick(m_catalog->findChild<QToolButton *>(QStringLiteral("btnNewCatalog")), Qt::LeftButton);
        QVERIFY(script.finish());
    }
    QCOMPARE(m_catalog->catalogList()->count(), 2);
}

void TestFrmCatalog::noCatalogsLeavesOnlyTheNewCatalogButton()
{
    QVERIFY(openCatalog());
    QCOMPARE(m_catalog->catalogList()->count(), 0);
    QVERIFY(!m_catalog->tree()->isEnabled());
    QVERIFY(!m_catalog->catalogList()->isEnabled());
    QVERIFY(!m_catalog->findChild<QToolButton *>(QStringLiteral("btnNew"))->isEnabled());
    QVERIFY(!m_catalog->findChild<QToolButton *>(QStringLiteral("btnDeleteCatalog"))->isEnabled());
    QVERIFY(m_catalog->findChild<QToolButton *>(QStringLiteral("btnNewCatalog"))->isEnabled());
    ModalScript script({typeCatalogName(QStringLiteral("First"))});
    QTest::mouseClick(m_catalog->findChild<QToolButton *>(QStringLiteral("btnNewCatalog")), Qt::LeftButton);
    QVERIFY(script.finish());
    QVERIFY(m_catalog->tree()->isEnabled());
    QVERIFY(m_catalog->findChild<QToolButton *>(QStringLiteral("btnNew"))->isEnabled());
}

void TestFrmCatalog::aNewFolderIsNamedInPlaceAndSaved()
{
    writeFile(m_folder + QStringLiteral("Work.xml"), "<folder name=\"Outer\" />\r\n");
    QVERIFY(openCatalog());
    QMenu *menu = contextMenuAt(nodeNamed(QStringLiteral("Outer")));
    QVERIFY(menu);
    QMenu *newMenu = clickMenuEntry(menu, QStringLiteral("New"));
    QVERIFY(newMenu);
    clickMenuEntry(newMenu, QStringLiteral("Folder"));
    QLineEdit *editor = nullptr;
    QTRY_VERIFY((editor = m_catalog->tree()->viewport()->findChild<QLineEdit *>()) && editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("Untitled"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Inner & <more>"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(nodeNamed(QStringLiteral("Inner & <more>")).isValid());
    closeCatalog();
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work.xml")),
             QByteArray("<folder name=\"Outer\">\r\n  <folder name=\"Inner &amp; &lt;more&gt;\" />\r\n</folder>\r\n"));
}

void TestFrmCatalog::deleteKeyAsksAndRemoves()
{
    writeFile(m_folder + QStringLiteral("Work.xml"),
              "<folder name=\"Outer\">\r\n  <link name=\"L\" src=\"/tmp\" />\r\n</folder>\r\n<link name=\"Top\" src=\"/tmp\" />\r\n");
    QVERIFY(openCatalog());
    m_catalog->tree()->expandAll();
    QString question;
    {
        ModalScript script({answerMessage(&question, QMessageBox::No)});
        clickNode(nodeNamed(QStringLiteral("Outer")));
        QTest::keyClick(m_catalog->tree(), Qt::Key_Delete);
        QVERIFY(script.finish());
    }
    QCOMPARE(question, QStringLiteral("Are you sure you want to remove the folder \"Outer\" and all links in this folder?"));
    QVERIFY(nodeNamed(QStringLiteral("Outer")).isValid());
    {
        ModalScript script({answerMessage(&question, QMessageBox::Yes)});
        clickNode(nodeNamed(QStringLiteral("Top")));
        QTest::keyClick(m_catalog->tree(), Qt::Key_Delete);
        QVERIFY(script.finish());
    }
    QCOMPARE(question, QStringLiteral("Are you sure you want to remove the link \"Top\"?"));
    QVERIFY(!nodeNamed(QStringLiteral("Top")).isValid());
    closeCatalog();
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work.xml")),
             QByteArray("<folder name=\"Outer\">\r\n  <link name=\"L\" src=\"/tmp\" />\r\n</folder>\r\n"));
}

void TestFrmCatalog::draggingInsideTheTree()
{
    writeFile(m_files + QStringLiteral("/notes.txt"), "x");
    writeFile(m_folder + QStringLiteral("Work.xml"),
              "<folder name=\"Outer\">\r\n"
              "  <folder name=\"Inner\" />\r\n"
              "</folder>\r\n"
              "<link name=\"Files\" src=\"" + m_files.toUtf8() + "\" mask=\"*.txt\" action=\"open\" />\r\n");
    QVERIFY(openCatalog());
    m_catalog->tree()->expandAll();
    QVERIFY(expandNode(nodeNamed(QStringLiteral("Files"))));
    TCatalogTree *tree = m_catalog->tree();
    TCatalogTreeModel *model = m_catalog->model();
    auto dropOnto = [&](const QString &dragged, const QString &target) {
        std::unique_ptr<QMimeData> data(model->mimeData({nodeNamed(dragged)}));
        const QPoint at = tree->visualRect(nodeNamed(target)).center();
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &move);
        const bool accepted = move.isAccepted();
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &drop);
        return accepted;
    };
    QVERIFY(!dropOnto(QStringLiteral("Outer"), QStringLiteral("Inner")));
    QVERIFY(!dropOnto(QStringLiteral("Files"), QStringLiteral("notes.txt"))); // onto a browsed entry
    // A browsed file onto a catalog folder: a stored link, selected.
    QVERIFY(dropOnto(QStringLiteral("notes.txt"), QStringLiteral("Inner")));
    QCOMPARE(tree->currentIndex().parent(), nodeNamed(QStringLiteral("Inner")));
    QCOMPARE(model->kindOf(tree->currentIndex()), CatalogNodeKind::Link);
    // A catalog folder onto a link: just before it.
    QVERIFY(dropOnto(QStringLiteral("Inner"), QStringLiteral("Files")));
    closeCatalog();
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work.xml")),
             QByteArray("<folder name=\"Outer\" />\r\n"
                        "<folder name=\"Inner\">\r\n"
                        "  <link name=\"notes.txt\" src=\"" + m_files.toUtf8() + "/notes.txt\" mask=\"*.txt\" action=\"open\" />\r\n"
                        "</folder>\r\n"
                        "<link name=\"Files\" src=\"" + m_files.toUtf8() + "\" mask=\"*.txt\" action=\"open\" />\r\n"));
}

void TestFrmCatalog::escapeClosesTheWindow()
{
    writeFile(m_folder + QStringLiteral("Work.xml"), "<folder name=\"F\" />\r\n");
    QVERIFY(openCatalog());
    clickNode(nodeNamed(QStringLiteral("F")));
    QTest::keyClick(m_catalog->tree(), Qt::Key_Escape);
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Catalog));
}

void TestFrmCatalog::aDamagedCatalogIsLeftByteForByte()
{
    const QByteArray damaged = "<folder name=\"Kept\">\r\n  <link name=\"A\" src=\"/tmp\" />\r\n  <lin";
    writeFile(m_folder + QStringLiteral("Work.xml"), damaged);
    QString message;
    ModalScript script({answerMessage(&message, QMessageBox::Ok)});
    QVERIFY(openCatalog());
    QVERIFY(script.finish());
    QVERIFY2(message.startsWith(m_folder + QStringLiteral("Work.xml\r\n")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("will not be saved")));
    QVERIFY(nodeNamed(QStringLiteral("Kept")).isValid());
    closeCatalog();
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work.xml")), damaged);
}

void TestFrmCatalog::inASidePanel()
{
    writeFile(m_files + QStringLiteral("/one.txt"), "x");
    writeFile(m_folder + QStringLiteral("Work.xml"), "<link name=\"All\" src=\"" + m_files.toUtf8() + "\" />\r\n");
    QVERIFY(openCatalog());
    TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::Catalog);
    QVERIFY(frame->isWindow());
    // Its own Dock button puts it into the left side panel.
    auto *dock = m_catalog->findChild<QToolButton *>(QStringLiteral("btnDock"));
    QVERIFY(dock->isEnabled());
    QTest::mouseClick(dock, Qt::LeftButton);
    TSidePanel *left = m_form->sidePanels()->LeftPanel();
    QTRY_COMPARE(left->count(), 1);
    QVERIFY(!frame->isWindow());
    QCOMPARE(frame->window(), m_form.get());
    QTRY_VERIFY(m_catalog->tree()->isVisible());
    const QModelIndex all = nodeNamed(QStringLiteral("All"));
    QVERIFY(expandNode(all));
    QCOMPARE(captionsBelow(all), QStringList{"one.txt"});
}

QTEST_MAIN(TestFrmCatalog)
#include "tst_frmcatalog.moc"
