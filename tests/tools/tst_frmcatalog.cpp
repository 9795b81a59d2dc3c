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
#include "app/DocumentFiles.h"
#include "commands/ActionList.h"
#include "documents/DocumentFormat.h"
#include "editor/RichEditPro.h"
#include "settings/SettingsStore.h"
#include "tools/CatalogTree.h"
#include "tools/FrmCatalog.h"
#include "tools/FrmEditLink.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QComboBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

namespace {

// Step for the "New Catalog" input box: checks its title and prompt, types the name into its line
// edit and presses Return. With an empty name, only Return is pressed.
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

// Step for a message box: stores its text through seen before clicking the given button, so the
// caller can check the wording after the box is gone. seen must outlive the script.
ModalScript::Step answerMessage(QString *seen, QMessageBox::StandardButton button)
{
    return [seen, button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        *seen = box->text();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
}

// Step for the link dialog: empties the name and then the location, checking after each that OK is
// disabled, and types the new values. It then chooses file or folder, sets the mask and action
// when asked, and clicks OK.
ModalScript::Step fillLinkDialog(const QString &title, const QString &name, const QString &location, bool folder,
                                 const QString &mask, int actionKey)
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmEditLink *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), title);
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOK"));
        QLineEdit *nameEdit = dialog->nameEdit();
        QLineEdit *locationEdit = dialog->locationEdit();
        nameEdit->setFocus();
        // Ctrl+A followed by Delete empties the field whatever the dialog filled in, so the
        // disabled-OK checks hold for both Add Link and Edit Link.
        QTest::keyClick(nameEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(nameEdit, Qt::Key_Delete);
        QVERIFY(!ok->isEnabled()); // no name
        QTest::keyClicks(nameEdit, name);
        locationEdit->setFocus();
        QTest::keyClick(locationEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(locationEdit, Qt::Key_Delete);
        QVERIFY(!ok->isEnabled()); // no location
        QTest::keyClicks(locationEdit, location);
        QVERIFY(ok->isEnabled());
        auto *kind = dialog->findChild<QRadioButton *>(folder ? QStringLiteral("radFolder") : QStringLiteral("radFile"));
        QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(5, kind->height() / 2));
        auto *maskBox = dialog->findChild<QComboBox *>(QStringLiteral("cmbMask"));
        // The mask box is enabled only for a folder link, so this also checks that the radio click
        // took effect.
        QCOMPARE(maskBox->isEnabled(), folder);
        // An empty mask leaves whatever the box holds. Otherwise Ctrl+A selects the current text
        // so the typed mask replaces it.
        if (folder && !mask.isEmpty()) {
            maskBox->setFocus();
            QTest::keyClick(maskBox->lineEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(maskBox->lineEdit(), mask);
        }
        // An actionKey of 0 leaves the dialog's own choice. Any other key moves the combo box
        // selection; in theLinkDialogStoresWhatWasTyped, for example, Key_Up lands on "open".
        if (actionKey) {
            auto *action = dialog->findChild<QComboBox *>(QStringLiteral("cmbAction"));
            action->setFocus();
            QTest::keyClick(action, Qt::Key(actionKey));
        }
        QTest::mouseClick(ok, Qt::LeftButton);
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

// Each test starts from an empty catalogs folder and an empty files folder, writes its own
// Work.xml and opens the catalog window through the Tools menu. cleanup closes and destroys the
// main form, so the next test begins with a new one.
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
    void theLinkDialogStoresWhatWasTyped_data();
    void theLinkDialogStoresWhatWasTyped();
    void editLinkWritesTheLinkAgain();
    void doubleClickFollowsTheDefaultAction_data();
    void doubleClickFollowsTheDefaultAction();
    void droppingAFileEntryOntoADocumentOpensIt();
    void linksToAFolderAFileAndAnOpenDocument();

private:
    TfrmCatalog *openCatalog();
    QModelIndex nodeNamed(const QString &name, const QModelIndex &parent = {});
    void clickNode(const QModelIndex &index, Qt::MouseButton button = Qt::LeftButton);
    void doubleClickNode(const QModelIndex &index);
    QMenu *contextMenuAt(const QModelIndex &index);
    bool expandNode(const QModelIndex &index);
    QStringList captionsBelow(const QModelIndex &index);
    void closeCatalog();

    // Holds the temporary user folders, the xdg-open script's folder, opened.txt and the files
    // folder, and lives for the whole run.
    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    // Set by openCatalog and cleared by closeCatalog and cleanup.
    TfrmCatalog *m_catalog = nullptr;
    QString m_folder; // the catalogs folder
    QString m_files;  // files the links point at
    QString m_opened; // what the desktop's opener was given, one line a call
};

// Runs once, so the folders, the icon search path and the xdg-open script stay in place for every
// test.
void TestFrmCatalog::initTestCase()
{
    useTemporaryUserFolders(m_dir);
    // Where a desktop session finds its icon themes; the offscreen platform
    // names none.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    // The desktop's opener (xdg-open, which QDesktopServices runs) replaced
    // by one that writes down what it was given.
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    m_opened = m_dir.filePath(QStringLiteral("opened.txt"));
    // The script appends its first argument and a newline to opened.txt; with its folder first on
    // PATH, it is the xdg-open that gets run.
    writeFile(bin + QStringLiteral("/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + m_opened.toUtf8() + "\"\n");
    QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
}

// Settings are written and synced before TMainForm is built, so the new form starts with them. The
// default catalog is given in lower case, and theDefaultCatalogOpensAndIsRemembered expects it to
// match Work.xml anyway.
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
    // File names are appended to CatalogsFolder with no separator, so it ends in one.
    m_folder = m_form->settings().CatalogsFolder;
    // Both folders are emptied here because m_dir outlives every test. Otherwise catalogs and
    // files from one test would show in the next, and noCatalogsLeavesOnlyTheNewCatalogButton
    // needs an empty catalogs folder.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
    m_files = m_dir.filePath(QStringLiteral("files"));
    QDir(m_files).removeRecursively();
    QDir().mkpath(m_files);
    m_form->resize(1000, 700);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

// Documents are marked unchanged so closing the form has nothing to ask about. The form is then
// destroyed and the catalog pointer cleared, since the window it pointed into is gone.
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

// Opens the window through Tools › Catalogs and finds the TfrmCatalog inside the catalog's tool
// window. Returns nullptr if the menu entry could not be clicked or no tool window exists. The
// result of the exposure wait is ignored, so a window that never shows does not by itself fail
// here.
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

// Clicks the window's Close button and waits until the side panels no longer have a catalog tool
// window. Tests read Work.xml back only after this point.
void TestFrmCatalog::closeCatalog()
{
    QTest::mouseClick(m_catalog->findChild<QToolButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Catalog));
    m_catalog = nullptr;
}

QModelIndex TestFrmCatalog::nodeNamed(const QString &name, const QModelIndex &parent)
{
    return ::nodeNamed(m_catalog->model(), name, parent);
}

// scrollTo comes first so that the node's visualRect lies inside the viewport when the click lands
// at its centre.
void TestFrmCatalog::clickNode(const QModelIndex &index, Qt::MouseButton button)
{
    TCatalogTree *tree = m_catalog->tree();
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), button, {}, tree->visualRect(index).center());
}

