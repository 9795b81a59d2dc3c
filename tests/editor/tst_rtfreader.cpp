/*
 * Unit tests of RtfReader. Most cases feed a literal RTF string through readRtf and compare the
 * plain text from plaintext::documentText or exportText, or the structural dump from dumpDocument,
 * with an expected value. Other cases write the document back with RtfWriter and read it again,
 * insert RTF into an existing document through a cursor, or read fixture files from the fuzz
 * corpus. A few bound the time and peak memory of reading hostile or very large input. Only
 * readRtf hands out ownership, and every caller wraps its result in std::unique_ptr.
 */
#include "DocumentDump.h"
#include "editor/PlainText.h"
#include "editor/RtfControlWords.h"
#include "editor/RtfReader.h"
#include "editor/RtfWriter.h"
#include "editor/TextProperties.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <cstring>

namespace {

QTextDocument *readRtf(const QByteArray &rtf)
{
    // Returns a new document owned by the caller, or nullptr when read() reports failure, in which
    // case the partly filled document is deleted here; every call sets code page 1252 as the
    // reader's default.
    auto *doc = new QTextDocument;
    RtfReader reader;
    reader.setDefaultCodePage(1252);
    if (!reader.read(rtf, *doc)) {
        delete doc;
        return nullptr;
    }
    return doc;
}

QString textOf(const QByteArray &rtf)
{
    std::unique_ptr<QTextDocument> doc(readRtf(rtf));
    // A failed read yields "<not rtf>", which no expected value equals, so the comparison fails
    // with a readable message instead of dereferencing null.
    return doc ? plaintext::documentText(*doc) : QStringLiteral("<not rtf>");
}

QString dumpOf(const QByteArray &rtf)
{
    // Same fallback as textOf, but around the structural dump.
    std::unique_ptr<QTextDocument> doc(readRtf(rtf));
    return doc ? dumpDocument(*doc) : QStringLiteral("<not rtf>");
}

QByteArray hex(const QByteArray &bytes)
{
    // Gives two lower-case hex digits per byte, the form that \pict data takes in the pictures
    // test.
    return bytes.toHex();
}

QByteArray corpusFile(const QString &name)
{
    // A missing or unreadable fixture gives an empty array, which hostileStructure rejects before
    // reading.
    QFile file(QStringLiteral(QUILLORA_SOURCE_DIR "/fuzz/corpus/rtf/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The most memory the process has held since the last reset, in bytes; -1
// where the system does not tell.
qint64 peakMemory()
{
    // On a line such as "VmHWM:   51200 kB", the text after the six-character key is trimmed, its
    // first word 51200 is taken and multiplied by 1024 to give 52428800 bytes; a system without
    // this file, or without that line, gives -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to this Linux file resets the peak that VmHWM reports; success needs both the
    // open and a write of exactly one byte.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void controlWordTableSorted();
    void text_data();
    void text();
    void symbolFonts_data();
    void symbolFonts();
    void symbolFontsWrittenBack_data();
    void symbolFontsWrittenBack();
    void characterFormats_data();
    void characterFormats();
    void paragraphFormats_data();
    void paragraphFormats();
    void lists_data();
    void lists();
    void longListsKeepCounting();
    void tables_data();
    void tables();
    void pictures();
    void hyperlinks();
    void notRtf();
    void insertAtCursor();
    void hostileInputEnds_data();
    void hostileInputEnds();
    void parametersBeyondRange_data();
    void parametersBeyondRange();
    void hostileStructure_data();
    void hostileStructure();
    void longLineHeldOnce();
};

void TestRtfReader::controlWordTableSorted()
{
    int count = 0;
    const RtfControlWord *table = controlWordTable(&count);
    QVERIFY(count > 100);
    // Each name must compare strictly greater than the one before, so the table is ordered and no
    // name appears twice; a failure prints the word that is out of place.
    for (int i = 1; i < count; ++i)
        QVERIFY2(std::strcmp(table[i - 1].name, table[i].name) < 0, table[i].name);
    // Lookup must return the very table entry, compared by address, for every name.
    for (int i = 0; i < count; ++i)
        QCOMPARE(lookupControlWord(table[i].name), &table[i]);
    QVERIFY(!lookupControlWord("nosuchword"));
}

// Text that comes out of tricky encodings and structures.
void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("{\\rtf1 Hello}") << QStringLiteral("Hello");
    QTest::newRow("uc1 skips one fallback") << QByteArray("{\\rtf1 a\\u233?b}") << QStringLiteral("a\u00e9b");
    QTest::newRow("uc0 skips nothing") << QByteArray("{\\rtf1\\uc0 a\\u233 b}") << QStringLiteral("a\u00e9b");
    QTest::newRow("uc2 with a double-byte fallback")
        << QByteArray("{\\rtf1\\ansicpg932{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0\\uc2\\u12354\\'82\\'a0x}")
        << QStringLiteral("\u3042x");
    // A hex escape and a control word each count as one fallback unit, so \'80 and \tab are both
    // skipped.
    QTest::newRow("uc2 fallback of a hex and a control word")
        << QByteArray("{\\rtf1\\uc2\\u8364\\'80\\tab x}") << QStringLiteral("\u20acx");
    // Negative values add 65536: -10179 gives 0xD83D and -8704 gives 0xDE00, a high and a low
    // surrogate that join into U+1F600.
    QTest::newRow("negative value and surrogates")
        << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("\U0001F600");
    QTest::newRow("fallback skipping ends at a group") << QByteArray("{\\rtf1\\uc3 \\u955{}ab}") << QStringLiteral("\u03bbab");
    QTest::newRow("uc is scoped to its group") << QByteArray("{\\rtf1 {\\uc0 \\u955}\\u956?}") << QStringLiteral("\u03bb\u03bc");
    // After the space that ends \bin5, the five bytes {}}\{ are binary data and change no nesting;
    // b and the final brace follow them.
    QTest::newRow("bin run holding braces") << QByteArray("{\\rtf1 a\\bin5 {}}\\{b}") << QStringLiteral("ab");
    // A \bin count past the end takes all the rest of the data, so xyz is not text.
    QTest::newRow("bin longer than the data") << QByteArray("{\\rtf1 a\\bin99 xyz") << QStringLiteral("a");
    QTest::newRow("unclosed group at the end") << QByteArray("{\\rtf1 {\\b bold") << QStringLiteral("bold");
    // Text after the brace that closes the outer group is not read.
    QTest::newRow("stray close brace") << QByteArray("{\\rtf1 before}} after") << QStringLiteral("before");
    // The explicit length keeps the NUL byte and what follows it in the data; none of it is read
    // as text.
    QTest::newRow("text after the last brace") << QByteArray("{\\rtf1 kept}\r\n\0trailing", 27) << QStringLiteral("kept");
    // A \' without two hex digits gives no character: the zz stays as text, and the lone 4 before
    // the brace is dropped.
    QTest::newRow("invalid hex escape") << QByteArray("{\\rtf1 a\\'zzb\\'4}") << QStringLiteral("azzb");
    // Hex bytes follow the code page of the current font's \fcharset, which switches mid-paragraph
    // when \f1 follows \f0.
    QTest::newRow("code page of the font") << QByteArray(
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1\\fcharset0 Arial;}}\\f0 \\'cf\\'f0\\'e8 \\f1\\'e9}")
                                           << QStringLiteral("\u041f\u0440\u0438 \u00e9");
    // The font's \fcharset0 outranks the document's \ansicpg932, so \'85 is read as in code page
    // 1252; \par comes out as CR LF.
    QTest::newRow("fcharset 0 is Western whatever the document")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset0 Times;}}\\f0 \\'85\\par x}")
        << QStringLiteral("\u2026\r\nx");
    QTest::newRow("symbols") << QByteArray("{\\rtf1 \\bullet\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote|\\~|\\-|\\_|\\{\\}\\\\}")
                             << QStringLiteral("\u2022\u2014\u2013\u2018\u2019\u201c\u201d|\u00a0|\u00ad|\u2011|{}\\");
    // documentText renders \tab as a tab, \line as a vertical tab and \par as CR LF.
    QTest::newRow("tab and line break") << QByteArray("{\\rtf1 a\\tab b\\line c\\par d}") << QStringLiteral("a\tb\vc\r\nd");
    // The last \par closes the final paragraph and adds none, so only a second \par leaves an
    // empty line.
    QTest::newRow("the last par is the final paragraph mark") << QByteArray("{\\rtf1 a\\par}") << QStringLiteral("a");
    QTest::newRow("an empty paragraph before it stays") << QByteArray("{\\rtf1 a\\par\\par}") << QStringLiteral("a\r\n");
    // A backslash followed by a line feed acts as \par.
    QTest::newRow("backslash line end is a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << QStringLiteral("a\r\nb");
    QTest::newRow("skipped destinations") << QByteArray(
        "{\\rtf1{\\info{\\title T}}{\\*\\unknown x}{\\header H}{\\footnote F}{\\stylesheet{S;}}{\\*\\generator G;}Body}")
                                          << QStringLiteral("Body");
    // A writer that forgot the backslash of "\\*": the star is text, as other readers show it.
    QTest::newRow("generator without its star") << QByteArray("{\\rtf1{*\\generator Writer 1.0;}Body}") << QStringLiteral("*Body");
    // \chftn stands for the footnote number, here 1, while the footnote group with its own \chftn
    // is skipped.
    QTest::newRow("footnote reference number") << QByteArray("{\\rtf1 A{\\super\\chftn}{\\footnote{\\super\\chftn} note} b}")
                                               << QStringLiteral("A1 b");
    // Only the field result shows, never the instruction.
    QTest::newRow("field result kept") << QByteArray("{\\rtf1 Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}")
                                       << QStringLiteral("Page 7");
    // The \listtext group is skipped, so the label is not also read as text.
    QTest::newRow("list text not duplicated") << QByteArray("{\\rtf1{\\listtext 1.\\tab}\\pard Item}") << QStringLiteral("Item");
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(textOf(rtf), text);
}

