#include "settings/RunFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Folders of running copies against folders left by killed ones, with real
// processes that hold their folder until they are killed.
class TestRunFolder : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    static int modeOf(const QString &path)
    {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }
    // A copy that holds a folder under base; its path, or empty.
    static QString startHolder(QProcess &holder, const QString &base)
    {
        holder.start(QStringLiteral(RUNFOLDER_HOLDER), {base});
        if (!holder.waitForReadyRead(30000))
            return {};
        return QString::fromLocal8Bit(holder.readLine()).trimmed();
    }
    static QStringList listed(const QString &base)
    {
        return QDir(base).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    void ownFolderIsPrivateAndGoesWithTheOwner()
    {
        const QString base = m_dir.filePath("own");
        QVERIFY(QDir().mkpath(base));
        QString path;
        {
            TRunFolder folder(base);
            QVERIFY(folder.isValid());
            path = folder.path();
            QVERIFY(path.endsWith('/'));
            QVERIFY2(QFileInfo(path).fileName().isEmpty() && QDir(path).dirName().startsWith(
                         QStringLiteral("run-%1-").arg(QCoreApplication::applicationPid())),
                     qPrintable(path));
            QCOMPARE(modeOf(path), 0700);
            QVERIFY(QDir().mkpath(path + "inner/deeper"));
            QFile f(path + "inner/deeper/file");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.close();
            // Held: nobody takes it for abandoned, this process included.
            QCOMPARE(TRunFolder::removeAbandoned(base), 0);
            QVERIFY(QFileInfo::exists(path + "inner/deeper/file"));
        }
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(listed(base), QStringList());
        // No folder under a base that is missing.
        QVERIFY(!TRunFolder(m_dir.filePath("missing")).isValid());
    }

    void killedCopyLeavesWhatTheNextStartRemoves()
    {
        const QString base = m_dir.filePath("shared");
        QVERIFY(QDir().mkpath(base));
        QProcess running, killed;
        const QString runningPath = startHolder(running, base);
        const QString killedPath = startHolder(killed, base);
        QVERIFY(!runningPath.isEmpty() && !killedPath.isEmpty());
        QVERIFY(runningPath != killedPath);
        QVERIFY(QDir(killedPath).dirName().startsWith(QStringLiteral("run-%1-").arg(killed.processId())));

        killed.kill(); // SIGKILL: no chance to clean up
        QVERIFY(killed.waitForFinished(30000));
        QVERIFY(QFileInfo::exists(killedPath + "work.txt"));

        QStringList disposed;
        const int found = TRunFolder::removeAbandoned(base, [&disposed](const QString &path) { disposed << path; });
        QCOMPARE(found, 1);
        QCOMPARE(disposed, QStringList{killedPath});
        QVERIFY(!QFileInfo::exists(killedPath));
        // The running copy's folder and work are untouched.
        QVERIFY(QFileInfo::exists(runningPath + "work.txt"));
        QCOMPARE(TRunFolder::removeAbandoned(base), 0);

        running.kill();
        QVERIFY(running.waitForFinished(30000));
        QCOMPARE(TRunFolder::removeAbandoned(base), 1);
        QCOMPARE(listed(base), QStringList());
    }

    void linksAndOtherEntriesAreLeftAlone()
    {
        const QString base = m_dir.filePath("odd");
        const QString elsewhere = m_dir.filePath("elsewhere");
        QVERIFY(QDir().mkpath(base));
        QVERIFY(QDir().mkpath(elsewhere + "/keep"));
        // A link named like a run folder points at a folder that is not ours
        // to remove; other names are none of our business.
        QVERIFY(QFile::link(elsewhere, base + "/run-1-abcdef"));
        QVERIFY(QDir().mkpath(base + "/instances"));
        QCOMPARE(TRunFolder::removeAbandoned(base), 0);
        QVERIFY(QFileInfo::exists(elsewhere + "/keep"));
        QVERIFY(QFileInfo::exists(base + "/instances"));
        // A run folder without a lock is what an interrupted removal left.
        QVERIFY(QDir().mkpath(base + "/run-2-ghijkl/office"));
        QCOMPARE(TRunFolder::removeAbandoned(base), 1);
        QVERIFY(!QFileInfo::exists(base + "/run-2-ghijkl"));
    }
};

QTEST_GUILESS_MAIN(TestRunFolder)
#include "tst_runfolder.moc"