// A double click as the window system delivers it: press and release, then
// the second press as a double click, then its release.
void TestFrmCatalog::doubleClickNode(const QModelIndex &index)
{
    QWidget *viewport = m_catalog->tree()->viewport();
    m_catalog->tree()->scrollTo(index);
    const QPoint at = m_catalog->tree()->visualRect(index).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    // The double-click event is built and sent by hand so that it falls between the first release
    // and the second release.
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &twice);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

QMenu *TestFrmCatalog::contextMenuAt(const QModelIndex &index)
{
    return ::contextMenuAt(m_catalog->tree(), m_catalog->popup(), index);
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

// Reads column 0 of each child in row order; the marker under an unread folder appears as an empty
// string.
QStringList TestFrmCatalog::captionsBelow(const QModelIndex &index)
{
    QStringList captions;
    TCatalogTreeModel *model = m_catalog->model();
    for (int r = 0; r < model->rowCount(index); ++r)
        captions << model->index(r, 0, index).data().toString();
    return captions;
}

// Both catalogs exist, and the setting "work" opens Work.xml despite the difference in case. No
// node is selected at first. After the keys pick Home and the window and form close, the settings
// file holds "Home".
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
    // Down or Up is chosen from Work's position, so the key always moves to the other of the two
    // entries.
    QTest::keyClick(m_catalog->catalogList(), m_catalog->catalogList()->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(m_catalog->catalogList()->currentText(), QStringLiteral("Home"));
    QVERIFY(nodeNamed(QStringLiteral("H")).isValid());
    closeCatalog();
    m_form->close();
    // The settings file under the temporary config folder, read after the form has closed.
    QCOMPARE(iniValue(fileBytes(m_dir.filePath(QStringLiteral("config/Velloran/Quillora.ini"))),
                      QStringLiteral("Options"), QStringLiteral("DefaultCatalog")),
             QStringLiteral("Home"));
}

void TestFrmCatalog::theContextMenuFollowsTheNode_data()
{
    QTest::addColumn<QString>("node"); // empty: below every node
    QTest::addColumn<QStringList>("visible");
    // The entries that every catalog-level menu starts with; browsed rows show none of them.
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
    // Expanding "Folder link" reads m_files, so inside.txt and sub exist as browsed nodes.
    QVERIFY(expandNode(nodeNamed(QStringLiteral("Folder link"))));
    // Current index and selection are cleared so the "nothing" row starts with no node chosen. The
    // check after the menu opens then shows that the right click itself makes the clicked node
    // current, or none when below the nodes.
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

// Clicking a link to a path that is gone brings up a warning: the path, then "\r\nFile or path not
// found!". Its menu then hides the run entries but still offers Edit Link, and a double click runs
// nothing.
void TestFrmCatalog::aMissingPathWarnsAndOffersNothingToRun()
{
    const QString missing = m_files + QStringLiteral("/gone.txt");
    writeFile(m_folder + QStringLiteral("Work.xml"), "<link name=\"Gone\" src=\"" + missing.toUtf8() + "\" />\r\n");
    QVERIFY(openCatalog());
    QString warning;
    {
        // The script is set up before the click, which is what brings up the warning.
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
    doubleClickNode(nodeNamed(QStringLiteral("Gone")));
}

// The mask "*.txt;*.rtf" filters files at every level and ignores case, so b.RTF is kept while
// c.png, e.doc and g.bin are not. Folders are always listed, before the files, even one with
// nothing inside.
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
    // The marker's caption is an empty string, the same value captionsBelow reports for an unread
    // folder.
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

// Folders come before files, and each group is in natural order without regard to case: "folder 9"
// before "folder 10", and "File1.txt" before "file2.txt" before "file10.txt". ".hidden" is not
// listed.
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

// Collapsing with Left drops the read entries and puts the marker back, so the next expansion
// reads the folder again and shows two.txt, written in between.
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

// 100000 empty files give a folder that takes a while to read. A 5 ms timer on the interface
// thread counts ticks only while the model reports the folder as reading, and at least three ticks
// show that the event loop kept running during the read.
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
    // Reading has already begun by the time the key press returns, so the tick count covers the
    // read from its start.
    QVERIFY(model->isReading(node));
    // Allows up to two minutes for all 100000 rows.
    QVERIFY(QTest::qWaitFor([&] { return !model->isReading(node); }, 120000));
    tick.stop();
    QCOMPARE(model->rowCount(node), count);
    QVERIFY2(ticksWhileReading >= 3, qPrintable(QString::number(ticksWhileReading)));
    // Natural order over the whole folder.
    QCOMPARE(model->index(0, 0, node).data().toString(), QStringLiteral("f0.txt"));
    QCOMPARE(model->index(1, 0, node).data().toString(), QStringLiteral("f1.txt"));
    QCOMPARE(model->index(2, 0, node).data().toString(), QStringLiteral("f2.txt"));
    // Natural order puts "f10.txt" at row 10, after f0 to f9, rather than right after "f1.txt" as
    // a plain text sort would.
    QCOMPARE(model->index(10, 0, node).data().toString(), QStringLiteral("f10.txt"));
    QCOMPARE(model->index(count - 1, 0, node).data().toString(), QStringLiteral("f99999.txt"));
    // The end of the list is reached with the keyboard.
    QTest::keyClick(m_catalog->tree(), Qt::Key_End);
    QCOMPARE(m_catalog->tree()->currentIndex().data().toString(), QStringLiteral("f99999.txt"));
    // Removes the large folder at once rather than leaving it for the next init.
    QDir(big).removeRecursively();
}

// A new catalog gets an empty file and becomes current, and a name already taken gets a suffix
// without touching the existing file. Delete Catalog asks with the name in quotes and removes the
// file, and an empty name adds nothing.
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
    // "Work" is taken, so the new catalog is named Work[1] and stored as Work[1].xml, which the
    // deletion below removes.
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

// With an empty catalogs folder, only the New Catalog button works; once a catalog exists, the
// tree and the New button become enabled.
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

// New › Folder on "Outer" starts an in-place editor holding "Untitled", and Ctrl+A makes the typed
// name replace it. The saved name escapes &, < and > as &amp;, &lt; and &gt;. Outer, self-closing
// before, becomes an open and close pair with its child indented by two spaces, every line ending
// in CRLF.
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

// Delete asks before removing anything. For a folder the question mentions its links, and No keeps
// it. Yes on "Top" removes that link, and the file written on close no longer has it.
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

// dropOnto sends drag enter, drag move and drop at the target's centre, carrying the model's own
// mime data for the dragged node, and reports whether the move was accepted. The drop is sent even
// after a refusal, so a refused drop must change nothing.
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
    // A folder cannot go inside its own child, and nothing can be dropped onto a browsed entry.
    QVERIFY(!dropOnto(QStringLiteral("Outer"), QStringLiteral("Inner")));
    QVERIFY(!dropOnto(QStringLiteral("Files"), QStringLiteral("notes.txt"))); // onto a browsed entry
    // A browsed file onto a catalog folder: a stored link, selected.
    QVERIFY(dropOnto(QStringLiteral("notes.txt"), QStringLiteral("Inner")));
    // The new link is stored under Inner and made current. As the saved file shows, it takes the
    // mask and action of the link it was browsed from.
    QCOMPARE(tree->currentIndex().parent(), nodeNamed(QStringLiteral("Inner")));
    QCOMPARE(model->kindOf(tree->currentIndex()), CatalogNodeKind::Link);
    // A catalog folder onto a link: just before it.
    QVERIFY(dropOnto(QStringLiteral("Inner"), QStringLiteral("Files")));
    // Inner, dropped onto Files, leaves Outer, which is written self-closing again, and is saved
    // just before Files with its new link inside.
    closeCatalog();
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work.xml")),
             QByteArray("<folder name=\"Outer\" />\r\n"
                        "<folder name=\"Inner\">\r\n"
                        "  <link name=\"notes.txt\" src=\"" + m_files.toUtf8() + "/notes.txt\" mask=\"*.txt\" action=\"open\" />\r\n"
                        "</folder>\r\n"
                        "<link name=\"Files\" src=\"" + m_files.toUtf8() + "\" mask=\"*.txt\" action=\"open\" />\r\n"));
}

