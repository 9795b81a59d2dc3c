/*
 * Tests the single-instance channel. A TInstanceServer listens on a socket file in a folder,
 * findRunningCopy asks each socket there for a copy that answers with a given token, and handOver
 * sends a command line that the server turns into restoreRequested and openRequested signals. The
 * in-process tests run the server on the test's event loop and the client on a worker thread. The
 * later tests start the real program twice under a private set of XDG folders and watch its socket
 * files and recent-files list. Malformed, oversized and idle connections must be dropped without
 * spoiling the queries that come after them.
 */
#include "common/InstanceChannel.h"
#include "settings/SettingsLists.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

using namespace instance;

// The running copy lives on the test's event loop; the "second copy" makes its
// blocking calls on another thread, as a separate process would.
class TestInstanceChannel : public QObject
{
    Q_OBJECT

    template<typename F>
    static auto inOtherCopy(F f)
    {
        // Runs f on its own thread and keeps the main event loop turning in 10 ms slices until f
        // finishes. The server lives on this thread, so without processEvents it could never
        // answer the blocking client.
        auto future = std::async(std::launch::async, f);
        while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // get returns f's value, or rethrows any exception f threw.
        return future.get();
    }

    // The folders of a user of its own for real copies of the program.
    static QProcessEnvironment userEnvironment(const QTemporaryDir &home, const QByteArray &ini)
    {
        // Builds a private user: config and runtime folders, with runtime open to the owner only,
        // plus the ini file the program reads.
        QDir(home.path()).mkpath("config/Velloran");
        QDir(home.path()).mkpath("runtime");
        QFile::setPermissions(home.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile file(home.filePath("config/Velloran/Quillora.ini"));
        if (file.open(QIODevice::WriteOnly))
            file.write(ini);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run without a display. The XDG variables send
        // every config, data, cache, state and runtime lookup into the temporary home, so the real
        // copies started here only find each other.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("XDG_STATE_HOME", home.filePath("state"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        return env;
    }

    static qsizetype runningCopies(const QTemporaryDir &home)
    {
        const QDir sockets(home.filePath("runtime/quillora/instances"));
        // Counts the socket files named copy-*, which the tests use as the number of running
        // copies. QDir::System is needed because sockets are not regular files.
        return sockets.entryList({"copy-*"}, QDir::System | QDir::Files).size();
    }

private slots:
    void commandLineText_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        // The rows expect the arguments joined with spaces and then trimmed: {" ", "x.txt", ""}
        // gives "x.txt", and the unquoted pieces of one name join back into that name.
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{"a.rtf"} << "a.rtf";
        QTest::newRow("unquoted blanks") << QStringList{"/tmp/My", "Notes", "2026.rtf"} << "/tmp/My Notes 2026.rtf";
        QTest::newRow("trimmed") << QStringList{" ", "x.txt", ""} << "x.txt";
    }
    void commandLineText()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        QCOMPARE(instance::commandLineText(args), text);
    }

    void expandLongPathCanonicalisesWhatExists()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("Real Folder");
        QFile f(dir.filePath("Real Folder/doc.rtf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A symbolic link to the real folder, so expandLongPath has both a link and a "." to
        // resolve.
        QVERIFY(QFile::link(dir.filePath("Real Folder"), dir.filePath("link")));
        // The temporary folder's own path is canonicalised as well, since it may itself lie behind
        // a link.
        const QString real = QFileInfo(dir.path()).canonicalFilePath() + "/Real Folder";

        QCOMPARE(expandLongPath(dir.filePath("link/./doc.rtf")), real + "/doc.rtf");
        // The part that is missing stays as written, after the real prefix.
        QCOMPARE(expandLongPath(dir.filePath("link/new/Missing.RTF")), real + "/new/Missing.RTF");
    }

    void queryFindsTheRunningCopyByToken()
    {
        QTemporaryDir dir;
        TInstanceServer server;
        // listen creates its socket file inside the given folder, as the next check shows.
        QVERIFY(server.listen(dir.path()));
        QCOMPARE(QFileInfo(server.socketPath()).path(), QFileInfo(dir.path()).absoluteFilePath());

        const QString folder = dir.path();
        // findRunningCopy returns the socket path of the copy that answered with the token, or an
        // empty string when no copy did.
        QCOMPARE(inOtherCopy([&] { return findRunningCopy(folder, kInitialToken); }), server.socketPath());

        // After "Open in New Window" this copy no longer answers with the token.
        server.setToken(kInitialToken + 1);
        QCOMPARE(inOtherCopy([&] { return findRunningCopy(folder, kInitialToken); }), QString());

        // A copy that allows several instances is never chosen.
        server.setToken(kInitialToken);
        bool multiple = true;
        // The callable is asked again on each query, so flipping multiple afterwards changes the
        // very next answer.
        server.setMultipleInstances([&] { return multiple; });
        QCOMPARE(inOtherCopy([&] { return findRunningCopy(folder, kInitialToken); }), QString());
        multiple = false;
        QCOMPARE(inOtherCopy([&] { return findRunningCopy(folder, kInitialToken); }), server.socketPath());
    }

    void staleSocketIsSkippedAndRemoved()
    {
        QTemporaryDir dir;
        QString stale;
        {
            TInstanceServer crashed;
            QVERIFY(crashed.listen(dir.path()));
            stale = dir.filePath("copy-0");
            // Moving the socket file keeps it on disk after the server is destroyed, which leaves
            // a file that nobody listens on.
            QVERIFY(QFile::rename(crashed.socketPath(), stale));
        } // the listener is gone, the socket file stays, as after a crash
        QVERIFY(QFileInfo::exists(stale));

        const QString folder = dir.path();
        // The query gets no answer from that file and deletes it.
        QCOMPARE(inOtherCopy([&] { return findRunningCopy(folder, kInitialToken); }), QString());
        QVERIFY(!QFileInfo::exists(stale));

        // and a new copy listens without trouble
        TInstanceServer next;
        QVERIFY(next.listen(dir.path()));
        QCOMPARE(inOtherCopy([&] { return findRunningCopy(folder, kInitialToken); }), next.socketPath());
    }

    void handOverRestoresAndOpensOneName()
    {
        QTemporaryDir dir;
        TInstanceServer server;
        QVERIFY(server.listen(dir.path()));
        QSignalSpy restored(&server, &TInstanceServer::restoreRequested);
        QSignalSpy opened(&server, &TInstanceServer::openRequested);
        const QString path = server.socketPath();

        // No name: brought to the front, nothing opened.
        QVERIFY(inOtherCopy([&] { return handOver(path, QString(), nullptr); }));
        // The signals arrive through the event loop, hence QTRY. restoreRequested fires on every
        // hand-over, so its count reaches 2 below.
        QTRY_COMPARE(restored.count(), 1);
        QCOMPARE(opened.count(), 0);

        // A long name with blanks and shell characters arrives as one piece of data.
        const QString name = "/tmp/" + QString(300, u'x') + " $(touch pwned); `id` ÄÖ.rtf";
        QString error;
        QVERIFY(inOtherCopy([&] { return handOver(path, name, &error); }));
        QTRY_COMPARE(opened.count(), 1);
        // The signal's first argument must equal the name exactly, with nothing split off or
        // substituted.
        QCOMPARE(opened.at(0).at(0).toString(), name);
        QCOMPARE(restored.count(), 2);
    }

    void malformedRequestsAreDropped()
    {
        QTemporaryDir dir;
        TInstanceServer server;
        QVERIFY(server.listen(dir.path()));
        QSignalSpy opened(&server, &TInstanceServer::openRequested);
        const QString path = server.socketPath();

        // Sends raw bytes over a socket of its own and returns whatever comes back within half a
        // second after writing, or "no connection" if it cannot connect.
        auto send = [path](QByteArray bytes) {
            QLocalSocket s;
            s.connectToServer(path);
            if (!s.waitForConnected(2000))
                return QByteArray("no connection");
            s.write(bytes);
            s.waitForBytesWritten(2000);
            s.waitForReadyRead(500);
            return s.readAll();
        };
        // A frame starts with a kind byte and a 4-byte big-endian length. This one announces
        // 0x7fffffff bytes and then sends none of them.
        QByteArray huge(5, '\0');
        huge[0] = char(Request::Open);
        qToBigEndian<quint32>(0x7fffffff, huge.data() + 1);
        // Each of the three malformed frames gets an empty reply and opens nothing.
        QCOMPARE(inOtherCopy([&] { return send(huge); }), QByteArray());
        QCOMPARE(inOtherCopy([&] { return send(QByteArray("\x09\0\0\0\0", 5)); }), QByteArray());
        QCOMPARE(inOtherCopy([&] { return send(QByteArray("\x03\0", 2)); }), QByteArray());
        QCOMPARE(opened.count(), 0);

        // The server still answers properly afterwards.
        const QString folder = dir.path();
        QCOMPARE(inOtherCopy([&] { return findRunningCopy(folder, kInitialToken); }), path);
    }

    // Connections that never finish their request are closed by the running
    // copy, and it never holds more than a few at once, so a flood of them
    // neither stays for good nor keeps real copies out for long.
    void idleConnectionsAreDroppedAndCapped()
    {
        QTemporaryDir dir;
        TInstanceServer server;
        QVERIFY(server.listen(dir.path()));
        const QString path = server.socketPath();
        // 200 half-finished requests, far more than kMaxConnections.
        constexpr int flood = 200;
        std::vector<std::unique_ptr<QLocalSocket>> clients;
        for (int i = 0; i < flood; ++i) {
            auto s = std::make_unique<QLocalSocket>();
            s->connectToServer(path);
            // Half a request: kind and part of its length, then nothing more.
            s->write(QByteArray("\x03\0\0", 3));
            clients.push_back(std::move(s));
            // Processing events after each connect lets the server accept or drop each connection
            // while the flood is still arriving.
            QCoreApplication::processEvents();
        }
        auto stillOpen = [&] {
            QCoreApplication::processEvents();
            return std::count_if(clients.begin(), clients.end(),
                                 [](const auto &s) { return s->state() == QLocalSocket::ConnectedState; });
        };
        // At most kMaxConnections stay connected at once, but more than zero do, so it is the cap
        // that limits them rather than a refusal of all. Within four request timeouts every one of
        // them must be closed.
        QTRY_VERIFY(stillOpen() <= kMaxConnections);
        QVERIFY(stillOpen() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(stillOpen(), 0, 4 * kRequestTimeoutMs);

        // Then a real copy is answered again.
        const QString folder = dir.path();
        QCOMPARE(inOtherCopy([&] { return findRunningCopy(folder, kInitialToken); }), path);
        // The clients are released only after the final query, so the server has already closed
        // them by the time that query runs.
        clients.clear();
    }

    void tooLongCommandLineIsRefusedBeforeSending()
    {
        QTemporaryDir dir;
        TInstanceServer server;
        QVERIFY(server.listen(dir.path()));
        QSignalSpy opened(&server, &TInstanceServer::openRequested);
        const QString path = server.socketPath();
        QString error;
        // handOver refuses a name one character longer than kMaxPayload on the sending side and
        // says why.
        QVERIFY(!inOtherCopy([&] { return handOver(path, QString(kMaxPayload + 1, u'a'), &error); }));
        QVERIFY(!error.isEmpty());
        // A short wait gives any frame that did get through time to raise openRequested.
        QTest::qWait(50);
        QCOMPARE(opened.count(), 0);
    }

    // `cd docs; quillora note.rtf` while a copy started elsewhere runs: that
    // copy opens docs/note.rtf, not the note.rtf of its own working folder.
    void relativeNameOpensFromTheSecondCopysFolder_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("opened"); // below the temporary home
        // The expected paths are relative to the temporary home, and "@" in an argument is
        // replaced by that home before starting.
        QTest::newRow("plain") << QStringList{"note.rtf"} << "docs/note.rtf";
        QTest::newRow("blanks, unquoted") << QStringList{"My", "Notes.rtf"} << "docs/My Notes.rtf";
        QTest::newRow("dot dot") << QStringList{"sub/../note.rtf"} << "docs/note.rtf";
        QTest::newRow("absolute") << QStringList{"@/first/note.rtf"} << "first/note.rtf";
    }
    void relativeNameOpensFromTheSecondCopysFolder()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, opened);
        QTemporaryDir home;
        // With MultipleInstances=0, the second process hands its file over instead of opening a
        // window of its own.
        const QProcessEnvironment env = userEnvironment(home, "[Options]\nMultipleInstances=0\n");
        // Every working folder holds the same names.
        for (const QString folder : {"first", "docs", "docs/sub"}) {
            QVERIFY(QDir(home.path()).mkpath(folder));
            for (const QString name : {"note.rtf", "My Notes.rtf"}) {
                QFile f(home.filePath(folder + "/" + name));
                QVERIFY(f.open(QIODevice::WriteOnly));
                // Each file holds its own folder's name, so the copies at the same name differ in
                // content as well.
                f.write("{\\rtf1 " + folder.toUtf8() + "}");
            }
        }
        for (QString &a : args)
            a.replace("@", home.path());
        const QString iniPath = home.filePath("config/Velloran/Quillora.ini");
        // Reads up to four recent files from the ini file that the running copy writes.
        auto recent = [&] {
            const TSettingsStore store(iniPath);
            return settingslists::readRecentFiles(store, 4);
        };

        QProcess first;
        first.setProcessEnvironment(env);
        first.setWorkingDirectory(home.filePath("first"));
        first.start(QUILLORA_BIN, {});
        QVERIFY(first.waitForStarted());
        // The second copy starts only once the first has its socket, otherwise it would find no
        // copy to hand over to.
        QTRY_COMPARE_WITH_TIMEOUT(runningCopies(home), 1, 10000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(home.filePath("docs"));
        second.start(QUILLORA_BIN, args);
        QVERIFY(second.waitForStarted());
        // After handing over, the second copy must leave with exit code 0.
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);

        // The running copy lists the file it opened among its recent files at once.
        const QString expected = QFileInfo(home.filePath(opened)).canonicalFilePath();
        QTRY_COMPARE_WITH_TIMEOUT(recent(), QStringList{expected}, 10000);
        QCOMPARE(first.state(), QProcess::Running);
        // The first copy must still be running. It is then terminated so the temporary home can be
        // removed.
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    // Two real processes: the second start hands over and leaves without a
    // window unless the running copy allows several instances.
    void secondProcessHandsOverOrStartsItsOwn_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::newRow("single") << false;
        QTest::newRow("MultipleInstances") << true;
    }
    void secondProcessHandsOverOrStartsItsOwn()
    {
        QFETCH(bool, multiple);
        QTemporaryDir home;
        // The ini file decides whether the running copy allows several instances.
        const QProcessEnvironment env =
            userEnvironment(home, multiple ? "[Options]\nMultipleInstances=1\n" : "[Options]\nMultipleInstances=0\n");
        auto socketCount = [&] { return runningCopies(home); };

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QUILLORA_BIN, {});
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(socketCount(), 1, 10000);

        QProcess second;
        second.setProcessEnvironment(env);
        // One file name, split at its blank and passed unquoted as two arguments.
        second.start(QUILLORA_BIN, {home.filePath("My"), "Notes.rtf"});
        QVERIFY(second.waitForStarted());
        // In the single case the second process hands over and exits normally with code 0. In the
        // multiple case it keeps running and adds a second socket file.
        if (!multiple) {
            QVERIFY(second.waitForFinished(10000));
            QCOMPARE(second.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.exitCode(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(socketCount(), 2, 10000);
            QCOMPARE(second.state(), QProcess::Running);
            second.terminate();
            QVERIFY(second.waitForFinished(10000));
        }
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
