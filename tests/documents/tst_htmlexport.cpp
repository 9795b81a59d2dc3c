/*
 * Checks the HTML export in three ways. makeLinks is run alone on text samples. Whole pages built
 * from a sample RTF are compared byte for byte with stored golden files. The built program is also
 * run as a separate process to convert the same sample. The pages test and the command-line test
 * share the golden files, and setting QUILLORA_WRITE_GOLDEN makes the pages test rewrite them from
 * its current output.
 */
#include "documents/HtmlExport.h"
#include "editor/RtfReader.h"

#include "TestFolders.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

// The HTML export: the link maker alone, the page of both modes byte for byte
// against golden files, and the same pages from the command line.
class TestHtmlExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void makeLinks_data();
    void makeLinks();
    void pages_data();
    void pages();
    void commandLine_data();
    void commandLine();
    void commandLineFailureLeavesNothing();

private:
    // Builds a path in the source tree's data folder, so inputs and golden files are read from
    // where they are kept.
    static QString data(const char *name)
    {
        return QStringLiteral(QUILLORA_SOURCE_DIR "/tests/documents/data/") + QLatin1String(name);
    }
    // Runs the program in dir with XDG_CONFIG_HOME set to config and the locale set to C.UTF-8, so
    // it starts from fresh settings whoever runs it. It waits 60 seconds and kills the process
    // after that. A crash or a kill gives code -1, and stderr is returned only when err is given.
    static QByteArray run(const QStringList &args, const QString &dir, const QString &config, int *code,
                          QByteArray *err = nullptr)
    {
        QProcess p;
        p.setWorkingDirectory(dir);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUILLORA_BIN), args);
        if (!p.waitForFinished(60000))
            p.kill();
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        if (err)
            *err = p.readAllStandardError();
        return p.readAllStandardOutput();
    }
};

void TestHtmlExport::makeLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    // The case of the scheme is kept. The link ends at the colon before the port, so the port,
    // path and query stay as plain text.
    QTest::newRow("scheme in capitals, query string kept, port cut at the colon")
        << "see HTTP://Example.com:8080/a?b=1&c=2 now"
        << "see <A HREF=\"HTTP://Example.com\">HTTP://Example.com</A>:8080/a?b=1&c=2 now";
    QTest::newRow("query string inside the link")
        << "https://q.example/s?x=1&y=%20z_~"
        << "<A HREF=\"https://q.example/s?x=1&y=%20z_~\">https://q.example/s?x=1&y=%20z_~</A>";
    // Only known schemes are linked.
    QTest::newRow("unknown scheme") << "foo://example.com" << "foo://example.com";
    // A scheme must start at a word boundary: letters or digits just before it, or nothing before
    // ://, leave the text as it is.
    QTest::newRow("no letters before ://") << "1://example.com and ://x" << "1://example.com and ://x";
    QTest::newRow("letters run into the scheme") << "xhttp://example.com" << "xhttp://example.com";
    QTest::newRow("www. ending a sentence")
        << "Visit www.example.com." << "Visit <A HREF=\"http://www.example.com\">www.example.com</A>.";
    QTest::newRow("www. after a letter, a digit or a slash") << "awww.x.org 1www.x.org /www.x.org"
                                                             << "awww.x.org 1www.x.org /www.x.org";
    QTest::newRow("scheme link not linked again by the host passes")
        << "http://www.example.com/ ftp://ftp.example.net"
        << "<A HREF=\"http://www.example.com/\">http://www.example.com/</A> "
           "<A HREF=\"ftp://ftp.example.net\">ftp://ftp.example.net</A>";
    // The case of the prefix is kept, and the full stop at the end stays outside the link.
    QTest::newRow("mailto") << "Write to MAILTO:Jane.Doe@example.org."
                            << "Write to <A HREF=\"MAILTO:Jane.Doe@example.org\">MAILTO:Jane.Doe@example.org</A>.";
    QTest::newRow("bare ftp host stops at ? & =")
        << "(ftp.example.net/pub?x=1)" << "(<A HREF=\"ftp://ftp.example.net/pub\">ftp.example.net/pub</A>?x=1)";
    // A character above 127 ends a link wherever it falls, even in the middle of a host.
    QTest::newRow("characters above 127 end a link")
        << QStringLiteral("www.exämple.com http://b.de/\u00e9t\u00e9")
        << QStringLiteral("<A HREF=\"http://www.ex\">www.ex</A>\u00e4mple.com "
                          "<A HREF=\"http://b.de/\">http://b.de/</A>\u00e9t\u00e9");
    // A comma ends one link, and the next link starts right after it.
    QTest::newRow("several links in a row")
        << "www.a.org,www.b.org"
        << "<A HREF=\"http://www.a.org\">www.a.org</A>,<A HREF=\"http://www.b.org\">www.b.org</A>";
    // Markup and ampersands that are already in the text pass through unchanged and are not
    // escaped.
    QTest::newRow("nothing to link") << "plain words <B>bold</B> & more" << "plain words <B>bold</B> & more";
}

