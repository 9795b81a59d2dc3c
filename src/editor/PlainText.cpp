/*
 * Converts between bytes and text by the editor's encoding setting, and between a QTextDocument
 * and flat plain text. decode and encode handle the byte side, with a UTF-8 byte-order mark taking
 * precedence over the setting. exportText and documentText walk the root frame, its nested frames
 * and table cells in reading order and join paragraphs with CR LF; only exportText puts list
 * labels in front. listLabel builds those labels from the list format, either from a level
 * template or from the list style, numbering with roman numerals or letters where the style asks
 * for them.
 */
#include "PlainText.h"

#include "TextProperties.h"
#include "common/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace plaintext {

QString decode(const QByteArray &bytes, int encoding)
{
    // The mark is checked before the setting, so a UTF-8 file with a mark reads correctly even
    // when the setting is ANSI; its 3 bytes are dropped.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    switch (encoding) {
    case Unicode: {
        // The first two bytes are taken to be the byte-order mark and skipped
        // unread, as the Unicode mode of the editor does.
        if (bytes.size() < 2)
            return QString();
        QStringDecoder dec(QStringDecoder::Utf16LE);
        // With fewer than 2 bytes there is no room for the mark, and the result is empty.
        return dec.decode(QByteArrayView(bytes).sliced(2));
    }
    case Utf8:
        return QString::fromUtf8(bytes);
    case Oem:
        return codepage::fromCodePage(bytes, codepage::oemCodePage());
    default:
        // Ansi, Ask and any other value fall back to the ANSI code page.
        return codepage::fromCodePage(bytes, codepage::ansiCodePage());
    }
}

QByteArray encode(const QString &text, int encoding)
{
    switch (encoding) {
    case Unicode: {
        // The FF FE mark is written before the UTF-16 little-endian bytes, matching the 2 bytes
        // decode skips.
        QByteArray out("\xFF\xFE", 2);
        QStringEncoder enc(QStringEncoder::Utf16LE);
        out += enc.encode(text);
        return out;
    }
    case Utf8:
        return text.toUtf8();
    case Oem:
    case Ansi:
    default: {
        const int cp = encoding == Oem ? codepage::oemCodePage() : codepage::ansiCodePage();
        QByteArray out = codepage::toCodePage(text, cp);
        // ICU marks what the code page cannot hold with 0x1A; a question mark
        // is what text editors have always shown there.
        out.replace('\x1a', '?');
        return out;
    }
    }
}

namespace {

QString roman(int n, bool upper)
{
    // Only 1 to 3999 have roman forms here; other numbers come back as decimal digits. Example:
    // 1994 takes m, then cm, xc and iv, giving "mcmxciv".
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    static const int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const char *const digits[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
    QString out;
    for (int i = 0; i < 13; ++i)
        while (n >= values[i]) {
            out += QLatin1String(digits[i]);
            n -= values[i];
        }
    return upper ? out.toUpper() : out;
}

QString letters(int n, bool upper)
{
    // a .. z, then aa, bb ... as word processors count.
    if (n <= 0)
        return QString::number(n);
    // Example: 27 gives index (27-1)%26 = 0, the letter a, repeated (27-1)/26+1 = 2 times, "aa";
    // 28 gives "bb".
    const QChar c(char16_t((upper ? u'A' : u'a') + (n - 1) % 26));
    return QString((n - 1) / 26 + 1, c);
}

} // namespace

namespace {

QString formatNumber(int n, QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha: return letters(n, false);
    case QTextListFormat::ListUpperAlpha: return letters(n, true);
    case QTextListFormat::ListLowerRoman: return roman(n, false);
    case QTextListFormat::ListUpperRoman: return roman(n, true);
    default: return QString::number(n);
    }
}

// The block must be in a list, since the list is used without a null check. The number is the
// ListStart property (1 when unset) plus the block's zero-based index in the list.
int itemNumber(const QTextBlock &block)
{
    QTextList *list = block.textList();
    const QTextListFormat f = list->format();
    const int start = f.hasProperty(textprop::ListStart) ? f.intProperty(textprop::ListStart) : 1;
    return start + list->itemNumber(block);
}

// Bullets of the Symbol and Wingdings fonts sit in the private use area;
// these are the ones lists use, shown as the characters they draw.
QChar bulletGlyph(QChar c)
{
    if (c.unicode() < 0xF000 || c.unicode() > 0xF0FF)
        return c;
    switch (c.unicode() & 0xFF) {
    case 0xB7: return QChar(0x2022);
    case 0xA7: return QChar(0x25AA);
    case 0xD8: return QChar(0x27A2);
    case 0xFC: return QChar(0x2713);
    case 0x76: return QChar(0x2756);
    case 0x6E: return QChar(0x25A0);
    case 0x71: return QChar(0x2751);
    case 0x6F: return QChar(0x25A1);
    default: return QChar(0x2022);
    }
}

// The number an outer level of the same list shows at this point: that of
// the nearest paragraph before on that level.
QString outerNumber(const QTextBlock &block, int ls, int level)
{
    // The backward search gives up after 20000 blocks, or at the document start, and then shows
    // "1" for that level.
    int budget = 20000;
    for (QTextBlock b = block.previous(); b.isValid() && budget-- > 0; b = b.previous()) {
        QTextList *l = b.textList();
        if (!l)
            continue;
        const QTextListFormat f = l->format();
        // A paragraph counts only when it shares the list override and stands on the level asked
        // for.
        if (f.intProperty(textprop::ListOverride) == ls && f.intProperty(textprop::ListLevel) == level)
            return formatNumber(itemNumber(b), f.style());
    }
    return QStringLiteral("1");
}

} // namespace

