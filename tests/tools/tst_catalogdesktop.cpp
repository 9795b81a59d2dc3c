// The Catalog window's desktop parts, on a private session bus and an X
// server: Explore and Execute hand the path to the desktop's opener,
// Properties asks the file manager over the bus and, when none answers,
// shows our own properties window.
#include "app/docking/DockableForm.h"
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
#include "tools/FrmFileProperties.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QProcess>
#include <QUrl>
#include <QtTest>

// Runs against a real session bus and the xcb platform. initTestCase builds the shared temporary
// folders and the xdg-open script once, while init and cleanup build and destroy a main form, with
// the catalog open, around every test.
class TestCatalogDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void exploreAndExecuteGoToTheDesktopsOpener_data();
    void exploreAndExecuteGoToTheDesktopsOpener();
    void propertiesAskTheFileManager();
    void withoutAFileManagerOurOwnPropertiesShow();

private:
    bool runFromMenu(const QString &node, const QString &entry);

    // Root for the user folders, the script's bin folder, its opened.txt record and the files that
    // the links point at.
    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    TfrmCatalog *m_catalog = nullptr;
    QString m_files;
    QString m_opened;
};

void TestCatalogDesktop::initTestCase()
{
    // Without a session bus there is nothing to register or ask, so the whole class is skipped.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus: run under dbus-run-session, as CTest does");
    useTemporaryUserFolders(m_dir);
    // The desktop's opener replaced by one that writes down its argument.
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    m_opened = m_dir.filePath(QStringLiteral("opened.txt"));
    // Writes a shell script named xdg-open that appends its first argument and a newline to
    // opened.txt; putting its folder first on PATH makes it the one that gets found.
    writeFile(bin + QStringLiteral("/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + m_opened.toUtf8() + "\"\n");
    QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
    m_files = m_dir.filePath(QStringLiteral("files"));
    QDir().mkpath(m_files + QStringLiteral("/Reports"));
    // 1500 bytes with permissions rw-r--r--; the fallback properties window is expected to show
    // exactly these in the last test.
    writeFile(m_files + QStringLiteral("/plan.txt"), QByteArray(1500, 'x'));
    QFile::setPermissions(m_files + QStringLiteral("/plan.txt"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void TestCatalogDesktop::init()
{
    {
        TSettingsStore store;
        // Written and synced before TMainForm is built, so the new form reads it when it starts.
        store.writeBool(QStringLiteral("Windows"), QStringLiteral("Catalog"), false);
        QVERIFY(store.sync());
    }
    m_form = std::make_unique<TMainForm>();
    // CatalogsFolder is joined to "Work.xml" with no separator, so it is expected to end in one.
    const QString folder = m_form->settings().CatalogsFolder;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("Work.xml"),
              "<link name=\"Plan\" src=\"" + m_files.toUtf8() + "/plan.txt\" />\r\n"
              "<link name=\"Reports\" src=\"" + m_files.toUtf8() + "/Reports\" />\r\n");
    m_form->resize(1000, 700);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QMenu *tools = m_form->actions()->menu(QStringLiteral("ToolsMenu"));
    // Opens the catalog through Tools › Catalogs as a user would, after which its tool window
    // holds the TfrmCatalog.
    QVERIFY(clickMenuItem(m_form->menuBar(), tools, m_form->actions()->action(QStringLiteral("ToolsCatalogs"))));
    TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::Catalog);
    QVERIFY(frame);
    m_catalog = frame->findChild<TfrmCatalog *>();
    QVERIFY(m_catalog);
    QVERIFY(QTest::qWaitForWindowExposed(frame->window()));
    // Cleared after opening, so opened.txt holds only what a test itself made the script record.
    QFile::remove(m_opened);
}

void TestCatalogDesktop::cleanup()
{
    if (m_form) {
        // Each open document is marked unchanged so that closing the form has no unsaved edits to
        // ask about.
        for (TDockableForm *doc : m_form->documents()->DocumentList())
            doc->Editor->document()->setModified(false);
        m_form->close();
    }
    m_form.reset();
    m_catalog = nullptr;
}

// The node right-clicked, the entry clicked in its menu.
bool TestCatalogDesktop::runFromMenu(const QString &node, const QString &entry)
{
    // Returns false when the node is missing, no menu comes up, or the entry is absent or hidden,
    // so a test can assert that an entry is offered before it is clicked.
    const QModelIndex index = nodeNamed(m_catalog->model(), node);
    QMenu *menu = index.isValid() ? contextMenuAt(m_catalog->tree(), m_catalog->popup(), index) : nullptr;
    QAction *a = menu ? menuEntry(menu, entry) : nullptr;
    if (!a || !a->isVisible())
        return false;
    clickMenuEntry(menu, entry);
    return true;
}

void TestCatalogDesktop::exploreAndExecuteGoToTheDesktopsOpener_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("path");
    QTest::newRow("Explore a folder") << "Reports" << "Explore" << "/Reports";
    QTest::newRow("Execute a file") << "Plan" << "Execute" << "/plan.txt";
}

void TestCatalogDesktop::exploreAndExecuteGoToTheDesktopsOpener()
{
    QFETCH(QString, node);
    QFETCH(QString, entry);
    QFETCH(QString, path);
    // The result is accepted only under the xcb platform plugin.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(runFromMenu(node, entry));
    // Polled because the script runs as its own process. It receives the file URL, not the bare
    // path, followed by the newline it prints.
    QTRY_COMPARE(fileBytes(m_opened), QUrl::fromLocalFile(m_files + path).toString().toUtf8() + '\n');
}

void TestCatalogDesktop::propertiesAskTheFileManager()
{
    const QString calls = m_dir.filePath(QStringLiteral("calls.txt"));
    QFile::remove(calls);
    QProcess service;
    // FILEMANAGER_SERVICE names the helper program. It takes the calls file as its only argument
    // and prints "ready" only after it owns org.freedesktop.FileManager1, so reading that line
    // puts the menu click after the registration.
    service.start(QStringLiteral(FILEMANAGER_SERVICE), {calls});
    QVERIFY(service.waitForReadyRead(10000));
    QCOMPARE(service.readLine().trimmed(), QByteArray("ready"));
    QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1")));
    QVERIFY(runFromMenu(QStringLiteral("Plan"), QStringLiteral("Properties")));
    // The helper writes one line per ShowItemProperties call, holding that call's URIs joined by
    // spaces; a single file gives just its URL.
    QTRY_COMPARE(fileBytes(calls), QUrl::fromLocalFile(m_files + QStringLiteral("/plan.txt")).toString().toUtf8() + '\n');
    QVERIFY(runFromMenu(QStringLiteral("Reports"), QStringLiteral("Properties")));
    // The folder's call adds a second line, which must end with the folder's URL.
    QTRY_COMPARE(fileBytes(calls).count('\n'), 2);
    QVERIFY(fileBytes(calls).endsWith(QUrl::fromLocalFile(m_files + QStringLiteral("/Reports")).toString().toUtf8() + '\n'));
    // The file manager showed it: no window of ours.
    QTest::qWait(200);
    QVERIFY(!QApplication::activeModalWidget());
    // Terminated here so the bus name is released before the next test, which waits for it to go.
    service.terminate();
    QVERIFY(service.waitForFinished(5000));
}

void TestCatalogDesktop::withoutAFileManagerOurOwnPropertiesShow()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // Polled, since the previous test's helper may still own the name for a moment after it is
    // told to end.
    QTRY_VERIFY(!bus->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1")));
    // If the bus could start a file manager on demand, the Properties call would be answered and
    // no window of ours would show.
    if (bus->activatableServiceNames().value().contains(QStringLiteral("org.freedesktop.FileManager1")))
        QSKIP("a file manager would be started on this bus");
    QStringList shown;
    QString title;
    // This step runs on the properties window once it is up: it records the title and the text of
    // every label, then presses Return to close it.
    ModalScript script({[&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmFileProperties *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            shown << label->text();
        QTest::keyClick(dialog, Qt::Key_Return);
    }});
    QVERIFY(runFromMenu(QStringLiteral("Plan"), QStringLiteral("Properties")));
    QVERIFY(script.finish());
    QCOMPARE(title, QStringLiteral("plan.txt Properties"));
    QVERIFY2(shown.contains(QStringLiteral("plan.txt")), qPrintable(shown.join(u'|')));
    // 1500 / 1024 = 1.4648, shown as 1.46 KiB, with the exact count grouped by thousands.
    QVERIFY2(shown.contains(QStringLiteral("1.46 KiB (1,500 bytes)")), qPrintable(shown.join(u'|')));
    QVERIFY2(shown.contains(QStringLiteral("rw-r--r--")), qPrintable(shown.join(u'|')));
    QVERIFY2(shown.contains(QStringLiteral("plain text document (text/plain)")), qPrintable(shown.join(u'|')));
    QVERIFY2(shown.contains(QStringLiteral("Permissions:")) && shown.contains(QStringLiteral("Owner:")),
             qPrintable(shown.join(u'|')));
}

QTEST_MAIN(TestCatalogDesktop)
#include "tst_catalogdesktop.moc"
