/*
 * Checks the about box in two ways. One test opens it from the Help menu on a live main form,
 * records the caption and the text of every named label, and compares the system lines with
 * "/etc/os-release", uname and "/proc/meminfo" read by the helpers below, not by the program's own
 * reader. The other two tests are data-driven: fixed file bytes go straight to the systeminfo
 * functions, and the rows cover quoting, missing keys, rounding and unreadable input.
 */
#include "app/MainForm.h"
#include "app/about/AboutBox.h"
#include "commands/ActionList.h"
#include "common/SystemInfo.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QLabel>
#include <QLocale>
#include <QtTest>

#include <sys/utsname.h>

namespace {

// The files read here on their own, not through the program's reader.
QMap<QString, QString> keyValues(const QString &path, QChar separator)
{
    // Splits each line at its first separator and trims both sides. Later duplicate keys replace
    // earlier ones. A file that cannot be opened gives an empty map, so every lookup then yields
    // an empty string.
    QMap<QString, QString> values;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return values;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const qsizetype at = line.indexOf(separator);
        // A position of -1 (no separator) and 0 (empty key) are both skipped.
        if (at > 0)
            values.insert(line.left(at).trimmed(), line.mid(at + 1).trimmed());
    }
    return values;
}

// Removes one pair of double quotes only when the value both starts and ends with one. A lone '"'
// is kept because of the size check, and single quotes are left alone.
QString unquoted(QString s)
{
    if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"'))
        s = s.mid(1, s.size() - 2);
    return s;
}

} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void helpAboutShowsThisMachine();
    void osLineFromTheFile_data();
    void osLineFromTheFile();
    void memoryFigures_data();
    void memoryFigures();

private:
    // Holds the user folders for the whole run; initTestCase points them here before any form is
    // made.
    QTemporaryDir m_dir;
};

void TestAboutBox::initTestCase()
{
    useTemporaryUserFolders(m_dir);
}

void TestAboutBox::helpAboutShowsThisMachine()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Filled by the script step: "caption" plus one entry per label that has an object name, keyed
    // by that name.
    QMap<QString, QString> shown;
    ModalScript script({[&shown](QWidget *modal) {
        QVERIFY(qobject_cast<TAboutBox *>(modal));
        shown.insert(QStringLiteral("caption"), modal->windowTitle());
        for (QLabel *l : modal->findChildren<QLabel *>())
            if (!l->objectName().isEmpty())
                shown.insert(l->objectName(), l->text());
        // Escape closes the box, so script.finish() below can return.
        QTest::keyClick(modal, Qt::Key_Escape);
    }});
    QVERIFY(clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("HelpMenu")),
                          form.actions()->action(QStringLiteral("HelpAbout"))));
    QVERIFY(script.finish());
    QCOMPARE(shown.value("caption"), QStringLiteral("About Quillora"));
    QVERIFY(shown.value("ProductName").startsWith(QStringLiteral("Quillora ")));
    QVERIFY(shown.value("HomePage").contains(QStringLiteral("Internet Quillora Home Page")));

    // This machine, read independently.
    const QMap<QString, QString> os = keyValues(QStringLiteral("/etc/os-release"), u'=');
    utsname un{};
    QCOMPARE(::uname(&un), 0);
    // The expected line is PRETTY_NAME with VERSION added only when it is not already inside it,
    // e.g. "Debian GNU/Linux 12 (bookworm)" already holds "12 (bookworm)" and stays as it is.
    QString name = unquoted(os.value("PRETTY_NAME"));
    const QString version = unquoted(os.value("VERSION"));
    if (!version.isEmpty() && !name.contains(version))
        name += u' ' + version;
    // The format is "name (Build kernel release)", with the release taken from uname.
    QCOMPARE(shown.value("OSVersion"), QStringLiteral("%1 (Build %2)").arg(name, QString::fromLatin1(un.release)));

    const QMap<QString, QString> mem = keyValues(QStringLiteral("/proc/meminfo"), u':');
    // A line such as "16318412 kB" keeps only the text before the first space, so 16318412.
    const qint64 total = mem.value("MemTotal").section(u' ', 0, 0).toLongLong();
    QVERIFY(total > 0);
    QCOMPARE(shown.value("PhysMem"), QLocale().toString(total) + QStringLiteral(" KB"));
    // Memory moves while the box is open: the share shown is within a point
    // or two of the share now.
    const qint64 available = keyValues(QStringLiteral("/proc/meminfo"), u':').value("MemAvailable").section(u' ', 0, 0).toLongLong();
    // The share is used minus available, as a percentage: a total of 1000 with 625 available gives
    // 37.5, which qRound makes 38.
    const int now = qRound(double(total - available) * 100.0 / double(total));
    const QString inUse = shown.value("MemInUse");
    QVERIFY2(inUse.endsWith(QStringLiteral(" %")), qPrintable(inUse));
    // chopped(2) removes the " %" checked above, leaving the number to compare.
    QVERIFY2(qAbs(inUse.chopped(2).toInt() - now) <= 2, qPrintable(inUse));
    form.close();
}