// Text in symbol fonts as Word and other writers store it: bytes of a
// \fcharset2 font, private-use characters, and list bullets whose level
// names its font after the level text.
void TestRtfReader::symbolFonts_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // The font table is complete but the \rtf1 group is left open; row() appends each body and the
    // closing brace. \f7 carries a symbol font's name with \fcharset0, and the row that uses it
    // expects plain text.
    const QByteArray fonts = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                             "{\\f1\\froman\\fcharset2\\fprq2 Symbol;}{\\f2\\fnil\\fcharset2 Wingdings;}"
                             "{\\f3\\fnil\\fcharset2 Webdings;}{\\f4\\fnil\\fcharset2 Wingdings 2;}"
                             "{\\f5\\fnil\\fcharset2 Wingdings 3;}{\\f6\\fnil\\fcharset2 Marlett;}"
                             "{\\f7\\fnil\\fcharset0 Wingdings;}}";
    auto row = [&](const char *name, const QByteArray &body, const QString &text) {
        QTest::newRow(name) << (fonts + body + "}") << text;
    };
    row("Wingdings l is a black circle", "{\\f2 l} item", QStringLiteral("\u25cf item"));
    row("Wingdings bullets of Word's gallery", "{\\f2 \\'a7\\'d8\\'fc\\'76\\'71\\'6e}",
        QStringLiteral("\u25aa\u27a2\u2713\u2756\u2751\u25a0"));
    row("Symbol middle dot is a bullet", "{\\f1\\'b7} item", QStringLiteral("\u2022 item"));
    row("Symbol Greek letters", "{\\f1 abgdp W} = {\\f1\\'b4\\'a5}", QStringLiteral("\u03b1\u03b2\u03b3\u03b4\u03c0 \u03a9 = \u00d7\u221e"));
    row("Symbol digits and operators stay", "{\\f1 2+3=5}", QStringLiteral("2+3=5"));
    // Adding 65536, -3913 gives 0xF0B7 and -3988 gives 0xF06C: private-use codes whose low bytes
    // b7 and 6c are the Symbol and Wingdings bytes of the rows above, with the same results.
    row("Word's private-use characters", "{\\f1\\u-3913 ?}{\\f2\\u-3988 ?}", QStringLiteral("\u2022\u25cf"));
    row("Webdings", "{\\f3\\'61}", QStringLiteral("\u2714"));
    row("Wingdings 2 and 3", "{\\f4\\'52}{\\f5\\'70}", QStringLiteral("\u2611\u25b2"));
    row("a symbol font without a table keeps its letters", "{\\f6 a}", QStringLiteral("a"));
    row("a symbol font's name without fcharset2 is a text font", "{\\f7 l}", QStringLiteral("l"));
    row("the font ends with its group", "{\\f2 l}l", QStringLiteral("\u25cfl"));
    // The font set inside the field result decides the character, not the SYMBOL instruction.
    row("a field result in a symbol font", "{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}{\\fldrslt\\f1 \\'b7}}",
        QStringLiteral("\u2022"));
    // The level's \f follows the level text in the first two lists and precedes it in the third;
    // all three bullets must still be read in that font.
    const QByteArray lists =
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0\\levelfollow0"
        "\\levelstartat1{\\leveltext\\leveltemplateid67698689\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fbias0 \\fi-360\\li720}"
        "\\listid1}{\\list\\listtemplateid2{\\listlevel\\levelnfc23{\\leveltext\\'01\\'a7;}{\\levelnumbers;}\\f2\\fi-360\\li720}"
        "\\listid2}{\\list\\listtemplateid3{\\listlevel\\levelnfc23\\f2{\\leveltext\\'01l;}{\\levelnumbers;}}\\listid3}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}{\\listoverride\\listid3\\ls3}}";
    row("list bullets in the level's symbol font", lists + "\\pard\\ls1 one\\par\\pard\\ls2 two\\par\\pard\\ls3 three",
        QStringLiteral("\u2022 one\r\n\u25aa two\r\n\u25cf three"));
}

