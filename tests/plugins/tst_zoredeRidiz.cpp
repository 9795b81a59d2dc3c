// The ZoredeRidiz link against a real server process of the test's own:
// attach with our process id when the settings enable it, each item of the
// submenu and of the toolbar's drop-down sending its number with the
// request to come forward, detach at exit with the server left running,
// the server started when none answers, and the download question at
// every Apply while there is no server to reach.
#include "app/MainForm.h"
#include "app/options/PagesDlg.h"
#include "commands/ActionList.h"
#include "plugins/ZoredeRidizLink.h"
#include "settings/SettingsStore.h"

#include "MessageAnswers.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kQuestion = QStringLiteral(
    "ZoredeRidiz Autocompletion Server is not installed or not enabled (via Options|Advanced|ZoredeRidiz)!\r\n"
    "Do you wish to download it now?");

bool alive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class TstZoredeRidiz : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_log;
    QList<qint64> m_started; // servers to end when the suite ends

    QStringList logLines() const
    {
        QString text = QString::fromUtf8(fileBytes(m_log));
        if (text == QLatin1String("<missing>"))
            return {};
        return text.split(u'\n', Qt::SkipEmptyParts);
    }
    bool logged(const QString &line) const
    {
        return QTest::qWaitFor([&] { return logLines().contains(line); }, 5000);
    }
    // The server's process id from its first line.
    qint64 serverPid() const
    {
        for (const QString &line : logLines())
            if (line.startsWith(QLatin1String("started ")))
                return line.section(u' ', 1, 1).toLongLong();
        return 0;
    }
    void settings(bool enabled, const QString &location)
    {
        const QString ini = TSettingsStore::defaultPath();
        QDir().mkpath(QFileInfo(ini).path());
        writeFile(ini, QStringLiteral("[ZoredeRidiz]\nEnabled=%1\nLocation=%2\n")
                           .arg(enabled ? 1 : 0)
                           .arg(location)
                           .toUtf8());
    }
    void endServers()
    {
        for (qint64 pid : std::exchange(m_started, {}))
            if (alive(pid)) {
                ::kill(pid_t(pid), SIGTERM);
                (void)QTest::qWaitFor([pid] { return !alive(pid); }, 5000);
            }
        QFile::remove(m_log);
    }
    // A server running before the program starts, as the user left it.
    qint64 startServer()
    {
        qint64 pid = 0;
        QProcess server;
        server.setProgram(QStringLiteral(ZOREDERIDIZ_SERVER));
        server.setStandardOutputFile(QProcess::nullDevice());
        server.setStandardErrorFile(QProcess::nullDevice());
        if (!server.startDetached(&pid))
            return 0;
        m_started << pid;
        if (!QTest::qWaitFor([] { return TZoredeRidizLink::serverAnswers(); }, 5000))
            return 0;
        return pid;
    }
    // Tools › ZoredeRidiz › … clicked through with the mouse.
    static bool choose(TMainForm &form, const QStringList &path)
    {
        QMenu *tools = form.actions()->menu(QStringLiteral("ToolsMenu"));
        QMenu *menu = form.actions()->menu(QStringLiteral("ToolsZoredeRidizMenu"));
        if (!clickMenuItem(form.menuBar(), tools, menu->menuAction()))
            return false;
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return false;
        for (int i = 0; i + 1 < path.size(); ++i)
            if (!(menu = clickMenuEntry(menu, path[i])))
                return false;
        if (!menuEntry(menu, path.last()))
            return false;
        clickMenuEntry(menu, path.last());
        return QTest::qWaitFor([tools] { return !tools->isVisible(); }, 2000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useTemporaryUserFolders(m_dir);
        m_log = m_dir.filePath(QStringLiteral("server.log"));
        qputenv("ZOREDERIDIZ_TEST_LOG", QFile::encodeName(m_log));
    }
    void cleanup() { endServers(); }
    void cleanupTestCase() { endServers(); }

    // The record as a server on any language reads it.
    void recordLayout()
    {
        const QByteArray bytes = TZoredeRidizLink::encode({TZoredeRidizLink::Command, 32812, 0, 1});
        QCOMPARE(bytes.toHex(' '), QByteArray("11 01 00 00 2c 80 00 00 00 00 00 00 01 00 00 00"));
        QCOMPARE(TZoredeRidizLink::decode(bytes)->first, quint32(32812));
        QVERIFY(!TZoredeRidizLink::decode(bytes.left(15)));
        QVERIFY(TZoredeRidizLink::socketPath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/'));
    }

    void everyItemSendsItsNumber_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<int>("number");
        const QList<QPair<QStringList, int>> rows = {
            {{"Enable Autocompletion"}, 32812},
            {{"&Options..."}, 32771},
            {{"&Hot Keys..."}, 32773},
            {{"Shorthand Library Manager.."}, 32788},
            {{"Select Libraries..."}, 32785},
            {{"Insert/Delete Words..."}, 32774},
            {{"Import", "Import Words From A Text Document..."}, 32776},
            {{"Import", "Import From Text Documents Recursively..."}, 32782},
            {{"Import", "Import From Word List File..."}, 32783},
            {{"Merge Libraries..."}, 32787},
            {{"FlashPeak Website"}, 32778},
            {{"Download More Libraries"}, 32803},
            {{"&Feedback"}, 32779},
            {{"&Help", "&Contents"}, 57666},
            {{"&Help", "Tutorial"}, 32802},
            {{"&Help", "&About..."}, 57664},
        };
        for (const auto &[path, number] : rows)
            QTest::newRow(qPrintable(path.join(u'/'))) << path << number;
    }
    // With the server running and the link enabled: attach at start, each
    // item its number, detach at exit and the server still running.
    void everyItemSendsItsNumber()
    {
        QFETCH(QStringList, path);
        QFETCH(int, number);
        const qint64 server = startServer();
        QVERIFY(server);
        settings(true, QStringLiteral("/nowhere/uas"));
        const QString me = QString::number(QCoreApplication::applicationPid());
        {
            TMainForm form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(logged(QStringLiteral("attach %1 0 0").arg(me)));
            QVERIFY(choose(form, path));
            QVERIFY2(logged(QStringLiteral("command %1 0 1").arg(number)), qPrintable(logLines().join(u'\n')));
            QVERIFY(form.close());
        }
        QVERIFY(logged(QStringLiteral("detach %1 0 0").arg(me)));
        QVERIFY(alive(server));
        QVERIFY(TZoredeRidizLink::serverAnswers());
    }

    // The submenu as the user sees it, and the drop-down of the toolbar
    // button showing the same items; the check item flips on each click.
    void menuAndDropDown()
    {
        QVERIFY(startServer());
        settings(false, QString());
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList shown;
        QMenu *menu = form.actions()->menu(QStringLiteral("ToolsZoredeRidizMenu"));
        for (QAction *a : menu->actions())
            if (a->isVisible())
                shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(shown, QStringList({"Enable Autocompletion", "-", "&Options...", "&Hot Keys...", "-",
                                     "Shorthand Library Manager..", "Select Libraries...", "Insert/Delete Words...",
                                     "Import", "Merge Libraries...", "-", "FlashPeak Website",
                                     "Download More Libraries", "&Feedback", "-", "&Help"}));
        QAction *check = menuEntry(menu, QStringLiteral("Enable Autocompletion"));
        QVERIFY(check->isCheckable() && check->isChecked());

        // The Advanced bar's button, shown as the user shows the toolbar.
        QToolButton *button = nullptr;
        for (QToolButton *b : form.findChildren<QToolButton *>())
            if (b->defaultAction() == form.actions()->action(QStringLiteral("ToolsZoredeRidiz")))
                button = b;
        QVERIFY(button);
        qobject_cast<QToolBar *>(button->parentWidget())->show();
        QVERIFY(QTest::qWaitForWindowExposed(button));
        QMenu *drop = button->menu();
        QCOMPARE(drop, menu);
        // The drop-down runs its own loop from the press: the entry is
        // chosen from within it.
        bool dropped = false;
        QTimer::singleShot(0, drop, [drop, &dropped] {
            dropped = QTest::qWaitFor([drop] { return drop->isVisible(); }, 2000);
            clickMenuEntry(drop, QStringLiteral("Enable Autocompletion"));
            if (drop->isVisible())
                drop->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(dropped);
        QVERIFY(logged(QStringLiteral("command 32812 0 1")));
        QVERIFY(!check->isChecked());
        form.close();
    }

    // No server running: the program at Location is started with no
    // arguments, waited for, attached to, and left running at exit.
    void startsTheServerWhenNoneAnswers()
    {
        QVERIFY(!TZoredeRidizLink::serverAnswers());
        qputenv("ZOREDERIDIZ_TEST_DELAY_MS", "400");
        settings(true, QStringLiteral(ZOREDERIDIZ_SERVER));
        const QString me = QString::number(QCoreApplication::applicationPid());
        {
            TMainForm form;
            qunsetenv("ZOREDERIDIZ_TEST_DELAY_MS");
            // Started and waited for while the window was made.
            m_started << serverPid();
            QVERIFY(TZoredeRidizLink::serverAnswers());
            QVERIFY2(logged(QStringLiteral("attach %1 0 0").arg(me)), qPrintable(logLines().join(u'\n')));
            QVERIFY(logLines().first().endsWith(QLatin1String("with 0 arguments")));
            form.show();
            QVERIFY(form.close());
        }
        QVERIFY(logged(QStringLiteral("detach %1 0 0").arg(me)));
        QVERIFY(alive(serverPid()));
    }

    // Enabled with no server to be had: each Apply asks again; so does an
    // item of the submenu. No answers no, and nothing else happens.
    void everyApplyOffersTheDownload()
    {
        QVERIFY(!TZoredeRidizLink::serverAnswers());
        settings(false, QString());
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList seen;
        QPointer<TPagesDlg> dialog;
        auto press = [&dialog](const char *name) {
            QTimer::singleShot(0, dialog, [&dialog, name] {
                QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
            });
        };
        auto answerNo = [&seen](QWidget *modal) { answerBox(&seen, QStringLiteral("&No"))(modal); };
        ModalScript script({
            [&](QWidget *modal) {
                dialog = qobject_cast<TPagesDlg *>(modal);
                QVERIFY(dialog);
                auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("tvPages"));
                QTreeWidgetItem *page = tree->findItems(QStringLiteral("ZoredeRidiz"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
                QVERIFY(page);
                tree->scrollToItem(page);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(page).center());
                auto *enabled = dialog->findChild<QCheckBox *>(QStringLiteral("chkZoredeRidiz"));
                QTest::mouseClick(enabled, Qt::LeftButton, {}, QPoint(8, enabled->height() / 2));
                auto *location = dialog->findChild<QLineEdit *>(QStringLiteral("edUasLocation"));
                location->setFocus();
                QTest::keyClicks(location, QStringLiteral("/nowhere/uas"));
                press("btnApply");
            },
            [&](QWidget *modal) {
                answerNo(modal);
                press("btnApply");
            },
            [&](QWidget *modal) {
                answerNo(modal);
                press("btnCancel");
            },
        });
        QVERIFY(clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("EditMenu")),
                              form.actions()->action(QStringLiteral("EditOptionsCmd"))));
        QVERIFY(script.finish());
        QTRY_VERIFY(!dialog);
        QCOMPARE(seen, QStringList({kQuestion, kQuestion}));

        ModalScript item({answerNo});
        QVERIFY(choose(form, {QStringLiteral("&Options...")}));
        QVERIFY(item.finish());
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.last(), kQuestion);
        QVERIFY(!QFile::exists(m_log)); // no server was ever started
        form.close();
    }
};

QTEST_MAIN(TstZoredeRidiz)
#include "tst_zoredeRidiz.moc"
