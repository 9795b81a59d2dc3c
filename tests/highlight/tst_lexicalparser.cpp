#include "highlight/LexicalParser.h"

#include <QTemporaryDir>
#include <QTest>

class TestLexicalParser : public QObject
{
    Q_OBJECT

    static TLexicalParser::LoadResult load(TLexicalParser &p, const QByteArray &text)
    {
        return p.LoadFromText(text, QStringLiteral("/defs/test.syn"));
    }
    static QStringList tokens(const TLexicalParser &p, const QString &text)
    {
        QList<TToken> list;
        int state = 0, context = 0;
        p.Scan(text, state, context, 0, {}, &list);
        QStringList out;
        for (const TToken &t : list)
            out << text.mid(t.StartPos - 1, t.EndPos - t.StartPos + 1) + QLatin1Char(':') + t.Kind;
        return out;
    }

private slots:
    void statementsAndOptions()
    {
        TLexicalParser p;
        const auto r = load(p, "letter: 'a'..'z', 'A'..'Z', '_';\r\n"
                               "property(Language, \"Demo\"); // a comment\r\n"
                               "PROPERTY(IgnoreCase, \"no\");\r\n"
                               "a1(0, letter, 10); A1(10, letter, 10); A1(10, Any, 15, 1);\r\n"
                               "a2(15, Keyword) FOR \"begin\", \"end\";\r\n"
                               "A2(15, Ident);\r\n"
                               "HIGHLIGHT(TokenKind: Keyword, Foo, Color: Red, Style: [Bold, underline]);\r\n"
                               "Highlight(TokenKind: Keyword, Color: Blue);\r\n"
                               "\"a stray string is skipped\"\r\n");
        QVERIFY2(r.ok() && r.syntaxError.isEmpty(), qPrintable(r.syntaxError + r.failure));
        QCOMPARE(p.Alphabet[int('q')], QStringLiteral("letter"));
        QCOMPARE(p.Alphabet[int('_')], QStringLiteral("letter"));
        QVERIFY(p.Alphabet[int('1')].isEmpty());
        QCOMPARE(p.Property("language"), QStringLiteral("Demo"));
        QVERIFY(!p.IgnoreCase);
        QCOMPARE(p.Transitions.size(), 3);
        QCOMPARE(p.TokenRules.first().Words, (QStringList{"begin", "end"}));
        QCOMPARE(p.Highlights.size(), 2);
        QCOMPARE(p.FindHighlight("Keyword")->Color, quint32(0x0000FF)); // the first of the two
        QCOMPARE(p.FindHighlight("Keyword")->Style, quint8(1 | 4));
        QCOMPARE(p.FileName, QStringLiteral("/defs/test.syn"));
        // Case counts now: BEGIN is no keyword.
        QCOMPARE(tokens(p, "begin BEGIN."), (QStringList{"begin:Keyword", " :", "BEGIN:Ident", ".:"}));
    }