void TestRtfReader::symbolFonts()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    std::unique_ptr<QTextDocument> doc(readRtf(rtf));
    QVERIFY(doc);
    // exportText includes list labels, which the list row needs.
    QCOMPARE(plaintext::exportText(*doc), text);
}

void TestRtfReader::symbolFontsWrittenBack_data()
{
    // Reuses every row of symbolFonts, so both tests cover the same inputs.
    symbolFonts_data();
}

// What we write reads back as the same characters, here and in any reader
// that knows no symbol fonts: they are written as Unicode.
void TestRtfReader::symbolFontsWrittenBack()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    std::unique_ptr<QTextDocument> doc(readRtf(rtf));
    QVERIFY(doc);
    const QByteArray written = RtfWriter().write(*doc);
    // No symbol-font charset may be written; the written RTF is printed on failure.
    QVERIFY2(!written.contains("fcharset2"), written.constData());
    std::unique_ptr<QTextDocument> again(readRtf(written));
    QVERIFY(again);
    QCOMPARE(plaintext::exportText(*again), text);
    if (text.contains(QChar(0x25cf)))
        QVERIFY2(written.contains("\\u9679?"), written.constData());
}

void TestRtfReader::characterFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("dump");
    // Colour 0 is the empty entry before the first semicolon, so \cf0 and \highlight0 clear the
    // colour; entries 1 and 2 are red and blue.
    const QByteArray head = "{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    auto row = [&](const char *name, const char *body, const char *runs) {
        // Each row expects one unformatted paragraph: "P[] ", then the runs, then a newline.
        QTest::newRow(name) << (head + body + "}") << QStringLiteral("P[] ") + QString::fromUtf8(runs) + u'\n';
    };
    row("default font and size", "x", "{\"x\" font=Arial size=12}");
    // \fs counts half points, so 21 gives 10.5.
    row("font and half-point size", "\\f1\\fs21 x", "{\"x\" font=Courier New size=10.5}");
    row("bold italic", "\\b\\i x\\b0 y", "{\"x\" font=Arial size=12 b i} {\"y\" font=Arial size=12 i}");
    row("underline kinds", "\\ul a\\uldb b\\ulwave c\\ulnone d",
        "{\"a\" font=Arial size=12 u1} {\"b\" font=Arial size=12 u1 uldb} {\"c\" font=Arial size=12 u6} "
        "{\"d\" font=Arial size=12}");
    row("strike and double strike", "\\strike a\\strike0\\striked1 b", "{\"a\" font=Arial size=12 strike} "
                                                                       "{\"b\" font=Arial size=12 strike dstrike}");
    row("colours", "\\cf1 a\\cf2\\highlight1 b\\cf0\\highlight0 c",
        "{\"a\" font=Arial size=12 fg=#ff0000} {\"b\" font=Arial size=12 fg=#0000ff bg=#ff0000} {\"c\" font=Arial size=12}");
    row("sub and superscript", "\\sub a\\super b\\nosupersub c",
        "{\"a\" font=Arial size=12 sub} {\"b\" font=Arial size=12 super} {\"c\" font=Arial size=12}");
    row("raised and lowered", "\\up6 a\\dn4 b", "{\"a\" font=Arial size=12 raise=6} {\"b\" font=Arial size=12 raise=-4}");
    // \expndtw is in twips and \expnd in quarter points: 40 twips is 2 pt, and -2 quarters is -0.5
    // pt.
    row("expanded", "\\expndtw40 a\\expnd-2 b", "{\"a\" font=Arial size=12 spacing=2} {\"b\" font=Arial size=12 spacing=-0.5}");
    row("protected and hidden", "\\protect a\\protect0\\v b", "{\"a\" font=Arial size=12 protected} {\"b\" font=Arial size=12 hidden}");
    row("caps", "\\caps a\\scaps b", "{\"a\" font=Arial size=12 caps} {\"b\" font=Arial size=12 scaps}");
    // The \i ends with its group while the \b set outside stays; \plain then clears everything
    // except the default font and size.
    row("plain resets, groups restore", "\\b a{\\i b}c\\plain d",
        "{\"a\" font=Arial size=12 b} {\"b\" font=Arial size=12 b i} {\"c\" font=Arial size=12 b} {\"d\" font=Arial size=12}");
}

