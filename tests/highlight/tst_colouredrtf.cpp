#include "editor/DocumentStreams.h"
#include "editor/PlainText.h"
#include "highlight/Colouring.h"
#include "highlight/LexicalParser.h"

#include <QFile>
#include <QTextDocument>
#include <QtTest>

// A plain source coloured into RTF without building its document must give
// the very bytes that loading it, colouring it and saving it give.
class TestColouredRtf : public QObject
{
    Q_OBJECT

    static QByteArray throughDocument(const QByteArray &data, const TLexicalParser &parser)
    {
        QTextDocument doc;
        docstream::load(doc, data, docstream::Format::Text, 4);
        colouring::colourDocument(doc, parser);
        return docstream::save(doc, docstream::Format::Rtf, 4);
    }

    static QByteArray direct(const QByteArray &data, const TLexicalParser &parser)
    {
        const QString text = plaintext::importedText(plaintext::decode(data, 4));
        QList<RtfWriter::Span> spans;
        for (const colouring::StyledRun &r : colouring::styledRuns(text, 0, parser))
            spans.append({r.start, r.end, r.format});
        return docstream::savePlainAsRtf(text, spans);
    }

private slots:
    void sameBytes_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("empty") << "cpp.syn" << QByteArray();
        QTest::newRow("one line break") << "cpp.syn" << QByteArray("\n");
        QTest::newRow("comment first") << "cpp.syn" << QByteArray("// top\nint x;\n");
        QTest::newRow("comment across lines") << "cpp.syn"
                                              << QByteArray("a /* one\n two\n\n three */ b\n/*\n*/\nreturn 0;");
        QTest::newRow("CR LF and CR") << "cpp.syn" << QByteArray("int a;\r\n// b\r\rchar c = 'x';\r\n");
        QTest::newRow("tabs, braces, backslashes") << "cpp.syn"
                                                   << QByteArray("\tif (a) {\n\t\ts = \"\\\\n{}\";\t}\n");
        QTest::newRow("non-ASCII") << "python.syn"
                                   << QByteArray("# caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\ns = 'na\xc3\xafve'\n");
        QTest::newRow("control characters") << "shell.syn" << QByteArray("echo a\x01\x02 # x\x1f\n");
        QTest::newRow("sql") << "sql.syn" << QByteArray("SELECT a -- c\nFROM t WHERE b = 'x''y';\n");
        QTest::newRow("html") << "html.syn" << QByteArray("<p class=\"a\">x &amp; y<!-- c\n-->\n</p>");
        QTest::newRow("ini") << "ini.syn" << QByteArray("[s]\nk=v\n; c\n");
        QTest::newRow("pascal") << "pascal.syn" << QByteArray("begin { c\n } (* d *) x := 'q'; end.");
        QTest::newRow("css") << "css.syn" << QByteArray("a:hover { color: red; } /* c\n */");
        QTest::newRow("java") << "java.syn" << QByteArray("class A { /** d\n */ int n = 0x1F; }");
        QTest::newRow("javascript") << "javascript.syn" << QByteArray("const f = () => `t\n${x}`; // c");
        QFile header(QStringLiteral("/usr/include/c++/12/bits/stl_algo.h"));
        if (header.open(QIODevice::ReadOnly))
            QTest::newRow("a libstdc++ header") << "cpp.syn" << header.readAll();
    }

    void sameBytes()
    {
        QFETCH(QString, definition);
        QFETCH(QByteArray, source);
        TLexicalParser parser;
        QVERIFY(parser.LoadFromFile(QStringLiteral(QUILLORA_SOURCE_DIR "/resources/highlighters/") + definition).ok());
        const QByteArray expected = throughDocument(source, parser);
        const QByteArray got = direct(source, parser);
        if (got != expected) {
            qsizetype i = 0;
            while (i < got.size() && i < expected.size() && got.at(i) == expected.at(i))
                ++i;
            qWarning() << "first difference at" << i << "\n" << expected.mid(qMax(0, int(i) - 120), 240) << "\n"
                       << got.mid(qMax(0, int(i) - 120), 240);
        }
        QCOMPARE(got, expected);
    }

    void refusesWhatOnlyADocumentPlaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no-break space") << QStringLiteral("a\u00a0b");
        QTest::newRow("line separator") << QStringLiteral("a\u2028b");
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b");
        QTest::newRow("object") << QStringLiteral("a\ufffcb");
        QTest::newRow("carriage return") << QStringLiteral("a\rb");
    }

    void refusesWhatOnlyADocumentPlaces()
    {
        QFETCH(QString, text);
        QVERIFY(docstream::savePlainAsRtf(text, {}).isEmpty());
    }
};

QTEST_MAIN(TestColouredRtf)
#include "tst_colouredrtf.moc"