void TestAboutBox::osLineFromTheFile_data()
{
    QTest::addColumn<QByteArray>("osRelease");
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<QString>("line");
    QTest::newRow("debian") << QByteArray("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                                          "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\n")
                            << "6.1.0-18-amd64" << "Debian GNU/Linux 12 (bookworm) (Build 6.1.0-18-amd64)";
    // VERSION here is wrapped in single quotes, and the expected line shows it without them, added
    // after the pretty name.
    QTest::newRow("version not in the pretty name")
        << QByteArray("NAME=Fedora\nVERSION='39 (Workstation Edition)'\nPRETTY_NAME=Fedora Linux\n") << "6.5.6"
        << "Fedora Linux 39 (Workstation Edition) (Build 6.5.6)";
    QTest::newRow("name only") << QByteArray("NAME=\"Arch Linux\"\n") << "6.6.1-arch1"
                               << "Arch Linux (Build 6.6.1-arch1)";
    QTest::newRow("escaped quote") << QByteArray("PRETTY_NAME=\"My \\\"Own\\\" OS\"\n") << "1.0"
                                   << "My \"Own\" OS (Build 1.0)";
    // With neither name key present the line is empty, even though a kernel is given.
    QTest::newRow("no system named") << QByteArray("ID=x\n") << "6.1" << "";
    QTest::newRow("empty file") << QByteArray() << "6.1" << "";
}

void TestAboutBox::osLineFromTheFile()
{
    QFETCH(QByteArray, osRelease);
    QFETCH(QString, kernel);
    QFETCH(QString, line);
    QCOMPARE(systeminfo::osLine(osRelease, kernel), line);
}

void TestAboutBox::memoryFigures_data()
{
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<QString>("physical");
    QTest::addColumn<QString>("inUse");
    // 16318412 - 8159206 = 8159206 in use, exactly half, so "50 %".
    QTest::newRow("usual") << QByteArray("MemTotal:       16318412 kB\nMemFree:  100 kB\nMemAvailable:    8159206 kB\n")
                           << QLocale().toString(16318412) + " KB" << "50 %";
    // 12.5 % rounds to the even 12, 37.5 % to 38.
    QTest::newRow("half down") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 875 kB\n")
                               << QLocale().toString(1000) + " KB" << "12 %";
    QTest::newRow("half up") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 625 kB\n")
                             << QLocale().toString(1000) + " KB" << "38 %";
    // A total below 1000 has no group separator in any locale, so it is written out plainly; all
    // memory available gives 0 %.
    QTest::newRow("small") << QByteArray("MemTotal: 999 kB\nMemAvailable: 999 kB\n") << "999 KB" << "0 %";
    // Text with no "MemTotal" gives an empty string for both figures.
    QTest::newRow("unreadable") << QByteArray("garbage\n") << "" << "";
}

void TestAboutBox::memoryFigures()
{
    QFETCH(QByteArray, meminfo);
    QFETCH(QString, physical);
    QFETCH(QString, inUse);
    QCOMPARE(systeminfo::physicalMemory(meminfo), physical);
    QCOMPARE(systeminfo::memoryInUse(meminfo), inUse);
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