// Escape in the tree closes the window, and the catalog tool window goes away.
void TestFrmCatalog::escapeClosesTheWindow()
{
    writeFile(m_folder + QStringLiteral("Work.xml"), "<folder name=\"F\" />\r\n");
    QVERIFY(openCatalog());
    clickNode(nodeNamed(QStringLiteral("F")));
    QTest::keyClick(m_catalog->tree(), Qt::Key_Escape);
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Catalog));
}

// A catalog that stops mid-tag is reported when the window opens, with the path and a note that it
// will not be saved. The part read before the damage is shown, and closing leaves the file's bytes
// as they were. The script is set up before openCatalog because the message comes while the window
// opens.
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

// The catalog starts as a window of its own. Its Dock button moves it into the main form's left
// side panel, where the tree still expands folders.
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

// Each row gives the link kind, the mask typed, the key pressed in the action list and the
// attributes expected after name and src. A mask of "*.*" is not written, and a file link never
// has one. Key_Up selects "open", while no key leaves the dialog's choice, which is saved as
// "execute".
void TestFrmCatalog::theLinkDialogStoresWhatWasTyped_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("actionKey"); // a key pressed in the action list, 0 for none
    QTest::addColumn<QByteArray>("attributes"); // after name and src
    QTest::newRow("folder, two masks, open") << true << "*.txt;*.rtf" << int(Qt::Key_Up)
                                             << QByteArray(" mask=\"*.txt;*.rtf\" action=\"open\"");
    QTest::newRow("folder, every file, execute") << true << "*.*" << 0 << QByteArray(" action=\"execute\"");
    QTest::newRow("file: no mask") << false << "" << int(Qt::Key_Up) << QByteArray(" action=\"open\"");
}