    void ignoreCaseValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("ignore");
        QTest::newRow("no") << QByteArray("no") << false;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("False") << QByteArray("False") << true;
        QTest::newRow("yes") << QByteArray("yes") << true;
    }
    void ignoreCaseValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, ignore);
        TLexicalParser p;
        load(p, "Property(IgnoreCase, \"" + value + "\");\r\nL: 'a'..'z','A'..'Z'; A1(0,L,10); A1(10,L,10); "
                "A2(10,K) for \"begin\";");
        QCOMPARE(p.IgnoreCase, ignore);
        QCOMPARE(tokens(p, "BEGIN").first(), ignore ? QStringLiteral("BEGIN:K") : QStringLiteral("BEGIN:"));
    }

    void classDetails()
    {
        TLexicalParser p;
        QVERIFY(load(p, "Up: 'z'..'a'; Sharp: #321; Q: '''; any: 'x'; A1(0, any, 5); A1(0, Any, 6);").syntaxError.isEmpty());
        for (int c = 'a'; c <= 'z'; ++c)
            QVERIFY(p.Alphabet[c] != QLatin1String("Up") || c == 'x'); // nothing assigned by z..a
        QCOMPARE(p.Alphabet[65], QStringLiteral("Sharp")); // #321 is #65
        QCOMPARE(p.Alphabet[int('\'')], QStringLiteral("Q"));
        // "any" is a class of that name; only "Any" is the wildcard.
        QCOMPARE(p.Transitions[0].ClassName, QStringLiteral("any"));
        int state = 0;
        QVERIFY(p.FindTransition(state, "Q", 0));
        QCOMPARE(state, 6);
    }

    void syntaxErrors_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no colon") << QByteArray("L 'a';") << "Error: \":\" expected.";
        QTest::newRow("no char") << QByteArray("L: x;") << "Error: char expected.";
        QTest::newRow("class end") << QByteArray("L: 'a' 'b';") << "Error: \";\" or \",\" expected.";
        QTest::newRow("statement start") << QByteArray("; L: 'a';") << "Error: Identifier expected.";
        QTest::newRow("tab at start") << QByteArray("\tL: 'a';") << "Error: Identifier expected.";
        QTest::newRow("tab inside") << QByteArray("A1(0,\tL,1);") << "Error: Identifier expected.";
        QTest::newRow("property paren") << QByteArray("Property IgnoreCase;") << "Error: \"(\" expected.";
        QTest::newRow("property value") << QByteArray("Property(X, Y);") << "Error: String expected.";
        QTest::newRow("property close") << QByteArray("Property(X, \"Y\";") << "Error: \")\" expected.";
        QTest::newRow("property end") << QByteArray("Property(X, \"Y\")") + "\r\nL:'a';" << "Error: \";\" expected.";
        QTest::newRow("A1 number") << QByteArray("A1(x, L, 1);") << "Error: Integer Value expected.";
        QTest::newRow("A1 comma") << QByteArray("A1(0 L, 1);") << "Error: \",\" expected.";
        QTest::newRow("A1 class") << QByteArray("A1(0, 5, 1);") << "Error: Identifier expected.";
        QTest::newRow("A1 context any") << QByteArray("A1(0, L, 1, 0, any);") << "Error: Integer Value expected.";
        QTest::newRow("A1 close") << QByteArray("A1(0, L, 1;") << "Error: \")\" expected.";
        QTest::newRow("A2 kind") << QByteArray("A2(1, 2);") << "Error: Identifier expected.";
        QTest::newRow("A2 word") << QByteArray("A2(1, K) for begin;") << "Error: String expected.";
        QTest::newRow("A2 end") << QByteArray("A2(1, K) \"x\";") << "Error: \";\" or \",\" expected.";
        QTest::newRow("Highlight colon") << QByteArray("Highlight(TokenKind K);") << "Error: \":\" expected.";
        QTest::newRow("Highlight bracket") << QByteArray("Highlight(Style: Bold);") << "Error: \"[\" expected.";
        QTest::newRow("Highlight style name") << QByteArray("Highlight(Style: [Fat]);") << "Error: Identifier expected.";
        QTest::newRow("Highlight style list") << QByteArray("Highlight(Style: [Bold Italic]);") << "Error: \"]\" or \",\" expected.";
        QTest::newRow("Highlight item") << QByteArray("Highlight(TokenKind: K Color: Red);") << "Error: \")\" or \",\" expected.";
        QTest::newRow("Highlight end") << QByteArray("Highlight(TokenKind: K)") + "\r\nL:'a';" << "Error: \";\" expected.";
        QTest::newRow("back too far") << QByteArray("L: 'a'; A1(0, L, 10); A1(10, L, 11, 3);")
                                      << "Error: A1(10, L, 11, 3) gives back more characters than a token in state 10 holds.";
        QTest::newRow("back to 0") << QByteArray("L: 'a'; A1(0, L, 10); A1(10, L, 0);")
                                   << "Error: A1(10, L, 0) returns to state 0 without Back.";
    }
    void syntaxErrors()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        TLexicalParser p;
        const auto r = load(p, text);
        QVERIFY(r.ok());
        QCOMPARE(r.syntaxError, error);
        QCOMPARE(p.FileName, QStringLiteral("/defs/test.syn"));
    }

    void failuresFromOutside()
    {
        TLexicalParser p;
        auto r = p.LoadFromFile("/no/such/file.syn");
        QCOMPARE(r.failure, QStringLiteral("Cannot open file /no/such/file.syn"));
        QVERIFY(p.FileName.isEmpty());
        r = load(p, "A1(0, L");
        QVERIFY(r.failure.startsWith("List index out of bounds ("));
        QVERIFY(p.FileName.isEmpty());
        r = load(p, "Highlight(TokenKind: K, Color: Mauve);");
        QCOMPARE(r.failure, QStringLiteral("'clMauve' is not a valid integer value"));
        r = load(p, "A1(0, L, 99999999999);");
        QCOMPARE(r.failure, QStringLiteral("'99999999999' is not a valid integer value"));
        // Rules before the failure stay.
        r = load(p, "L: 'a'; A1(0, L, 1); A1(1, L, 4294967296);");
        QVERIFY(!r.ok());
        QCOMPARE(p.Transitions.size(), 1);
        // An empty definition: every character a token of its own, no kinds.
        r = load(p, "");
        QVERIFY(r.ok() && r.syntaxError.isEmpty());
        QCOMPARE(tokens(p, "ab"), (QStringList{"a:", "b:"}));
    }

    void utf8AndLatin1Definitions()
    {
        TLexicalParser p;
        // UTF-8: Cyrillic classes, words and names.
        auto r = load(p, "Letter: 'a'..'z', 'А'..'Я', 'а'..'я', 'Ё', 'ё';\r\n"
                         "Property(Language, \"Паскаль\");\r\n"
                         "A1(0, Letter, 10); A1(10, Letter, 10);\r\n"
                         "A2(10, Keyword) for \"начало\", \"ёлка\";\r\n"
                         "Highlight(TokenKind: Keyword, Color: Red);\r\n");
        QVERIFY2(r.ok() && r.syntaxError.isEmpty(), qPrintable(r.syntaxMessage() + r.failureMessage()));
        QCOMPARE(p.Property("Language"), QStringLiteral("Паскаль"));
        QCOMPARE(tokens(p, QStringLiteral("НАЧАЛО конец Ёлка")),
                 (QStringList{"НАЧАЛО:Keyword", " :", "конец:", " :", "Ёлка:Keyword"}));
        // Latin-1 when the bytes are no UTF-8.
        r = load(p, "Property(Language, \"Caf\xE9\");\r\nL: '\xE9';");
        QVERIFY(r.ok() && r.syntaxError.isEmpty());
        QCOMPARE(p.Property("Language"), QStringLiteral("Café"));
        QCOMPARE(p.Alphabet[0xE9], QStringLiteral("L"));
        // The same letter written in UTF-8, after a byte-order mark.
        r = load(p, "\xEF\xBB\xBFProperty(Language, \"Caf\xC3\xA9\");\r\nL: '\xC3\xA9';");
        QVERIFY2(r.ok() && r.syntaxError.isEmpty(), qPrintable(r.syntaxMessage()));
        QCOMPARE(p.Property("Language"), QStringLiteral("Café"));
        QCOMPARE(p.Alphabet[0xE9], QStringLiteral("L"));
    }

    void messagesNameFileAndLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("class without colon")
            << QByteArray("L: 'a';\r\n// a comment\r\nM 'b';") << "test.syn:3: \":\" expected.";
        QTest::newRow("semicolon missing at the line's end")
            << QByteArray("Property(X, \"Y\")\r\nL: 'a';") << "test.syn:1: \";\" expected.";
        QTest::newRow("number on the next line") << QByteArray("L: 'a';\r\nA1(0, L,\r\n  x);")
                                                 << "test.syn:3: Integer Value expected.";
        QTest::newRow("after a string of two lines")
            << QByteArray("Property(X, \"two\r\nlines\");\r\nA2(1, 2);") << "test.syn:3: Identifier expected.";
        QTest::newRow("style name") << QByteArray("Highlight(TokenKind: K,\n Style: [Bold,\n Fat]);")
                                    << "test.syn:3: Identifier expected.";
        QTest::newRow("rule that stalls") << QByteArray("L: 'a';\r\nA1(0, L, 10);\r\nA1(10, L, 0);")
                                          << "test.syn:3: A1(10, L, 0) returns to state 0 without Back.";
        QTest::newRow("cut off by the end") << QByteArray("L: 'a';\r\nA1(0, L\r\n\r\n")
                                            << "test.syn:2: List index out of bounds (9)";
        QTest::newRow("unknown colour") << QByteArray("L: 'a';\rHighlight(TokenKind: K,\r Color: Mauve);")
                                        << "test.syn:3: 'clMauve' is not a valid integer value";
        QTest::newRow("number too large") << QByteArray("\n\nA1(0, L, 1,\n 99999999999);")
                                          << "test.syn:4: '99999999999' is not a valid integer value";
    }
    void messagesNameFileAndLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        TLexicalParser p;
        const auto r = load(p, text);
        QCOMPARE(r.ok() ? r.syntaxMessage() : r.failureMessage(), message);
        // A file that cannot be opened has no line: its path as it was given.
        QCOMPARE(p.LoadFromFile("defs/../none.syn").failureMessage(), QStringLiteral("Cannot open file defs/../none.syn"));
    }

    void manyKeywords()
    {
        // Word lists are sets: the order of the rules still decides.
        QByteArray text = "L: 'a'..'z', 'A'..'Z', '0'..'9'; A1(0, L, 10); A1(10, L, 10);\r\nA2(10, Many) for ";
        for (int i = 0; i < 20000; ++i)
            text += "\"word" + QByteArray::number(i) + "\", ";
        text += "\"last\";\r\nA2(10, Other) for \"word7\", \"other\";\r\nA2(10, Plain);";
        TLexicalParser p;
        auto r = load(p, text);
        QVERIFY2(r.ok() && r.syntaxError.isEmpty(), qPrintable(r.syntaxMessage()));
        QCOMPARE(tokens(p, "word7 WORD19999 last other words"),
                 (QStringList{"word7:Many", " :", "WORD19999:Many", " :", "last:Many", " :", "other:Other", " :",
                              "words:Plain"}));
        r = load(p, "Property(IgnoreCase, \"No\"); " + text);
        QVERIFY(r.ok() && r.syntaxError.isEmpty());
        QCOMPARE(tokens(p, "word7 WORD7"), (QStringList{"word7:Many", " :", "WORD7:Plain"}));
    }

    void stringsAndComments()
    {
        TLexicalParser p;
        const auto r = load(p, "Property(Language, \"two\r\nlines // not a comment\");\r\n// a comment line\r\n");
        QVERIFY(r.syntaxError.isEmpty());
        QCOMPARE(p.Property("Language"), QStringLiteral("two\r\nlines // not a comment"));
    }

    void scanner()
    {
        TLexicalParser p;
        load(p, "L: 'a'..'z'; A1(0, L, 10); A1(10, L, 10); A2(10, Word); Highlight(TokenKind: Word, Color: Red, "
                "Style: [Underline]);");
        QCOMPARE(tokens(p, "ab+"), (QStringList{"ab:Word", "+:"}));
        QList<QList<int>> calls;
        int state = 0, context = 0;
        p.Scan("ab+", state, context, 0, [&calls](int s, int e, quint32 c, quint8 st) {
            calls.append({s, e, int(c), st});
        }, nullptr);
        QCOMPARE(calls, (QList<QList<int>>{{0, 2, 0x0000FF, 4}}));
        QCOMPARE(tokens(p, "x yz"), (QStringList{"x:Word", " :", "yz:Word"}));

        // Words ended by Any with Back: the last word of a text has no kind.
        TLexicalParser q;
        load(q, "L: 'a'..'z'; A1(0, L, 10); A1(10, L, 10); A1(10, Any, 15, 1); A2(15, Word);");
        QCOMPARE(tokens(q, "ab cd"), (QStringList{"ab:Word", " :", "cd:"}));

        // A wildcard shadows the transitions after it.
        TLexicalParser w;
        load(w, "L: 'a'..'z'; D: '0'..'9'; A1(0, Any, 7); A1(0, D, 8); A2(7, Any7); A2(8, Digits);");
        QCOMPARE(tokens(w, "1"), QStringList{"1:Any7"});
        // A context set by a token rule steers the next ones.
        TLexicalParser c;
        load(c, "L: 'a'..'z'; A1(0, L, 10); A1(10, L, 10); A2(10, Start, 0, 1) for \"begin\"; A2(10, Inside, 1);"
                "A2(10, Outside);");
        QCOMPARE(tokens(c, "x begin y"), (QStringList{"x:Outside", " :", "begin:Start", " :", "y:Inside"}));
    }
};

QTEST_MAIN(TestLexicalParser)
#include "tst_lexicalparser.moc"