void TestRtfReader::characterFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, dump);
    QCOMPARE(dumpOf(rtf), dump);
}

void TestRtfReader::paragraphFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("dump");
    // The font and 10-point size are set once; \pard resets only paragraph properties, so every
    // run keeps them.
    const QByteArray head = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    auto row = [&](const char *name, const char *body, const char *dump) {
        QTest::newRow(name) << (head + body + "}") << QString::fromUtf8(dump);
    };
    row("alignment", "\\qc a\\par\\pard\\qr b\\par\\pard\\qj c",
        "P[center] {\"a\" font=Arial size=10}\nP[right] {\"b\" font=Arial size=10}\nP[justify] {\"c\" font=Arial size=10}\n");
    // Twips become dump units at fifteen to one: 720 gives 48, 360 gives 24, 120 gives 8 and 240
    // gives 16.
    row("indents and spacing in twips", "\\li720\\ri360\\fi-360\\sb120\\sa240 a",
        "P[left=48 right=24 indent=-24 before=8 after=16] {\"a\" font=Arial size=10}\n");
    // With \slmult1 the value is a multiple of 240: 360 / 240 = 1.5, dumped as 150.
    row("proportional line spacing", "\\sl360\\slmult1 a", "P[line=1:150] {\"a\" font=Arial size=10}\n");
    // With \slmult0 a negative \sl is exact and a positive one is at-least; both are 300 / 15 =
    // 20.
    row("exact and at-least spacing", "\\sl-300\\slmult0 a\\par\\pard\\sl300\\slmult0 b",
        "P[line=2:20] {\"a\" font=Arial size=10}\nP[line=3:20] {\"b\" font=Arial size=10}\n");
    // Alignment and leader words apply to the \tx that follows them: \tqr\tldot go with 2880 and
    // \tqc with 4320, and each position is divided by 15.
    row("tab stops with alignment and leader", "\\tx1440\\tqr\\tldot\\tx2880\\tqc\\tx4320 a\\tab b",
        "P[tab=0@96 tab=1@192 tab=2@288 leaders=0,1,0] {\"a<tab>b\" font=Arial size=10}\n");
    row("keep, keep with next, page break before", "\\keep\\keepn\\pagebb a",
        "P[keep keepnext pagebreak] {\"a\" font=Arial size=10}\n");
    // \page ends the paragraph and gives the next one a page break, just as \par followed by \page
    // does.
    row("page break symbol", "a\\page b\\par\\page c",
        "P[] {\"a\" font=Arial size=10}\nP[pagebreak] {\"b\" font=Arial size=10}\nP[pagebreak] {\"c\" font=Arial size=10}\n");
    // \pard drops both the centring and the indent.
    row("pard resets", "\\qc\\li720 a\\par\\pard b", "P[center left=48] {\"a\" font=Arial size=10}\nP[] {\"b\" font=Arial size=10}\n");
}

void TestRtfReader::paragraphFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, dump);
    QCOMPARE(dumpOf(rtf), dump);
}