void TestFrmCatalog::theLinkDialogStoresWhatWasTyped()
{
    QFETCH(bool, folder);
    QFETCH(QString, mask);
    QFETCH(int, actionKey);
    QFETCH(QByteArray, attributes);
    writeFile(m_files + QStringLiteral("/a.txt"), "a");
    writeFile(m_folder + QStringLiteral("Work.xml"), "<folder name=\"Group\" />\r\n");
    QVERIFY(openCatalog());
    // A folder row links to m_files itself, a file row to a.txt inside it.
    const QString location = folder ? m_files : m_files + QStringLiteral("/a.txt");
    QMenu *menu = contextMenuAt(nodeNamed(QStringLiteral("Group")));
    QVERIFY(menu);
    QMenu *newMenu = clickMenuEntry(menu, QStringLiteral("New"));
    QVERIFY(newMenu);
    QMenu *linkMenu = clickMenuEntry(newMenu, QStringLiteral("Link"));
    QVERIFY(linkMenu);
    // The new link's name contains "&", which the saved file holds as "&amp;".
    ModalScript script({fillLinkDialog(QStringLiteral("Add Link"), QStringLiteral("Sources & more"), location, folder,
                                       mask, actionKey)});
    clickMenuEntry(linkMenu, QStringLiteral("Advanced..."));
    QVERIFY(script.finish());
    const QModelIndex added = nodeNamed(QStringLiteral("Sources & more"));
    QVERIFY(added.isValid());
    // The added link becomes current and sits under Group, the node whose menu was used.
    QCOMPARE(m_catalog->tree()->currentIndex(), added);
    QCOMPARE(added.parent(), nodeNamed(QStringLiteral("Group")));
    closeCatalog();
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work.xml")),
             QByteArray("<folder name=\"Group\">\r\n  <link name=\"Sources &amp; more\" src=\"") + location.toUtf8() + "\""
                 + attributes + " />\r\n</folder>\r\n");
}