QString listLabel(const QTextBlock &block)
{
    QTextList *list = block.textList();
    if (!list)
        return QString();
    const QTextListFormat f = list->format();
    const int n = itemNumber(block);
    if (f.hasProperty(textprop::ListTemplate)) {
        const QString tmpl = f.stringProperty(textprop::ListTemplate);
        const int level = f.intProperty(textprop::ListLevel);
        const int ls = f.intProperty(textprop::ListOverride);
        QString out;
        for (QChar c : tmpl) {
            // Characters below 9 are level placeholders: the item's own level shows its own
            // number, other levels the number of the nearest earlier paragraph on that level.
            if (c.unicode() < 9) {
                out += c.unicode() == level ? formatNumber(n, f.style()) : outerNumber(block, ls, c.unicode());
            } else {
                out += bulletGlyph(c);
            }
        }
        return out;
    }
    switch (f.style()) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        // Numbered styles get a trailing period, as in "iv."; bullet styles get a single glyph
        // with no period.
        return formatNumber(n, f.style()) + u'.';
    case QTextListFormat::ListCircle: return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare: return QStringLiteral("\u25AA");
    default: return QStringLiteral("\u2022");
    }
}

namespace {

void appendBlock(QString &out, const QTextBlock &block, bool labels)
{
    // A .txt file breaks the line; the editor's own text keeps the vertical
    // tab that stands for a line break inside a paragraph.
    if (labels && block.textList()) {
        const QString label = listLabel(block);
        if (!label.isEmpty())
            out += label + u' ';
    }
    QString t = block.text();
    // Object replacement characters (pictures and similar) have no text form and are dropped.
    t.remove(QChar::ObjectReplacementCharacter);
    t.replace(QChar::LineSeparator, labels ? QStringLiteral("\r\n") : QStringLiteral("\v"));
    out += t;
}

void appendFrame(QString &out, QTextFrame *frame, bool labels, bool &firstLine)
{
    // firstLine is shared by every recursion level, so CR LF goes before every paragraph except
    // the very first one written.
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                for (int r = 0; r < table->rows(); ++r)
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        // A merged cell is reported at each grid position it covers; only its
                        // top-left position writes its text, so the text appears once.
                        if (cell.row() != r || cell.column() != c)
                            continue;
                        for (QTextFrame::iterator ci = cell.begin(); !ci.atEnd(); ++ci) {
                            if (QTextFrame *nested = ci.currentFrame()) {
                                appendFrame(out, nested, labels, firstLine);
                                continue;
                            }
                            if (!firstLine)
                                out += QLatin1String("\r\n");
                            firstLine = false;
                            appendBlock(out, ci.currentBlock(), labels);
                        }
                    }
            } else {
                // Frames that are not tables are walked in place, with their paragraphs in order.
                appendFrame(out, child, labels, firstLine);
            }
            continue;
        }
        if (!firstLine)
            out += QLatin1String("\r\n");
        firstLine = false;
        appendBlock(out, it.currentBlock(), labels);
    }
}

} // namespace

QString exportText(const QTextDocument &document)
{
    QString out;
    // The reserve allows about one extra character per paragraph over the document's own count,
    // which covers the added line ends.
    out.reserve(document.characterCount() + document.blockCount());
    bool first = true;
    appendFrame(out, document.rootFrame(), true, first);
    return out;
}

QString documentText(const QTextDocument &document)
{
    QString out;
    out.reserve(document.characterCount() + document.blockCount());
    bool first = true;
    appendFrame(out, document.rootFrame(), false, first);
    return out;
}

QString importedText(const QString &text)
{
    QString t = text;
    // CR LF is replaced before a lone CR; in the other order each CR LF pair would become two line
    // feeds and add an empty paragraph.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

void importText(QTextDocument &document, const QString &text)
{
    document.setPlainText(importedText(text));
}

} // namespace plaintext