void TestRtfReader::lists_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // List 10 has a decimal first level starting at 3 and a lettered second level, and list 20 a
    // bullet; \ls1 and \ls2 reach them through the override table.
    const QByteArray table =
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'03\\'00.\\'01;}{\\levelnumbers\\'01\\'03;}}"
        "\\listid10}{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}}\\listid20}}"
        "{\\*\\listoverridetable{\\listoverride\\listid10\\ls1}{\\listoverride\\listid20\\ls2}}";
    // The second level restarts at a after each first-level item, and its label carries the
    // parent's number.
    QTest::newRow("numbered from its start, nested levels restart")
        << ("{\\rtf1" + table + "\\pard\\ls1 one\\par two\\par\\ilvl1 sub\\par sub\\par\\ilvl0 three\\par\\ilvl1 sub}")
        << QStringLiteral("3. one\r\n4. two\r\n4.a sub\r\n4.b sub\r\n5. three\r\n5.a sub");
    QTest::newRow("bullets") << ("{\\rtf1" + table + "\\pard\\ls2 a\\par b}") << QStringLiteral("\u2022 a\r\n\u2022 b");
    // \ls7 has no override entry, so the paragraph gets no label.
    QTest::newRow("undefined list shows no label") << QByteArray("{\\rtf1\\pard\\ls7 a}") << QStringLiteral("a");
    // In the old \pn form, the \pntext label is skipped and the label is rebuilt from \pn.
    QTest::newRow("old form: bullets") << QByteArray("{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}{\\pntext x\\tab}a\\par b}")
                                       << QStringLiteral("\u2022 a\r\n\u2022 b");
    // \pnstart4 begins the numbering at 4, the next paragraph continues at 5, and \pard ends the
    // numbering for c.
    QTest::newRow("old form: numbers from pnstart")
        << QByteArray("{\\rtf1\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart4{\\pntxta .}}a\\par b\\par\\pard c}")
        << QStringLiteral("4. a\r\n5. b\r\nc");
}

void TestRtfReader::longListsKeepCounting()
{
    // Items are held in runs of limited length; the numbers run on across
    // runs and across paragraphs that interrupt the list.
    QByteArray rtf = "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid1}}"
                     "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
    // 600 items, then a plain paragraph and one more item: 602 lines in all.
    for (int i = 1; i <= 600; ++i)
        rtf += "\\pard\\ls1 item\\par";
    rtf += "\\pard between\\par\\pard\\ls1 last}";
    std::unique_ptr<QTextDocument> doc(readRtf(rtf));
    QVERIFY(doc);
    const QStringList lines = plaintext::exportText(*doc).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 602);
    QCOMPARE(lines.at(0), QStringLiteral("1. item"));
    // Index 256 is the 257th item, a count past the first 256.
    QCOMPARE(lines.at(256), QStringLiteral("257. item"));
    QCOMPARE(lines.at(599), QStringLiteral("600. item"));
    QCOMPARE(lines.at(600), QStringLiteral("between"));
    // The item after the interruption continues at 601 instead of restarting.
    QCOMPARE(lines.at(601), QStringLiteral("601. last"));
}

void TestRtfReader::lists()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    std::unique_ptr<QTextDocument> doc(readRtf(rtf));
    QVERIFY(doc);
    QCOMPARE(plaintext::exportText(*doc), text);
}