// The dialog opens filled from the link: name "Old", Folder chosen, mask "*.etf" and the action at
// index 0, which is "open". Saving it as a file link writes name, src and action in that order,
// drops the mask and the unknown "extra" attribute, and leaves the node with no children.
void TestFrmCatalog::editLinkWritesTheLinkAgain()
{
    writeFile(m_files + QStringLiteral("/a.txt"), "a");
    writeFile(m_folder + QStringLiteral("Work.xml"),
              "<link action=\"open\" src=\"" + m_files.toUtf8() + "\" mask=\"*.etf\" name=\"Old\" extra=\"x\" />\r\n");
    QVERIFY(openCatalog());
    QMenu *menu = contextMenuAt(nodeNamed(QStringLiteral("Old")));
    QVERIFY(menu);
    // The dialog starts with what the link holds (a folder, its mask, its
    // action); then the user makes it a link to a file.
    const ModalScript::Step fillIn = fillLinkDialog(QStringLiteral("Edit Link"), QStringLiteral("New"),
                                                    m_files + QStringLiteral("/a.txt"), false, QString(), 0);
    // Wraps fillIn so that the prefilled values are checked before fillLinkDialog clears and
    // retypes them.
    ModalScript fill({[fillIn](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmEditLink *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->nameEdit()->text(), QStringLiteral("Old"));
        QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("radFolder"))->isChecked());
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("cmbMask"))->currentText(), QStringLiteral("*.etf"));
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("cmbAction"))->currentIndex(), 0);
        fillIn(modal);
    }});
    clickMenuEntry(menu, QStringLiteral("Edit Link..."));
    QVERIFY(fill.finish());
    QVERIFY(nodeNamed(QStringLiteral("New")).isValid());
    // A file now: nothing to expand.
    QCOMPARE(m_catalog->model()->rowCount(nodeNamed(QStringLiteral("New"))), 0);
    closeCatalog();
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work.xml")),
             QByteArray("<link name=\"New\" src=\"") + m_files.toUtf8() + "/a.txt\" action=\"open\" />\r\n");
}