void TestHtmlExport::makeLinks()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(htmlexport::makeLinks(text), html);
}

void TestHtmlExport::pages_data()
{
    QTest::addColumn<bool>("formatted");
    QTest::addColumn<bool>("links");
    QTest::addColumn<QString>("golden");
    QTest::newRow("preformatted, links") << false << true << data("htmlsample-pre.htm");
    QTest::newRow("formatted, links") << true << true << data("htmlsample-formatted.htm");
    QTest::newRow("formatted, no links") << true << false << data("htmlsample-nolinks.htm");
}

// The sample has centred bold, right-aligned italic, a bullet list, an empty
// paragraph, 8- and 6-point text, a tab, a run of spaces, typed markup and a
// character the western code page cannot hold.
void TestHtmlExport::pages()
{
    QFETCH(bool, formatted);
    QFETCH(bool, links);
    QFETCH(QString, golden);
    QTextDocument doc;
    QVERIFY(RtfReader().read(fileBytes(data("htmlsample.rtf")), doc));
    htmlexport::Options options;
    options.title = QStringLiteral("Sample <Page>");
    // These colour numbers give the BODY colours found in the golden files. The command-line test
    // swaps them for its defaults.
    options.textColour = 4;
    options.backgroundColour = 11;
    options.formatted = formatted;
    options.links = links;
    // The page is built from the document and the list of lines taken from that same document.
    const QByteArray page = htmlexport::pageBytes(doc, htmlexport::paragraphLines(doc), options);
    // With the variable set, the golden file is rewritten first, so the comparison below passes
    // against what was just written.
    if (qEnvironmentVariableIsSet("QUILLORA_WRITE_GOLDEN")) {
        QFile f(golden);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(page) == page.size());
    }
    QCOMPARE(page, fileBytes(golden));
}

void TestHtmlExport::commandLine_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("golden");
    QTest::newRow("preformatted") << QStringList() << data("htmlsample-pre.htm");
    QTest::newRow("formatted") << QStringList{QStringLiteral("--html-formatted")} << data("htmlsample-formatted.htm");
}

// Without a window: stored settings (links on for a new user), the default
// colours; the title from the command line.
void TestHtmlExport::commandLine()
{
    QFETCH(QStringList, options);
    QFETCH(QString, golden);
    QTemporaryDir dir;
    // The sample is copied into a temporary folder, and the program writes htmlsample.html next to
    // it there.
    QVERIFY(QFile::copy(data("htmlsample.rtf"), dir.filePath(QStringLiteral("htmlsample.rtf"))));
    int code = 0;
    QByteArray err;
    run(QStringList{QStringLiteral("--convert-to"), QStringLiteral("html"), QStringLiteral("--html-title"),
                    QStringLiteral("Sample <Page>")}
            + options + QStringList{QStringLiteral("htmlsample.rtf")},
        dir.path(), dir.filePath(QStringLiteral("config")), &code, &err);
    QCOMPARE(code, 0);
    // Stderr must be empty, and its text is shown on failure.
    QVERIFY2(err.isEmpty(), err.constData());
    QByteArray expected = fileBytes(golden);
    // The program uses its default colours, so only the BODY tag differs from the golden file.
    expected.replace("<BODY BGCOLOR=\"#FFFF00\" TEXT=\"#000080\">", "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">");
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("htmlsample.html"))), expected);
}

// A page that cannot be put in place (a folder holds its name) is reported
// and leaves no partial file beside it.
void TestHtmlExport::commandLineFailureLeavesNothing()
{
    QTemporaryDir dir;
    QVERIFY(QFile::copy(data("htmlsample.rtf"), dir.filePath(QStringLiteral("htmlsample.rtf"))));
    const QString out = dir.filePath(QStringLiteral("out"));
    // A folder with the page's name blocks the save.
    QVERIFY(QDir().mkpath(out + QStringLiteral("/htmlsample.html")));
    int code = 0;
    QByteArray err;
    run({QStringLiteral("--convert-to"), QStringLiteral("html"), QStringLiteral("--outdir"), out,
         QStringLiteral("htmlsample.rtf")},
        dir.path(), dir.filePath(QStringLiteral("config")), &code, &err);
    // The program exits with 1, and stderr names the page with the save failure on the next line.
    QCOMPARE(code, 1);
    QVERIFY2(err.contains("htmlsample.html\nCannot save the file!"), err.constData());
    // Hidden entries are listed too, so the check shows that only the blocking folder is left and
    // no temporary file remains.
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("htmlsample.html")});
    QVERIFY(QFileInfo(out + QStringLiteral("/htmlsample.html")).isDir());
}

QTEST_GUILESS_MAIN(TestHtmlExport)
#include "tst_htmlexport.moc"