// A table at the start of the document or of a cell has the empty paragraph
// ahead of it that Qt's model keeps there.
void TestRtfReader::tables_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("dump");
    // \clcbpat1 applies only to the \cellx that follows it, so only cell 0,0 is shaded; the second
    // \trowd defines its row afresh.
    QTest::newRow("two rows with shading") << QByteArray(
        "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}\\trowd\\clcbpat1\\cellx1440\\cellx2880"
        "\\pard\\intbl a\\cell b\\cell\\row\\trowd\\cellx1440\\cellx2880\\pard\\intbl c\\cell d\\cell\\row\\pard after}")
                                           << QStringLiteral(
                                                  "P[]\nTABLE 2x2\n CELL 0,0 bg=#ffff00\n  P[] {\"a\" size=12}\n CELL 0,1\n  P[] {\"b\" size=12}\n"
                                                  " CELL 1,0\n  P[] {\"c\" size=12}\n CELL 1,1\n  P[] {\"d\" size=12}\nP[] {\"after\" size=12}\n");
    // Three \cellx give three columns; \par inside a cell splits it into two paragraphs, and the
    // empty \cell still takes a column. The trailing P[] is the empty paragraph after the table.
    QTest::newRow("cell with two paragraphs and an empty cell") << QByteArray(
        "{\\rtf1\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl x\\par y\\cell\\cell z\\cell\\row}")
                                                                << QStringLiteral(
                                                                       "P[]\nTABLE 1x3\n CELL 0,0\n  P[] {\"x\" size=12}\n  P[] {\"y\" size=12}\n"
                                                                       " CELL 0,1\n  P[]\n CELL 0,2\n  P[] {\"z\" size=12}\nP[]\n");
    // \clmgf starts a merge that \clmrg continues, so cell 0,0 spans two columns; the merged
    // cell's own \cell makes no cell of its own.
    QTest::newRow("horizontal merge") << QByteArray("{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000"
                                                    "\\intbl wide\\cell\\cell n\\cell\\row}")
                                      << QStringLiteral("P[]\nTABLE 1x3\n CELL 0,0 span=1x2\n  P[] {\"wide\" size=12}\n"
                                                        " CELL 0,2\n  P[] {\"n\" size=12}\nP[]\n");
    // \itap2 opens depth two, and \nestcell and \nestrow close the nested cells and row, whose
    // definition sits in \nesttableprops. The \nonesttables group is not read, and \itap1 returns
    // to the outer row.
    QTest::newRow("nested table") << QByteArray(
        "{\\rtf1\\trowd\\cellx4000\\cellx8000\\pard\\intbl outer\\par"
        "\\pard\\intbl\\itap2 in1\\nestcell in2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
        "{\\nonesttables\\par}\\pard\\intbl\\itap1 \\cell right\\cell\\row}")
                                  << QStringLiteral("P[]\nTABLE 1x2\n CELL 0,0\n  P[] {\"outer\" size=12}\n    TABLE 1x2\n     CELL 0,0\n"
                                                    "      P[] {\"in1\" size=12}\n     CELL 0,1\n      P[] {\"in2\" size=12}\n"
                                                    "  P[]\n CELL 0,1\n  P[] {\"right\" size=12}\nP[]\n");
    // Each nested row brings its own \nesttableprops and \nonesttables, and consecutive nested
    // rows join into one table of two rows.
    QTest::newRow("nested table of two rows, as Word writes it") << QByteArray(
        "{\\rtf1\\trowd\\cellx4000\\pard\\intbl\\itap2 r1\\nestcell{\\*\\nesttableprops\\trowd\\clcbpat0\\cellx1000\\nestrow}"
        "{\\nonesttables\\par}\\pard\\intbl\\itap2 r2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
        "{\\nonesttables\\par}\\pard\\intbl\\itap1 \\cell\\row}")
                                                                 << QStringLiteral("P[]\nTABLE 1x1\n CELL 0,0\n  P[]\n    TABLE 2x1\n     CELL 0,0\n"
                                                                                   "      P[] {\"r1\" size=12}\n     CELL 1,0\n      P[] {\"r2\" size=12}\n"
                                                                                   "  P[]\nP[]\n");
    // A \row with no table open adds nothing, so a and b stay one run.
    QTest::newRow("row end without a table is ignored") << QByteArray("{\\rtf1 a\\row b}")
                                                        << QStringLiteral("P[] {\"ab\" size=12}\n");
}

void TestRtfReader::tables()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, dump);
    QCOMPARE(dumpOf(rtf), dump);
}

void TestRtfReader::pictures()
{
    // Builds a real 4x3 PNG so the reader has valid data to decode.
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // Short WMF data given as hex; only its byte count is checked.
    const QByteArray wmf = QByteArray::fromHex("0100090000037a00000000000000000000000300000000000000");
    // Three pictures: hex PNG after a line break, hex WMF, and raw PNG bytes after a \bin of their
    // exact length. The \nonshppict alternative must be skipped, which leaves three images.
    const QByteArray rtf = "{\\rtf1 {\\pict\\pngblip\\picw4\\pich3\\picwgoal1440\\pichgoal720\n" + hex(png)
                           + "}{\\pict\\wmetafile8\\picw2646\\pich1323\\picwgoal1500\\pichgoal750 " + hex(wmf)
                           + "}{\\*\\shppict{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png
                           + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}}";
    std::unique_ptr<QTextDocument> doc(readRtf(rtf));
    QVERIFY(doc);
    // Goal sizes in twips are divided by 15, so 1440x720 gives 96x48 and 1500x750 gives 100x50;
    // the \bin picture has no goal and keeps its 4x3 pixels.
    QCOMPARE(dumpDocument(*doc), QStringLiteral("P[] {image 96x48 png %1 bytes} {image 100x50 wmf %2 bytes} {image 4x3 png %1 bytes}\n")
                                     .arg(png.size())
                                     .arg(wmf.size()));
}

void TestRtfReader::hyperlinks()
{
    // The quoted target keeps its space, and the link covers only the underlined result text.
    QCOMPARE(dumpOf("{\\rtf1 Go {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/a b\"}}{\\fldrslt{\\ul here}}} now}"),
             QStringLiteral("P[] {\"Go \" size=12} {\"here\" size=12 u1 link=https://example.org/a b} {\" now\" size=12}\n"));
    // The \l switch makes a link to an anchor, dumped with a leading #.
    QCOMPARE(dumpOf("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \\\\l \"sec2\"}{\\fldrslt Section}}}"),
             QStringLiteral("P[] {\"Section\" size=12 link=#sec2}\n"));
}

void TestRtfReader::notRtf()
{
    QTextDocument doc;
    // Data that does not start with the RTF header is refused, even when a header appears later.
    QVERIFY(!RtfReader().read("Just text {\\rtf1", doc));
    // A UTF-8 byte order mark and white space before the header are still accepted.
    QVERIFY(RtfReader::looksLikeRtf("\xEF\xBB\xBF \r\n{\\rtf1}"));
}