// Each row gives the link's action attribute (empty for none), whether Return on the selected node
// is used instead of a double click, and whether the file should become the active document rather
// than go to xdg-open. Only "open" takes the file into the main form; "execute" and no action pass
// its URL to the script.
void TestFrmCatalog::doubleClickFollowsTheDefaultAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("opensInQuillora");
    QTest::newRow("open") << "open" << false << true;
    QTest::newRow("open, Enter") << "open" << true << true;
    QTest::newRow("execute") << "execute" << false << false;
    QTest::newRow("none") << "" << false << false;
    QTest::newRow("none, Enter") << "" << true << false;
}

void TestFrmCatalog::doubleClickFollowsTheDefaultAction()
{
    QFETCH(QString, action);
    QFETCH(bool, byEnter);
    QFETCH(bool, opensInQuillora);
    const QString file = m_files + QStringLiteral("/letter.txt");
    writeFile(file, "Dear Ann");
    // init does not clear opened.txt, so each row removes it in order to see only its own call.
    QFile::remove(m_opened);
    QByteArray xml = "<link name=\"Letter\" src=\"" + file.toUtf8() + "\"";
    // No attribute at all is written when the action is empty.
    if (!action.isEmpty())
        xml += " action=\"" + action.toUtf8() + "\"";
    writeFile(m_folder + QStringLiteral("Work.xml"), xml + " />\r\n");
    QVERIFY(openCatalog());
    const QModelIndex letter = nodeNamed(QStringLiteral("Letter"));
    if (byEnter) {
        clickNode(letter);
        QTest::keyClick(m_catalog->tree(), Qt::Key_Return);
    } else {
        doubleClickNode(letter);
    }
    TDocumentSet *docs = m_form->documents();
    if (opensInQuillora) {
        QTRY_COMPARE(docs->ActiveDocument()->Path(), file);
        QCOMPARE(docs->ActiveDocument()->Editor->text(), QStringLiteral("Dear Ann"));
        // Opening the file in the main form must not also run the script.
        QVERIFY(!QFile::exists(m_opened));
    } else {
        // Handed to the desktop's opener, which got the file's URL.
        QTRY_COMPARE(fileBytes(m_opened), QUrl::fromLocalFile(file).toString().toUtf8() + '\n');
        // The file went to the script and not into the main form.
        QVERIFY(docs->ActiveDocument()->Path() != file);
    }
}

// Drags catalog nodes onto the editor. A catalog folder is refused at drag move, and that drag is
// ended with a leave event. A link is accepted at enter, move and drop, and its file opens as the
// active document. With a copy action, the link stays in the catalog.
void TestFrmCatalog::droppingAFileEntryOntoADocumentOpensIt()
{
    const QString file = m_files + QStringLiteral("/dropped.txt");
    writeFile(file, "Dropped text");
    writeFile(m_folder + QStringLiteral("Work.xml"),
              "<folder name=\"Group\" />\r\n<link name=\"Dropped\" src=\"" + file.toUtf8() + "\" />\r\n");
    QVERIFY(openCatalog());
    TDocumentSet *docs = m_form->documents();
    TDockableForm *target = docs->ActiveDocument();
    QWidget *viewport = target->Editor->viewport();
    const QPoint at = viewport->rect().center();
    // A catalog folder has nothing to open: refused.
    std::unique_ptr<QMimeData> folder(m_catalog->model()->mimeData({nodeNamed(QStringLiteral("Group"))}));
    QDragEnterEvent folderEnter(at, Qt::CopyAction, folder.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &folderEnter);
    QDragMoveEvent folderMove(at, Qt::CopyAction, folder.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &folderMove);
    QVERIFY(!folderMove.isAccepted());
    // The leave event ends the refused drag, so the next drag starts afresh in the editor.
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);
    std::unique_ptr<QMimeData> link(m_catalog->model()->mimeData({nodeNamed(QStringLiteral("Dropped"))}));
    QDragEnterEvent enter(at, Qt::CopyAction, link.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, link.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, link.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QTRY_COMPARE(docs->ActiveDocument()->Path(), file);
    QCOMPARE(docs->ActiveDocument()->Editor->text(), QStringLiteral("Dropped text"));
    // The link stays in the catalog.
    QVERIFY(nodeNamed(QStringLiteral("Dropped")).isValid());
}