void TestRtfReader::insertAtCursor()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Hello world"));
    QTextCursor c(&doc);
    c.setPosition(6);
    // Selects positions 6 to 11, the word world; inserting replaces the selection and leaves the
    // cursor after the inserted text.
    c.setPosition(11, QTextCursor::KeepAnchor);
    QVERIFY(RtfReader().insert("{\\rtf1 {\\b there}}", c));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Hello there"));
    QCOMPARE(c.position(), 11);

    // A piece without a paragraph mark keeps the host paragraph's formatting;
    // a piece with paragraphs brings its own.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.setPosition(5);
    // Inserted at position 5 without a \par, the \qr is not applied, and the paragraph stays
    // centred.
    QVERIFY(RtfReader().insert("{\\rtf1\\pard\\qr ,}", c));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Hello, there"));
    QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    c.movePosition(QTextCursor::End);
    // At the end, \par starts a new paragraph that takes \qr; the closing \par adds no further
    // block, so the last block is "right".
    QVERIFY(RtfReader().insert("{\\rtf1\\par\\pard\\qr right\\par}", c));
    QCOMPARE(doc.lastBlock().text(), QStringLiteral("right"));
    QCOMPARE(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// Input made to hurt: nothing may crash or hang, and what text there is survives.
void TestRtfReader::hostileInputEnds_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // 200000 open braces that are never closed.
    QTest::newRow("deep nesting") << ("{\\rtf1 " + QByteArray(200000, '{') + "x");
    // 5000 cell edges but only 3000 cells.
    QTest::newRow("many cells") << ("{\\rtf1\\trowd" + QByteArray("\\cellx1").repeated(5000) + "\\intbl" + QByteArray("a\\cell").repeated(3000) + "\\row}");
    // Nesting depth 9999, followed by \itap0.
    QTest::newRow("deep nested tables") << QByteArray("{\\rtf1\\intbl\\itap9999 deep\\nestcell\\nestrow\\itap0 out}");
    // Parameters beyond 32 bits, including a \bin count far past the data.
    QTest::newRow("huge parameters") << QByteArray("{\\rtf1\\fs999999999999\\u99999999999\\bin99999999999 x}");
    // Pictures with no data, with data that is not hex, and with hex that is no image.
    QTest::newRow("pictures of nothing") << QByteArray("{\\rtf1{\\pict}{\\pict\\pngblip zz}{\\pict\\dibitmap0 00}}");
    // An override without \listid, and level 99.
    QTest::newRow("lists that point nowhere") << QByteArray("{\\rtf1{\\*\\listoverridetable{\\listoverride\\ls1}}\\ls1\\ilvl99 a}");
    // The data ends on a backslash with nothing after it.
    QTest::newRow("lone backslash") << QByteArray("{\\rtf1 a\\");
}

void TestRtfReader::hostileInputEnds()
{
    QFETCH(QByteArray, rtf);
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QTextDocument> doc(readRtf(rtf));
    QVERIFY(doc);
    // A row passes if the read succeeds within twenty seconds; the content is not checked.
    QVERIFY(timer.elapsed() < 20000);
}

// Parameters at the ends of the 32-bit range, from the fuzz corpus: each is
// read as the nearest value a document can mean, and saving writes that
// value, never a wrapped-around one.
void TestRtfReader::parametersBeyondRange_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("dump");
    QTest::addColumn<QByteArrayList>("written");
    // A dumped spacing of 1584 pt is written as 1584 * 20 = 31680 twips in both directions.
    QTest::newRow("letter spacing") << "range-expnd.rtf"
                                    << "P[] {\"a\" font=Arial size=12 spacing=1584} {\"b\" font=Arial size=12 spacing=-1584} "
                                       "{\"c\" font=Arial size=12 spacing=1584}\n"
                                    << QByteArrayList{"\\expndtw31680", "\\expndtw-31680"};
    QTest::newRow("raised and lowered")
        << "range-raise.rtf" << "P[] {\"ab\" font=Arial size=12 raise=3168} {\"c\" font=Arial size=12 raise=-3168}\n"
        << QByteArrayList{"\\up3168", "\\dn3168"};
    QTest::newRow("cell edges") << "range-cellx.rtf"
                                << "P[]\nTABLE 1x2\n CELL 0,0\n  P[] {\"a\" font=Arial size=12}\n CELL 0,1\n  P[] {\"b\" font=Arial size=12}\nP[]\n"
                                << QByteArrayList{"\\cellx1\\cellx31681"};
    // A goal of 31680 twips is 31680 / 15 = 2112 in the dump.
    QTest::newRow("picture scaling") << "range-picscale.rtf" << "P[] {image 2112x2112 wmf 2 bytes}\n"
                                     << QByteArrayList{"\\picw1048576\\pich1048576\\picwgoal31680\\pichgoal31680"};
    QTest::newRow("list start") << "range-levelstartat.rtf"
                                << "P[list=\"32767.\"] {\"a\" font=Arial size=12}\nP[list=\"32768.\"] {\"b\" font=Arial size=12}\n"
                                << QByteArrayList{"\\levelstartat32767"};
    // The old \pn form is written back in the list-table form, as \levelstartat.
    QTest::newRow("old-style list start") << "range-pnstart.rtf"
                                          << "P[list=\"32767.\"] {\"a\" font=Arial size=12}\nP[list=\"32768.\"] {\"b\" font=Arial size=12}\n"
                                          << QByteArrayList{"\\levelstartat32767"};
    // Each length of 31680 twips divides by 15 to 2112.
    QTest::newRow("paragraph lengths")
        << "range-lengths.rtf"
        << "P[left=2112 right=-2112 indent=-2112 before=2112 after=2112 line=2:2112 tab=0@2112] {\"x\" font=Arial size=12}\n"
        << QByteArrayList{"\\li31680\\ri-31680\\fi-31680\\sb31680\\sa31680\\sl-31680\\slmult0\\tx31680"};
}

void TestRtfReader::parametersBeyondRange()
{
    QFETCH(QString, fixture);
    QFETCH(QString, dump);
    QFETCH(QByteArrayList, written);
    QFile file(QStringLiteral(QUILLORA_SOURCE_DIR "/fuzz/corpus/rtf/") + fixture);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    std::unique_ptr<QTextDocument> doc(readRtf(file.readAll()));
    QVERIFY(doc);
    QCOMPARE(dumpDocument(*doc), dump);

    const QByteArray saved = RtfWriter().write(*doc);
    for (const QByteArray &words : written)
        QVERIFY2(saved.contains(words), saved.constData());
    // Whatever else is written stays within the format's ranges too.
    static const QRegularExpression parameter(QStringLiteral("\\\\[a-z]+(-?[0-9]+)"));
    for (const QRegularExpressionMatch &m : parameter.globalMatch(QString::fromLatin1(saved))) {
        const qint64 v = m.captured(1).toLongLong();
        QVERIFY2(v > -(1 << 21) && v < (1 << 21), qPrintable(m.captured(0)));
    }
    // Reading the saved text back must give the same dump, so the limited values survive a round
    // trip.
    std::unique_ptr<QTextDocument> again(readRtf(saved));
    QVERIFY(again);
    QCOMPARE(dumpDocument(*again), dump);
}

// Structures made to exhaust the reader: what text there is comes out, and
// whether the data ended inside the document is told.
void TestRtfReader::hostileStructure_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("endedEarly");
    // A complete document does not end early.
    QTest::newRow("whole document") << QByteArray("{\\rtf1 a\\par b}") << QStringLiteral("a\r\nb") << false;
    QTest::newRow("cut short") << corpusFile("cut-short.rtf")
                               << QStringLiteral("The first page of a letter.\r\nThe second page, cut off in the mid") << true;
    // \bin takes what data there is, the closing braces with it.
    QTest::newRow("bin beyond the data") << corpusFile("bin-beyond-data.rtf") << QStringLiteral("a") << true;
    // \u is one UTF-16 unit, signed or not; beyond that it is no character.
    QTest::newRow("u beyond its range") << corpusFile("u-beyond-range.rtf")
                                        << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD\uFFFF\uFFFFx") << false;
    // Groups nested past any real document keep no state: their text goes.
    QTest::newRow("nesting in the corpus") << corpusFile("nesting-deep.rtf") << QStringLiteral("before after") << false;
    QTest::newRow("nesting left open") << corpusFile("nesting-unclosed.rtf") << QStringLiteral("kept") << true;
    // The million closing braces bring the reader back to the outer group, so " after" is kept.
    QTest::newRow("a million nested groups")
        << QByteArray("{\\rtf1 before" + QByteArray(1000000, '{') + "lost" + QByteArray(1000000, '}') + " after}")
        << QStringLiteral("before after") << false;
    QTest::newRow("a million groups left open") << QByteArray("{\\rtf1 kept" + QByteArray(1000000, '{') + "lost")
                                                << QStringLiteral("kept") << true;
    // A font name of 1048576 bytes.
    QTest::newRow("a font name of a megabyte")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 " + QByteArray(1 << 20, 'n') + ";}}\\f0 x}") << QStringLiteral("x") << false;
}

void TestRtfReader::hostileStructure()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(bool, endedEarly);
    // Guards against a fixture that corpusFile could not read.
    QVERIFY(!rtf.isEmpty());
    QTextDocument doc;
    // Unlike readRtf, no default code page is set here.
    RtfReader reader;
    QVERIFY(reader.read(rtf, doc));
    QCOMPARE(plaintext::documentText(doc), text);
    QCOMPARE(reader.endedEarly(), endedEarly);
    // Every fragment's first font family must be at most 256 characters, whatever the length in
    // the font table; a fragment with no family gives an empty string.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            QVERIFY(it.fragment().charFormat().fontFamilies().toStringList().value(0).size() <= 256);
}

// A 100 MB line without a break: the document holds its text once, and the
// reader adds no copies of its own on top of the data and the document.
void TestRtfReader::longLineHeldOnce()
{
    // 100000000 characters of a, all on one line.
    const qsizetype length = 100000000;
    const QByteArray rtf = "{\\rtf1 " + QByteArray(length, 'a') + "}";
    // The reset comes after the input is built, so the 100 MB of RTF is already in the baseline;
    // if the reset or reading the peak fails, the test is skipped.
    if (!resetPeakMemory() || peakMemory() < 0)
        QSKIP("the system does not report peak memory");
    const qint64 before = peakMemory();
    QTextDocument doc;
    RtfReader reader;
    QVERIFY(reader.read(rtf, doc));
    const qint64 grown = peakMemory() - before;
    QVERIFY(!reader.endedEarly());
    // characterCount includes the document's closing block separator, hence one more than the
    // text.
    QCOMPARE(doc.characterCount(), int(length) + 1);
    QCOMPARE(doc.blockCount(), 1);
    QCOMPARE(doc.characterAt(0), QChar(u'a'));
    QCOMPARE(doc.characterAt(int(length) - 1), QChar(u'a'));
    // Two bytes a character in the document, and a little room besides.
    QVERIFY2(grown < length * 2 + length / 4, qPrintable(QStringLiteral("%1 MB").arg(grown >> 20)));
}

// QTEST_MAIN generates main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