// Adds three links at the top level of an empty Work.xml through New › Link. To Folder... names
// its link after the folder's last part and To File... after the file name. An entry listing an
// open document links to that document's file. The links are saved in the order they were made.
void TestFrmCatalog::linksToAFolderAFileAndAnOpenDocument()
{
    const QString file = m_files + QStringLiteral("/memo.txt");
    writeFile(file, "Memo");
    const QString open = m_files + QStringLiteral("/open.txt");
    writeFile(open, "Open one");
    QDir().mkpath(m_files + QStringLiteral("/Archive"));
    writeFile(m_folder + QStringLiteral("Work.xml"), "");
    QFile::remove(m_opened);
    TDocumentSet *docs = m_form->documents();
    // open.txt is opened before the catalog so that the Link menu has an open document with a file
    // to offer.
    m_form->files()->OpenDocument(open, DocumentFormat::TXT);
    QTRY_COMPARE(docs->ActiveDocument()->Path(), open);
    QVERIFY(openCatalog());
    // Clears the current node and opens the menu below all nodes, so each new link goes to the top
    // level. Returns the Link submenu, or nullptr when any step fails.
    auto linkMenu = [this]() -> QMenu * {
        m_catalog->tree()->setCurrentIndex({});
        QMenu *menu = contextMenuAt({});
        QMenu *newMenu = menu ? clickMenuEntry(menu, QStringLiteral("New")) : nullptr;
        return newMenu ? clickMenuEntry(newMenu, QStringLiteral("Link")) : nullptr;
    };
    // To Folder...: the folder picked in the folder dialog, named by its last part.
    QMenu *links = linkMenu();
    QVERIFY(links);
    {
        ModalScript script({[this](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Directories:"));
            typeFileName(dialog, m_files + QStringLiteral("/Archive"));
        }});
        clickMenuEntry(links, QStringLiteral("To Folder..."));
        QVERIFY(script.finish());
    }
    QTRY_VERIFY(nodeNamed(QStringLiteral("Archive")).isValid());
    // To File...: the main window's open dialog; no action, so a double
    // click hands the file to the desktop while Open takes it into Quillora.
    links = linkMenu();
    QVERIFY(links);
    {
        ModalScript script({[file](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            typeFileName(dialog, file);
        }});
        clickMenuEntry(links, QStringLiteral("To File..."));
        QVERIFY(script.finish());
    }
    QTRY_VERIFY(nodeNamed(QStringLiteral("memo.txt")).isValid());
    // The new link is made current.
    QCOMPARE(m_catalog->tree()->currentIndex(), nodeNamed(QStringLiteral("memo.txt")));
    doubleClickNode(nodeNamed(QStringLiteral("memo.txt")));
    QTRY_COMPARE(fileBytes(m_opened), QUrl::fromLocalFile(file).toString().toUtf8() + '\n');
    QMenu *menu = contextMenuAt(nodeNamed(QStringLiteral("memo.txt")));
    QVERIFY(menu);
    clickMenuEntry(menu, QStringLiteral("Open"));
    QTRY_COMPARE(docs->ActiveDocument()->Path(), file);
    // The open documents that have a file, each an entry of the Link menu.
    links = linkMenu();
    QVERIFY(links);
    // The entry is named after the file, and its tooltip gives the full path; the "Untitled"
    // document has no entry.
    QAction *entry = menuEntry(links, QStringLiteral("open.txt"));
    QVERIFY(entry && entry->isVisible());
    QCOMPARE(entry->toolTip(), QStringLiteral("Create a new link to ") + open);
    QVERIFY(!menuEntry(links, QStringLiteral("Untitled")));
    clickMenuEntry(links, QStringLiteral("open.txt"));
    QTRY_VERIFY(nodeNamed(QStringLiteral("open.txt")).isValid());
    closeCatalog();
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work.xml")),
             "<link name=\"Archive\" src=\"" + m_files.toUtf8() + "/Archive\" />\r\n"
             "<link name=\"memo.txt\" src=\"" + file.toUtf8() + "\" />\r\n"
             "<link name=\"open.txt\" src=\"" + open.toUtf8() + "\" />\r\n");
}

QTEST_MAIN(TestFrmCatalog)
#include "tst_frmcatalog.moc"
