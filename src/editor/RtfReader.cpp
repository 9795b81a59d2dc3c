#include "RtfReader.h"

#include "FormatVocabulary.h"
#include "RtfControlWords.h"
#include "RtfRanges.h"
#include "RtfTokenizer.h"
#include "SymbolFonts.h"
#include "TextProperties.h"
#include "common/CodePage.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QPainter>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>

namespace {

using K = RtfKeyword;

// Where the text of a group goes.
enum class Dest {
    Text,         // the document
    Skip,         // nowhere
    FontTable,
    ColorTable,
    FieldInst,    // collected as the field's instruction
    Pict,         // hex or binary picture data
    ShapeResult,  // a shape's fallback: only its pictures are taken
    ListTable,
    ListLevelText,
    ListOverrideTable,
    PnProps,      // old-style numbering properties of the paragraph
    NestTableProps, // the row definition and row end of a nested table
};

struct CharProps
{
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    TUnderlineStyle underline = TUnderlineStyle::None;
    bool strike = false;
    bool doubleStrike = false;
    int fg = -1; // colour table index, -1 automatic
    int bg = -1;
    int vertical = 0; // 1 subscript, 2 superscript
    int raise = 0;    // half-points, \up positive, \dn negative
    int expandTwips = 0;
    bool protect = false;
    bool hidden = false;
    int caps = 0; // 1 all caps, 2 small caps
    bool outline = false;
    bool shadow = false;
    QString href; // inside a hyperlink field result

    bool operator==(const CharProps &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic
               && underline == o.underline && strike == o.strike && doubleStrike == o.doubleStrike && fg == o.fg
               && bg == o.bg && vertical == o.vertical && raise == o.raise && expandTwips == o.expandTwips
               && protect == o.protect && hidden == o.hidden && caps == o.caps && outline == o.outline
               && shadow == o.shadow && href == o.href;
    }
    bool operator!=(const CharProps &o) const { return !(*this == o); }
};

struct ParaProps
{
    TParaAlignment align = TParaAlignment::Left;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    QList<TTabStop> tabs;
    TTabAlignment nextTabAlign = TTabAlignment::tbaLeft;
    TTabLeader nextTabLeader = TTabLeader::tblNone;
    bool keep = false, keepNext = false, pageBefore = false;
    bool intbl = false;
    int itap = -1; // -1 when the paragraph did not say
    int ls = 0, ilvl = 0;
    TNumberingStyle pnKind = TNumberingStyle::None;
    int pnLevel = 0;
    int pnStart = 1;
    int shading = -1;

    int tableLevel() const
    {
        if (intbl)
            return qMax(1, itap);
        return qMax(0, itap);
    }
};

struct PictProps
{
    QByteArray blip; // "png", "jpeg", "dib", "wmf", "emf", "pict", "bmp"
    int mapping = 0;
    int picw = 0, pich = 0, goalw = 0, goalh = 0;
    int scalex = 100, scaley = 100;
    QByteArray data;
    bool hexHigh = true;
    int hexByte = 0;
};

struct Group
{
    Dest dest = Dest::Text;
    CharProps chr;
    ParaProps para;
    int uc = 1;
    bool inFieldResult = false;
    quint32 opened = 0; // the destinations this group opened, by their place in the table
};

struct ListLevelDef
{
    int nfc = 0;
    int start = 1;
    int fi = 1; // twips the number hangs before the text; 1: not stated
    QString text;
    // The level text with its bytes as Latin-1: the level's font comes
    // after its text, and a symbol font reads those bytes its own way.
    QString raw;
};

struct ListDef
{
    int id = 0;
    QList<ListLevelDef> levels;
};

struct FontDef
{
    QString name;
    int charset = 0;
    int codePage = 0; // 0: the document's
    QString family;
    // What a symbol font's characters draw: from its bytes only with
    // \fcharset2; its private-use characters (U+F020 to U+F0FF) by its name.
    symbolfont::Font symbol = symbolfont::None;
    symbolfont::Font symbolByName = symbolfont::None;
};

struct RowDef
{
    QList<int> cellx;
    QList<int> background; // colour index per cell, -1 none
    QList<int> hmerge;     // 0 none, 1 first, 2 continued
    QList<int> vmerge;
    QList<bool> borders;
    int left = 0;
    // The properties of the cell being defined, until its \cellx.
    int pendingBackground = -1;
    int pendingH = 0, pendingV = 0;
    bool pendingBorder = false;
    // The table keeps one border for all its cells: the width (twips) and
    // colour index of the first cell border that names them.
    int borderWidth = 0;
    int borderColour = -1;
};

struct OpenTable
{
    QTextTable *table = nullptr;
    int row = 0;
    int col = 0;
    bool cellDone = false;
    bool rowDone = false;
    QList<int> vmergeStart; // per column: the row a vertical merge began in, -1 none
};

QTextListFormat::Style styleForNfc(int nfc)
{
    return formatqt::toQt(numberingOfNfc(nfc));
}

// The target of a HYPERLINK field instruction: its first argument, or
// "#name" for a \l bookmark link.
// A quoted argument of a field instruction, starting at the quote; field
// syntax escapes a quote and a backslash inside it with a backslash.
QString quotedArgument(const QString &s, qsizetype &i)
{
    QString arg;
    for (++i; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\\' && i + 1 < s.size() && (s.at(i + 1) == u'"' || s.at(i + 1) == u'\\')) {
            arg += s.at(++i);
            continue;
        }
        if (c == u'"') {
            ++i;
            break;
        }
        arg += c;
    }
    return arg;
}

// The target of a HYPERLINK field instruction: its first argument, or
// "#name" for a \l bookmark link.
QString hyperlinkTarget(const QString &instruction)
{
    const QString inst = instruction.trimmed();
    if (!inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return QString();
    const QString rest = inst.mid(9);
    QString url, anchor;
    qsizetype i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && rest.at(i).isSpace())
            ++i;
        if (i >= rest.size())
            break;
        if (rest.at(i) == u'\\' && i + 1 < rest.size()) {
            const QChar sw = rest.at(i + 1);
            i += 2;
            while (i < rest.size() && rest.at(i).isSpace())
                ++i;
            QString arg;
            if (i < rest.size() && rest.at(i) == u'"') {
                arg = quotedArgument(rest, i);
            } else {
                const qsizetype start = i;
                while (i < rest.size() && !rest.at(i).isSpace())
                    ++i;
                arg = rest.mid(start, i - start);
            }
            if (sw == u'l')
                anchor = arg;
            continue;
        }
        QString arg;
        if (rest.at(i) == u'"') {
            arg = quotedArgument(rest, i);
        } else {
            const qsizetype start = i;
            while (i < rest.size() && !rest.at(i).isSpace())
                ++i;
            arg = rest.mid(start, i - start);
        }
        if (url.isEmpty())
            url = arg;
    }
    if (!anchor.isEmpty())
        return url + u'#' + anchor;
    return url;
}

// A device-independent bitmap as RTF stores it (no file header) becomes a
// BMP file by putting the 14-byte file header in front.
QByteArray bmpFromDib(const QByteArray &dib)
{
    if (dib.size() < 40)
        return QByteArray();
    const auto *p = reinterpret_cast<const unsigned char *>(dib.constData());
    const quint32 headerSize = p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
    const int bitCount = p[14] | (p[15] << 8);
    quint32 colors = p[32] | (p[33] << 8) | (p[34] << 16) | (quint32(p[35]) << 24);
    if (colors == 0 && bitCount <= 8)
        colors = 1u << bitCount;
    const quint32 offset = 14 + headerSize + colors * 4;
    QByteArray bmp("BM");
    const quint32 size = 14 + dib.size();
    for (quint32 v : {size, 0u, offset})
        for (int k = 0; k < 4; ++k)
            bmp.append(char((v >> (8 * k)) & 0xFF));
    bmp.append(dib);
    return bmp;
}

// Names of picture resources are unique in the process: a piece pasted into
// a document must not take the name, and so the look, of a picture already
// there.
QString newPictureName()
{
    static std::atomic<quint64> count{0};
    return QStringLiteral("quillora-rtf-picture:%1").arg(++count);
}

} // namespace

class RtfReader::Private
{
public:
    int defaultCodePage = 1252;
    Progress progress;
    bool replacingDocument = false; // read() rather than insert()
    bool dropLastParagraphMark = false;

    // Per read
    QTextDocument *doc = nullptr;
    QTextCursor cursor;
    QList<Group> stack;
    Group cur;
    int ansiCodePage = 1252;
    int defaultFont = -1;
    std::map<int, FontDef> fonts;
    int fontInTable = -1;
    QString fontName;
    bool fontNameDone = false;
    QList<QColor> colors;
    QList<bool> autoColors;
    int red = -1, green = -1, blue = -1;
    bool nextIsStarred = false;
    int skipFallback = 0;
    int skipDepth = 0; // groups nested too deep to keep state for
    bool finished = false; // the outermost group has closed
    bool endedEarly = false; // the data ended before that
    bool documentFinished = false;
    bool paragraphEnded = false; // the current paragraph was opened by a \par
    bool intoHostParagraph = false; // inserting into a paragraph of an existing document
    bool hostParagraphBroken = false; // a \par or a table split the host's paragraph
    QTextBlockFormat hostBlockFormat;
    QTextCharFormat hostBlockCharFormat;

    // Text waiting to be decoded and inserted.
    QByteArray bytes;
    int bytesCodePage = 0;
    symbolfont::Font bytesSymbol = symbolfont::None;
    bool pieceCut = false; // bytes were last handed on in the middle of a run
    QString run;
    CharProps runProps;
    bool blockHasContent = false;
    // Between a cell border word and the cell's end: \brdrw and \brdrcf
    // describe that border.
    bool inCellBorder = false;
    bool pageBreakPending = false;
    int footnoteCount = 0;

    // Fields
    QString fieldInst;
    QList<QString> fieldStack;

    // Pictures
    PictProps pict;

    // Lists
    QList<ListDef> lists;
    ListDef listInProgress;
    ListLevelDef levelInProgress;
    QMap<int, int> overrides; // ls -> list id
    int overrideId = 0, overrideLs = 0;
    QHash<int, int> lastLevel; // per \ls, the level of its latest item

    // Tables: a row definition per nesting level (index 0 for level 1)
    QList<RowDef> rowDefs{RowDef()};
    QList<OpenTable> tables;

    // Row definitions inside {\*\nesttableprops} belong to the nested level
    // the paragraph is on; all others to the outermost table.
    RowDef &rowDef()
    {
        const int level = cur.dest == Dest::NestTableProps ? qBound(2, cur.para.tableLevel(), 32) : 1;
        if (rowDefs.size() < level)
            rowDefs.resize(level);
        return rowDefs[level - 1];
    }

    std::map<int, std::unique_ptr<QStringDecoder>> decoders;

    void reset(QTextDocument *document)
    {
        doc = document;
        stack.clear();
        cur = Group();
        ansiCodePage = defaultCodePage;
        defaultFont = -1;
        fonts.clear();
        colors.clear();
        autoColors.clear();
        bytes.clear();
        pieceCut = false;
        run.clear();
        runProps = CharProps();
        blockHasContent = false;
        pageBreakPending = false;
        footnoteCount = 0;
        fieldStack.clear();
        lists.clear();
        overrides.clear();
        listRuns.clear();
        lastLevel.clear();
        rowDefs = QList<RowDef>{RowDef()};
        tables.clear();
        skipFallback = 0;
        skipDepth = 0;
        finished = false;
        endedEarly = false;
        documentFinished = false;
        paragraphEnded = false;
        hostParagraphBroken = false;
        nextIsStarred = false;
        pictureBytes = 0;
        placeholders.clear();
    }

    int fontCodePage(int font) const
    {
        const auto it = fonts.find(font);
        if (it == fonts.end())
            return ansiCodePage;
        if (it->second.codePage)
            return it->second.codePage;
        if (it->second.charset == 2)
            return 0;
        return codepage::codePageForCharset(it->second.charset, ansiCodePage);
    }

    int currentCodePage() const
    {
        if (cur.dest == Dest::FontTable && fontInTable >= 0) {
            const auto it = fonts.find(fontInTable);
            if (it != fonts.end())
                return it->second.codePage ? it->second.codePage
                                           : codepage::codePageForCharset(it->second.charset, ansiCodePage);
        }
        return fontCodePage(cur.chr.font >= 0 ? cur.chr.font : defaultFont);
    }

    // What no real document exceeds, and what a damaged or hostile one may
    // not make the reader hold: names (fonts, list level texts), a field's
    // instruction, entries of the font, colour and list tables.
    static constexpr qsizetype kMaxName = 256;
    static constexpr qsizetype kMaxFieldInstruction = 65536;
    static constexpr qsizetype kMaxTableEntries = 32768;

    // Text is decoded and handed on in pieces of this size, so that a long
    // run of text (a whole file on one line) is never held more than once
    // besides the document.
    static constexpr qsizetype kPiece = qsizetype(1) << 20;

    // whole: the bytes end at a control word or group, so they hold whole
    // characters; a piece cut from a longer run may end inside one.
    QString decode(const QByteArray &data, int codePage, symbolfont::Font symbol, bool whole)
    {
        if (codePage == 0) {
            // Symbol fonts: their bytes are glyph numbers, read as the
            // characters they draw. A symbol font without a table keeps its
            // bytes as Latin-1, but for the bullet every such font has there.
            if (symbol != symbolfont::None)
                return symbolfont::decode(symbol, data);
            QString s = QString::fromLatin1(data);
            for (QChar &c : s)
                if (c.unicode() == 0xB7)
                    c = QChar(0x2022);
            return s;
        }
        auto &dec = decoders[codePage];
        if (!dec) {
            dec = std::make_unique<QStringDecoder>(codepage::codecName(codePage).constData());
            if (!dec->isValid())
                dec = std::make_unique<QStringDecoder>(codepage::codecName(1252).constData());
        }
        // A lead byte left dangling at the end of a run must not swallow the
        // next run; inside a run the decoder carries it to the next piece.
        const QString s = dec->decode(data);
        if (whole)
            dec->resetState();
        return s;
    }

    // ---- text flow

    const FontDef *currentFont() const
    {
        const auto it = fonts.find(cur.chr.font >= 0 ? cur.chr.font : defaultFont);
        return it == fonts.end() ? nullptr : &it->second;
    }

    void appendBytes(QByteArrayView b)
    {
        const int cp = currentCodePage();
        const FontDef *font = cp == 0 ? currentFont() : nullptr;
        const symbolfont::Font symbol = font ? font->symbol : symbolfont::None;
        if (!bytes.isEmpty() && (cp != bytesCodePage || symbol != bytesSymbol))
            flushBytes();
        bytesCodePage = cp;
        bytesSymbol = symbol;
        while (!b.isEmpty()) {
            const qsizetype take = qMin(b.size(), qMax<qsizetype>(kPiece - bytes.size(), 1));
            bytes.append(b.data(), take);
            b = b.sliced(take);
            if (bytes.size() >= kPiece)
                flushBytes(false);
        }
    }

    void flushBytes(bool whole = true)
    {
        // After a piece, the run's end still has to end the character the
        // decoder may be in the middle of, even with no bytes left.
        if (bytes.isEmpty() && !(whole && pieceCut))
            return;
        const QString text = decode(bytes, bytesCodePage, bytesSymbol, whole);
        const QString raw = cur.dest == Dest::ListLevelText ? QString::fromLatin1(bytes) : QString();
        bytes.clear();
        pieceCut = !whole;
        appendText(text, cur.dest == Dest::ListLevelText ? &raw : nullptr);
    }

    // raw: for a list level's text, the same with bytes as Latin-1 (the
    // text itself when null).
    void appendText(const QString &text, const QString *raw = nullptr)
    {
        if (text.isEmpty())
            return;
        if (cur.dest == Dest::Text) {
            if (run.isEmpty() || runProps != cur.chr) {
                flushRun();
                runProps = cur.chr;
            }
            run += text;
            if (run.size() >= kPiece)
                flushRun();
            return;
        }
        for (const Destination &d : kDestinations)
            if (d.dest == cur.dest && d.text) {
                (this->*d.text)(text, raw);
                return;
            }
    }

    void fieldInstText(const QString &text, const QString *)
    {
        if (fieldInst.size() < kMaxFieldInstruction)
            fieldInst += QStringView(text).left(kMaxFieldInstruction - fieldInst.size());
    }

    void levelText(const QString &text, const QString *raw)
    {
        if (levelInProgress.text.size() < kMaxName)
            levelInProgress.text += QStringView(text).left(kMaxName - levelInProgress.text.size());
        if (levelInProgress.raw.size() < kMaxName)
            levelInProgress.raw += QStringView(raw ? *raw : text).left(kMaxName - levelInProgress.raw.size());
    }

    void colorText(const QString &text, const QString *)
    {
        for (QChar c : text)
            if (c == u';')
                commitColor();
    }

    // Text in a symbol font, its bytes given as Latin-1 characters.
    static QString symbolText(const FontDef &font, const QString &raw)
    {
        if (font.symbol == symbolfont::None)
            return symbolfont::mapPrivateUse(font.symbolByName, raw);
        QString out;
        for (const QChar c : raw) {
            const char32_t u = symbolfont::toUnicode(font.symbol, c.unicode());
            out += u ? QString::fromUcs4(&u, 1) : QString(c);
        }
        return out;
    }

    void fontText(const QString &text, const QString *)
    {
        for (QChar c : text) {
            if (c == u';') {
                commitFont();
                continue;
            }
            if (!fontNameDone && fontName.size() < kMaxName)
                fontName += c;
        }
    }

    void commitFont()
    {
        if (fontInTable >= 0 && !fontNameDone) {
            FontDef &font = fonts[fontInTable];
            font.name = fontName.trimmed();
            font.symbolByName = symbolfont::fontNamed(font.name);
            font.symbol = font.charset == 2 ? font.symbolByName : symbolfont::None;
            fontNameDone = true;
        }
        fontName.clear();
    }

    void commitColor()
    {
        if (colors.size() >= kMaxTableEntries) {
            red = green = blue = -1;
            return;
        }
        if (red < 0 && green < 0 && blue < 0) {
            colors << QColor();
            autoColors << true;
        } else {
            colors << QColor(qMax(red, 0), qMax(green, 0), qMax(blue, 0));
            autoColors << false;
        }
        red = green = blue = -1;
    }

    QColor color(int index) const
    {
        if (index < 0 || index >= colors.size() || autoColors.at(index))
            return QColor();
        return colors.at(index);
    }

    QTextCharFormat charFormat(const CharProps &p) const
    {
        QTextCharFormat f;
        const int font = p.font >= 0 ? p.font : defaultFont;
        const auto it = fonts.find(font);
        if (it != fonts.end() && !it->second.name.isEmpty()) {
            f.setFontFamilies(QStringList{it->second.name});
            if (it->second.charset)
                f.setProperty(textprop::FontCharset, it->second.charset);
            if (!it->second.family.isEmpty())
                f.setProperty(textprop::FontFamilyKind, it->second.family);
        }
        f.setFontPointSize(p.halfPoints > 0 ? p.halfPoints / 2.0 : 12.0);
        if (p.bold)
            f.setFontWeight(QFont::Bold);
        if (p.italic)
            f.setFontItalic(true);
        if (p.underline != TUnderlineStyle::None)
            formatqt::setUnderline(f, p.underline);
        if (p.strike || p.doubleStrike)
            f.setFontStrikeOut(true);
        if (p.doubleStrike)
            f.setProperty(textprop::DoubleStrike, true);
        const QColor fg = color(p.fg);
        if (fg.isValid())
            f.setForeground(fg);
        const QColor bg = color(p.bg);
        if (bg.isValid())
            f.setBackground(bg);
        if (p.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else if (p.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        if (p.raise) {
            f.setProperty(textprop::RaiseHalfPoints, p.raise);
            f.setBaselineOffset(100.0 * p.raise / qMax(1, p.halfPoints));
        }
        if (p.expandTwips) {
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            f.setFontLetterSpacing(p.expandTwips / 20.0);
        }
        if (p.protect)
            f.setProperty(textprop::Protected, true);
        if (p.hidden)
            f.setProperty(textprop::Hidden, true);
        if (p.caps == 1)
            f.setFontCapitalization(QFont::AllUppercase);
        else if (p.caps == 2)
            f.setFontCapitalization(QFont::SmallCaps);
        if (p.outline)
            f.setTextOutline(QPen(fg.isValid() ? fg : QColor(Qt::black), 0));
        if (!p.href.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(p.href);
        }
        return f;
    }

    void flushRun()
    {
        if (run.isEmpty())
            return;
        ensureTableLevel(cur.para.tableLevel());
        cursor.insertText(run, charFormat(runProps));
        run.clear();
        blockHasContent = true;
    }

    void flushAll()
    {
        flushBytes();
        flushRun();
    }

    // ---- paragraphs

    QTextBlockFormat blockFormat(const ParaProps &p) const
    {
        QTextBlockFormat f;
        f.setAlignment(formatqt::toQt(p.align));
        using textprop::pxPerTwip;
        if (p.li)
            f.setLeftMargin(p.li * pxPerTwip);
        if (p.ri)
            f.setRightMargin(p.ri * pxPerTwip);
        if (p.fi)
            f.setTextIndent(p.fi * pxPerTwip);
        if (p.sb)
            f.setTopMargin(p.sb * pxPerTwip);
        if (p.sa)
            f.setBottomMargin(p.sa * pxPerTwip);
        if (p.sl != 0) {
            if (p.slmult)
                f.setLineHeight(100.0 * p.sl / 240.0, QTextBlockFormat::ProportionalHeight);
            else if (p.sl > 0)
                f.setLineHeight(p.sl * pxPerTwip, QTextBlockFormat::MinimumHeight);
            else
                f.setLineHeight(-p.sl * pxPerTwip, QTextBlockFormat::FixedHeight);
        }
        if (!p.tabs.isEmpty())
            formatqt::setTabStops(f, p.tabs);
        if (p.keep)
            f.setNonBreakableLines(true);
        if (p.keepNext)
            f.setProperty(textprop::KeepWithNext, true);
        if (p.pageBefore || pageBreakPending)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        const QColor shade = color(p.shading);
        if (shade.isValid())
            f.setBackground(shade);
        return f;
    }

    // The list format a paragraph's numbering asks for, and the key under
    // which paragraphs of the same list and level share one QTextList.
    bool listFormatFor(const ParaProps &p, QTextListFormat &fmt, quint64 &key) const
    {
        if (p.ls > 0) {
            const int listId = overrides.value(p.ls, -1);
            const ListDef *def = nullptr;
            for (const ListDef &l : lists)
                if (l.id == listId)
                    def = &l;
            if (!def)
                return false; // a list the document never defined shows no label
            const int level = qBound(0, p.ilvl, 8);
            const ListLevelDef lvl = level < def->levels.size() ? def->levels.at(level) : ListLevelDef{23, 1, 1, {}, {}};
            if (lvl.nfc == 255)
                return false;
            fmt.setStyle(styleForNfc(lvl.nfc));
            fmt.setProperty(textprop::ListStart, lvl.start);
            if (lvl.fi <= 0)
                fmt.setProperty(textprop::ListTab, -lvl.fi / 20.0);
            fmt.setIndent(level + 1);
            // The level text starts with its own length; placeholders 0-8 stand
            // for the numbers of the levels.
            if (!lvl.text.isEmpty()) {
                const int len = lvl.text.at(0).unicode();
                QString tmpl = lvl.text.mid(1, len);
                if (tmpl.endsWith(u';'))
                    tmpl.chop(1);
                fmt.setProperty(textprop::ListTemplate, tmpl);
            }
            fmt.setProperty(textprop::ListOverride, p.ls);
            fmt.setProperty(textprop::ListLevel, level);
            key = (quint64(1) << 63) | (quint64(quint32(p.ls)) << 8) | quint64(level);
            return true;
        }
        if (p.pnKind != TNumberingStyle::None) {
            fmt.setStyle(formatqt::toQt(p.pnKind));
            fmt.setProperty(textprop::ListStart, p.pnStart);
            fmt.setIndent(qBound(1, p.pnLevel, 9));
            key = (quint64(quint32(-int(p.pnKind))) << 8) | quint64(p.pnLevel);
            fmt.setProperty(textprop::ListOverride, -int(p.pnKind));
            fmt.setProperty(textprop::ListLevel, qBound(1, p.pnLevel, 9) - 1);
            return true;
        }
        return false;
    }

    // Qt renumbers every item of a QTextList each time one is added, so one
    // list across a long document costs quadratic time. Items are kept in
    // runs instead: a QTextList for each stretch of consecutive paragraphs of
    // one list and level (at most kRunLength of them), and the number a run
    // starts from carries the count on.
    static constexpr int kRunLength = 256;
    struct ListRun
    {
        QTextList *list = nullptr;
        QTextBlock last;
        int count = 0;
        int next = 1; // the number of the next item
    };
    QHash<quint64, ListRun> listRuns;

    void addToList(QTextListFormat lf, quint64 key)
    {
        const QTextBlock block = cursor.block();
        const int start = lf.intProperty(textprop::ListStart);
        auto it = listRuns.find(key);
        if (it == listRuns.end())
            it = listRuns.insert(key, ListRun{nullptr, QTextBlock(), 0, start});
        ListRun &run = *it;
        if (cur.para.ls > 0) {
            // An item of an outer level ends the numbering of the inner
            // levels: the next inner item starts again from its start.
            const int level = qBound(0, cur.para.ilvl, 8);
            const int last = lastLevel.value(cur.para.ls, level);
            if (last < level) {
                run.list = nullptr;
                run.next = start;
            }
            lastLevel.insert(cur.para.ls, level);
        }
        if (run.list && run.count < kRunLength && block.previous() == run.last) {
            run.list->add(block);
        } else {
            lf.setProperty(textprop::ListStart, run.next);
            run.list = cursor.createList(lf);
            run.count = 0;
        }
        run.last = block;
        ++run.count;
        ++run.next;
    }

    // Gives the current block the paragraph's properties.
    void finishBlock()
    {
        QTextBlockFormat bf = blockFormat(cur.para);
        cursor.setBlockFormat(bf);
        cursor.setBlockCharFormat(charFormat(cur.chr));
        QTextListFormat lf;
        quint64 key = 0;
        if (listFormatFor(cur.para, lf, key))
            addToList(lf, key);
        pageBreakPending = false;
    }

    void endParagraph()
    {
        flushAll();
        ensureTableLevel(cur.para.tableLevel());
        finishBlock();
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        blockHasContent = false;
        paragraphEnded = true;
        if (tables.isEmpty())
            hostParagraphBroken = true;
    }

    // ---- tables

    void ensureTableLevel(int level)
    {
        level = qBound(0, level, 32);
        while (tables.size() > level)
            closeTable();
        while (tables.size() < level)
            openTable();
        if (level == 0)
            return;
        OpenTable &t = tables.last();
        if (t.rowDone) {
            t.table->appendRows(1);
            ++t.row;
            t.col = 0;
            t.rowDone = false;
            t.cellDone = false;
            cursor = t.table->cellAt(t.row, t.col).firstCursorPosition();
            blockHasContent = false;
        } else if (t.cellDone) {
            ++t.col;
            if (t.col >= t.table->columns())
                t.table->appendColumns(1);
            t.cellDone = false;
            cursor = t.table->cellAt(t.row, t.col).firstCursorPosition();
            blockHasContent = false;
        }
    }

    // Folds the empty paragraph the cursor is in into the paragraph before
    // it, when that one stands in the same frame; the earlier paragraph keeps
    // its formatting. Returns whether it did.
    bool foldEmptyBlock() { return cursor.block().text().isEmpty() && joinParagraphBefore(); }

    // Removes the paragraph mark just before the cursor, which stands at the
    // start of its paragraph, when the paragraph before stands in the same
    // frame; the joined paragraph has the earlier one's formatting.
    bool joinParagraphBefore()
    {
        const QTextBlock block = cursor.block();
        const QTextBlock prev = block.previous();
        if (!prev.isValid() || cursor.position() != block.position()
            || prev.position() + prev.length() != block.position())
            return false;
        QTextCursor probe(doc);
        probe.setPosition(prev.position() + prev.length() - 1);
        if (probe.currentFrame() != cursor.currentFrame() || probe.currentTable())
            return false;
        cursor.deletePreviousChar();
        return true;
    }

    // The border a row's cells ask for, as the table's one border: its
    // width, 1 pixel when no width is named, and its colour when one is
    // named (Qt's own grey otherwise). False when no cell has a border.
    bool applyBorder(QTextTableFormat &tf, const RowDef &def) const
    {
        if (std::find(def.borders.begin(), def.borders.end(), true) == def.borders.end())
            return false;
        tf.setBorder(def.borderWidth > 0 ? def.borderWidth * textprop::pxPerTwip : 1.0);
        const QColor ink = color(def.borderColour);
        if (ink.isValid())
            tf.setBorderBrush(ink);
        return true;
    }

    void openTable()
    {
        const bool outermost = tables.isEmpty();
        const RowDef &def = rowDefs.first();
        const int columns = outermost ? qMax<int>(1, int(def.cellx.size())) : 1;
        QTextTableFormat tf;
        tf.setCellPadding(2);
        tf.setCellSpacing(0);
        tf.setBorderCollapse(true);
        tf.setBorder(0);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        if (outermost)
            applyBorder(tf, def);
        if (outermost && !def.cellx.isEmpty()) {
            QList<QTextLength> widths;
            int prev = def.left;
            for (int x : def.cellx) {
                widths << QTextLength(QTextLength::FixedLength, qMax(1, x - prev) * textprop::pxPerTwip);
                prev = x;
            }
            tf.setColumnWidthConstraints(widths);
        }
        // Qt keeps the text before the cursor in a paragraph of its own ahead
        // of the table. A paragraph with text stays there. An empty one that
        // only a \par opened is folded into the paragraph before it, or the
        // table would gain an empty paragraph on every read; at the start of
        // the document or of a cell Qt needs that paragraph anyway.
        // Inserted into a paragraph, the rest of the host's text stands in
        // that paragraph: it goes below the table instead.
        // At the start of a host paragraph with text, that text is the rest
        // of the host's paragraph: the table goes after the paragraph before
        // rather than open an empty one of its own.
        if (!blockHasContent && !foldEmptyBlock() && intoHostParagraph && outermost)
            joinParagraphBefore();
        else if (blockHasContent && cursor.atBlockStart() && intoHostParagraph && outermost)
            joinParagraphBefore();
        OpenTable t;
        if (outermost)
            hostParagraphBroken = true;
        t.table = cursor.insertTable(1, columns, tf);
        t.vmergeStart = QList<int>(columns, -1);
        cursor = t.table->cellAt(0, 0).firstCursorPosition();
        tables << t;
        blockHasContent = false;
    }

    void closeTable()
    {
        OpenTable t = tables.takeLast();
        cursor = t.table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        blockHasContent = !cursor.block().text().isEmpty();
        // After an outermost table inserted into a paragraph, the paragraph
        // below holds the rest of the host's text: the piece goes before it.
        if (blockHasContent && !(intoHostParagraph && tables.isEmpty()))
            cursor.movePosition(QTextCursor::EndOfBlock);
    }

    void endCell(int level)
    {
        flushAll();
        ensureTableLevel(qMax(1, level));
        finishBlock();
        tables.last().cellDone = true;
    }

    void endRow(int level)
    {
        flushAll();
        level = qMax(1, level);
        if (tables.size() < level)
            return; // no table is open at that level: a stray row end
        OpenTable &t = tables[level - 1];
        if (rowDefs.size() >= level)
            applyRowDef(t, rowDefs[level - 1]);
        t.rowDone = true;
        t.cellDone = false;
        while (tables.size() > level)
            closeTable();
    }

    void applyRowDef(OpenTable &t, const RowDef &rowDef)
    {
        const int cols = t.table->columns();
        // A nested table learns of its borders only here, at its row's end.
        if (t.table->format().border() == 0) {
            QTextTableFormat tf = t.table->format();
            if (applyBorder(tf, rowDef))
                t.table->setFormat(tf);
        }
        for (int c = 0; c < rowDef.cellx.size() && c < cols; ++c) {
            const QColor bg = color(rowDef.background.value(c, -1));
            if (bg.isValid()) {
                QTextTableCell cell = t.table->cellAt(t.row, c);
                QTextCharFormat cf = cell.format();
                cf.setBackground(bg);
                cell.setFormat(cf);
            }
        }
        // Horizontal merges: a first cell and the continued cells after it.
        for (int c = 0; c < rowDef.hmerge.size() && c < cols; ++c) {
            if (rowDef.hmerge.at(c) != 1)
                continue;
            int span = 1;
            while (c + span < rowDef.hmerge.size() && c + span < cols && rowDef.hmerge.at(c + span) == 2)
                ++span;
            if (span > 1)
                t.table->mergeCells(t.row, c, 1, span);
        }
        // Vertical merges run from the row that began them to this one.
        if (t.vmergeStart.size() < cols)
            t.vmergeStart.resize(cols, -1);
        for (int c = 0; c < cols; ++c) {
            const int v = rowDef.vmerge.value(c, 0);
            if (v == 1) {
                t.vmergeStart[c] = t.row;
            } else if (v == 2 && t.vmergeStart[c] >= 0) {
                const int start = t.vmergeStart[c];
                t.table->mergeCells(start, c, t.row - start + 1, 1);
            } else {
                t.vmergeStart[c] = -1;
            }
        }
    }

    void finishDocument()
    {
        if (documentFinished)
            return;
        documentFinished = true;
        // Text still pending goes where it stands; the end itself opens no
        // row or cell, it only closes the tables.
        flushAll();
        while (!tables.isEmpty())
            closeTable();
        // The last \par is the document's final paragraph mark: nothing after
        // it means no further paragraph, as Word and LibreOffice read it.
        if (intoHostParagraph && dropLastParagraphMark && !blockHasContent && paragraphEnded
            && joinParagraphBefore())
            paragraphEnded = false;
        if (!blockHasContent && paragraphEnded && foldEmptyBlock())
            return;
        // The part of the piece after its last paragraph mark stands in the
        // host's paragraph, whose mark (and so its formatting) is still the
        // host's.
        if (intoHostParagraph) {
            if (hostParagraphBroken) {
                cursor.setBlockFormat(hostBlockFormat);
                cursor.setBlockCharFormat(hostBlockCharFormat);
            }
            return;
        }
        finishBlock();
    }

    // ---- pictures

    void pictByte(unsigned char b) { pict.data.append(char(b)); }

    void pictHex(QByteArrayView text)
    {
        for (char c : text) {
            const int v = rtfHexValue(c);
            if (v < 0)
                continue;
            if (pict.hexHigh) {
                pict.hexByte = v << 4;
                pict.hexHigh = false;
            } else {
                pictByte(static_cast<unsigned char>(pict.hexByte | v));
                pict.hexHigh = true;
            }
        }
    }

    // Pixels decoded for the pictures of one read. A few kilobytes of PNG
    // can claim a picture of hundreds of megabytes; past this budget pictures
    // are shown as placeholders, their bytes still kept and written back.
    static constexpr qint64 kPictureBudget = qint64(512) << 20;
    qint64 pictureBytes = 0;
    // Placeholders are drawn scaled to their pictures' sizes: small, and
    // few, so that a file of many pictures claims little.
    static constexpr int kPlaceholderSide = 512;
    static constexpr int kPlaceholderKinds = 32;
    QHash<quint64, QImage> placeholders;

    QImage decodePicture(const QByteArray &encoded)
    {
        QBuffer buffer;
        buffer.setData(encoded);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        const qint64 cost = size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
        if (cost > kPictureBudget - pictureBytes)
            return QImage();
        const QImage image = reader.read();
        pictureBytes += image.sizeInBytes();
        return image;
    }

    QImage placeholder(double w, double h)
    {
        const double k = qMin(1.0, kPlaceholderSide / qMax(w, h));
        const int pw = qBound(1, int(w * k), kPlaceholderSide);
        const int ph = qBound(1, int(h * k), kPlaceholderSide);
        const quint64 key = (quint64(pw) << 32) | quint64(ph);
        const auto it = placeholders.constFind(key);
        if (it != placeholders.cend())
            return *it;
        if (placeholders.size() >= kPlaceholderKinds)
            return placeholders.cbegin().value();
        QImage image(pw, ph, QImage::Format_ARGB32);
        image.fill(QColor(245, 245, 245));
        QPainter painter(&image);
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
        painter.end();
        placeholders.insert(key, image);
        return image;
    }

    void insertPicture()
    {
        if (pict.data.isEmpty())
            return;
        QImage image;
        const QByteArray &blip = pict.blip;
        if (blip == "png" || blip == "jpeg" || blip == "bmp")
            image = decodePicture(pict.data);
        else if (blip == "dib")
            image = decodePicture(bmpFromDib(pict.data));

        // Shown size: the goal size in twips scaled, else the picture's own.
        double w = 0, h = 0;
        if (pict.goalw > 0 && pict.goalh > 0) {
            w = pict.goalw * textprop::pxPerTwip;
            h = pict.goalh * textprop::pxPerTwip;
        } else if (!image.isNull()) {
            w = image.width();
            h = image.height();
        } else if (pict.picw > 0 && pict.pich > 0) {
            // Metafile extents are in hundredths of a millimetre.
            w = pict.picw / 2540.0 * 96.0;
            h = pict.pich / 2540.0 * 96.0;
        }
        w *= pict.scalex / 100.0;
        h *= pict.scaley / 100.0;
        if (w <= 0 || h <= 0) {
            w = 96;
            h = 96;
        }
        // Nothing is shown larger than the largest page; what scaling asks
        // beyond that is damage, and the shape is kept.
        const double largest = rtfrange::MaxTwips * textprop::pxPerTwip;
        if (w > largest || h > largest) {
            const double k = largest / qMax(w, h);
            w *= k;
            h *= k;
        }
        // A metafile or an unreadable picture: a framed placeholder of its
        // size is shown, and its bytes are kept so that saving writes it back.
        if (image.isNull())
            image = placeholder(w, h);
        const QString name = newPictureName();
        doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(w);
        f.setHeight(h);
        f.setProperty(textprop::PictureBlip, QString::fromLatin1(blip.isEmpty() ? QByteArray("unknown") : blip));
        f.setProperty(textprop::PictureData, pict.data);
        if (pict.mapping)
            f.setProperty(textprop::PictureMetaMapping, pict.mapping);
        f.setProperty(textprop::PictureSourceSize, QSize(pict.picw, pict.pich));
        flushAll();
        ensureTableLevel(cur.para.tableLevel());
        cursor.insertImage(f);
        blockHasContent = true;
    }

    // ---- destinations and groups

    // Each destination: what opening it does, where its text goes, and what
    // closing does (the group that opened it, or every group inside it).
    // Closing runs in the table's order; adding a destination is one row.
    enum class Closes { Never, Owner, EveryGroup, OwnerAfterRestore };
    struct Destination
    {
        K keyword;
        void (Private::*open)(Dest parent);
        Dest dest; // where its text goes, for `text` and EveryGroup closes
        void (Private::*text)(const QString &text, const QString *raw);
        void (Private::*close)(const Group &closing);
        Closes closes;
    };
    static const Destination kDestinations[17];

    void openFontTable(Dest) { cur.dest = Dest::FontTable; }
    void closeFontGroup(const Group &)
    {
        if (fontInTable >= 0 && !fontNameDone && !fontName.trimmed().isEmpty())
            commitFont();
    }
    void openColorTable(Dest) { cur.dest = Dest::ColorTable; }
    void openPicture(Dest)
    {
        cur.dest = Dest::Pict;
        pict = PictProps();
    }
    void closePicture(const Group &) { insertPicture(); }
    void openField(Dest)
    {
        fieldStack << QString();
        fieldInst.clear();
    }
    void closeField(const Group &)
    {
        if (!fieldStack.isEmpty())
            fieldStack.removeLast();
    }
    void openFieldInst(Dest) { cur.dest = Dest::FieldInst; }
    void closeFieldInstGroup(const Group &)
    {
        if (!fieldStack.isEmpty() && fieldStack.last().size() < kMaxFieldInstruction)
            fieldStack.last() += fieldInst;
        fieldInst.clear();
    }
    void openFieldResult(Dest parent)
    {
        cur.dest = parent == Dest::ShapeResult ? Dest::ShapeResult : Dest::Text;
        const QString target = hyperlinkTarget(fieldStack.isEmpty() ? QString() : fieldStack.last());
        if (!target.isEmpty())
            cur.chr.href = target;
        cur.inFieldResult = true;
    }
    void openContainer(Dest) {} // its picture or result is read where it stands
    void openShapeResult(Dest) { cur.dest = Dest::ShapeResult; }
    void openListTable(Dest) { cur.dest = Dest::ListTable; }
    void openList(Dest parent)
    {
        if (parent == Dest::ListTable)
            listInProgress = ListDef();
        else
            cur.dest = Dest::Skip;
    }
    void closeList(const Group &)
    {
        if (lists.size() < kMaxTableEntries)
            lists << listInProgress;
    }
    void openListLevel(Dest parent)
    {
        if (parent == Dest::ListTable)
            levelInProgress = ListLevelDef();
        else
            cur.dest = Dest::Skip;
    }
    void closeListLevel(const Group &closing)
    {
        // The level's font, named anywhere in the level, says how its text reads.
        const auto font = fonts.find(closing.chr.font);
        if (font != fonts.end() && font->second.symbolByName != symbolfont::None)
            levelInProgress.text = symbolText(font->second, levelInProgress.raw);
        if (listInProgress.levels.size() < 9)
            listInProgress.levels << levelInProgress;
    }
    void openLevelText(Dest parent) { cur.dest = parent == Dest::ListTable ? Dest::ListLevelText : Dest::Skip; }
    void openOverrideTable(Dest) { cur.dest = Dest::ListOverrideTable; }
    void openOverride(Dest parent)
    {
        if (parent == Dest::ListOverrideTable)
            overrideId = overrideLs = 0;
        else
            cur.dest = Dest::Skip;
    }
    void closeOverride(const Group &)
    {
        if (overrideLs && (overrides.size() < kMaxTableEntries || overrides.contains(overrideLs)))
            overrides.insert(overrideLs, overrideId);
    }
    void openNestedRow(Dest) { cur.dest = Dest::NestTableProps; }
    void openNumbering(Dest)
    {
        cur.dest = Dest::PnProps;
        cur.para.pnKind = TNumberingStyle::None;
        cur.para.pnLevel = 0;
        cur.para.pnStart = 1;
    }
    // The numbering of the paragraph outlives its {\pn} group.
    void closeNumbering(const Group &closing)
    {
        cur.para.pnKind = closing.para.pnKind;
        cur.para.pnLevel = closing.para.pnLevel;
        cur.para.pnStart = closing.para.pnStart;
    }

    void openDestination(K kw)
    {
        const Dest parent = cur.dest;
        if (parent == Dest::Skip)
            return;
        for (const Destination &d : kDestinations) {
            if (d.keyword != kw)
                continue;
            (this->*d.open)(parent);
            if (d.closes != Closes::Never && d.closes != Closes::EveryGroup && cur.dest != Dest::Skip)
                cur.opened |= 1u << (&d - kDestinations);
            return;
        }
        // Every other destination of the keyword table (headers, footers,
        // footnotes, the information block, style sheet, objects, list
        // names, bookmarks ...) holds nothing for the document's text.
        cur.dest = Dest::Skip;
    }

    void groupOpen()
    {
        flushBytes();
        skipFallback = 0;
        if (stack.size() >= 4096) {
            ++skipDepth;
            return;
        }
        stack << cur;
        cur.opened = 0;
    }

    void groupClose()
    {
        flushBytes();
        skipFallback = 0;
        nextIsStarred = false;
        if (skipDepth > 0) {
            --skipDepth;
            return;
        }
        if (stack.isEmpty())
            return; // a stray "}" beyond the outermost group
        const Group closing = cur;
        for (const Destination &d : kDestinations) {
            const bool owner = closing.opened & (1u << (&d - kDestinations));
            if ((d.closes == Closes::EveryGroup && closing.dest == d.dest) || (d.closes == Closes::Owner && owner))
                (this->*d.close)(closing);
        }
        if (stack.size() == 1) {
            // The document's last brace: its last paragraph takes the
            // properties in force inside the group, and what follows the
            // brace is not part of the document.
            finishDocument();
            finished = true;
        }
        cur = stack.takeLast();
        for (const Destination &d : kDestinations)
            if (d.closes == Closes::OwnerAfterRestore && (closing.opened & (1u << (&d - kDestinations))))
                (this->*d.close)(closing);
        // Text keeps its own formatting; the run is compared at the next text.
    }

    // ---- control words

    void controlWord(const RtfToken &t)
    {
        const RtfControlWord *cw = lookupControlWord(t.name);
        const bool starred = nextIsStarred;
        nextIsStarred = false;
        if (!cw) {
            if (starred)
                cur.dest = Dest::Skip; // an unknown \* destination
            return;
        }
        if (cw->kind == RtfKind::Destination) {
            flushAll();
            openDestination(cw->keyword);
            return;
        }
        if (cur.dest == Dest::Skip)
            return;
        if (cur.dest == Dest::Pict) {
            pictWord(cw->keyword, t);
            return;
        }
        if (cur.dest == Dest::NestTableProps) {
            switch (cw->keyword) {
            case K::nestrow:
                flushAll();
                endRow(qMax(2, cur.para.tableLevel()));
                return;
            case K::trowd: case K::cellx: case K::clcbpat: case K::trleft: case K::clmgf: case K::clmrg:
            case K::clvmgf: case K::clvmrg: case K::clbrdrb: case K::clbrdrl: case K::clbrdrr: case K::clbrdrt:
            case K::brdrw: case K::brdrcf:
                break;
            default:
                return;
            }
        }
        switch (cw->kind) {
        case RtfKind::Symbol:
            if (cw->value)
                insertChar(char16_t(cw->value));
            else
                symbol(cw->keyword);
            break;
        case RtfKind::Toggle: toggle(cw->keyword, !t.hasParam || t.param != 0); break;
        case RtfKind::Underline:
            flushBytes();
            cur.chr.underline = !t.hasParam || t.param != 0 ? TUnderlineStyle(cw->value) : TUnderlineStyle::None;
            break;
        case RtfKind::Flag: flag(cw->keyword); break;
        case RtfKind::Value: value(cw->keyword, t.hasParam ? t.param : 0, t.hasParam); break;
        default: break;
        }
    }

    void pictWord(K kw, const RtfToken &t)
    {
        const int v = t.hasParam ? t.param : 0;
        switch (kw) {
        case K::pngblip: pict.blip = "png"; break;
        case K::jpegblip: pict.blip = "jpeg"; break;
        case K::emfblip: pict.blip = "emf"; break;
        case K::macpict: pict.blip = "pict"; break;
        case K::wmetafile: pict.blip = "wmf"; pict.mapping = v; break;
        case K::pmmetafile: pict.blip = "pmm"; break;
        case K::dibitmap: pict.blip = "dib"; break;
        case K::wbitmap: pict.blip = "dib"; break;
        case K::picw: pict.picw = rtfrange::pictureExtent(v); break;
        case K::pich: pict.pich = rtfrange::pictureExtent(v); break;
        case K::picwgoal: pict.goalw = rtfrange::positiveTwips(v); break;
        case K::pichgoal: pict.goalh = rtfrange::positiveTwips(v); break;
        case K::picscalex: pict.scalex = v > 0 ? qMin(v, rtfrange::MaxPictureScale) : 100; break;
        case K::picscaley: pict.scaley = v > 0 ? qMin(v, rtfrange::MaxPictureScale) : 100; break;
        default: break;
        }
    }

    void insertChar(char16_t c)
    {
        flushBytes();
        appendText(QString(QChar(c)));
    }

    void symbol(K kw)
    {
        switch (kw) {
        case K::par:
        case K::sect:
        case K::column:
            if (cur.dest == Dest::Text)
                endParagraph();
            break;
        case K::page:
            if (cur.dest != Dest::Text)
                break;
            flushAll();
            if (blockHasContent)
                endParagraph();
            pageBreakPending = true;
            break;
        case K::cell: if (cur.dest == Dest::Text) endCell(1); break;
        case K::nestcell: if (cur.dest == Dest::Text) endCell(qMax(2, cur.para.tableLevel())); break;
        case K::row: if (cur.dest == Dest::Text) endRow(1); break;
        case K::nestrow: if (cur.dest == Dest::Text) endRow(qMax(2, cur.para.tableLevel())); break;
        case K::chftn:
            flushBytes();
            appendText(QString::number(++footnoteCount));
            break;
        default: break;
        }
    }

    void toggle(K kw, bool on)
    {
        flushBytes();
        CharProps &c = cur.chr;
        switch (kw) {
        case K::b: c.bold = on; break;
        case K::i: c.italic = on; break;
        case K::strike: c.strike = on; break;
        case K::striked: c.doubleStrike = on; break;
        case K::v: c.hidden = on; break;
        case K::protect: c.protect = on; break;
        case K::caps: c.caps = on ? 1 : 0; break;
        case K::scaps: c.caps = on ? 2 : 0; break;
        case K::outl: c.outline = on; break;
        case K::shad: c.shadow = on; break;
        default: break;
        }
    }

    void flag(K kw)
    {
        flushBytes();
        ParaProps &p = cur.para;
        switch (kw) {
        case K::plain: {
            const QString href = cur.chr.href;
            cur.chr = CharProps();
            cur.chr.href = href; // a link stays a link through \plain
            break;
        }
        case K::pard: {
            const TNumberingStyle pn = p.pnKind;
            const int pnLevel = p.pnLevel, pnStart = p.pnStart;
            p = ParaProps();
            // \pard inside a {\pn} group must not drop what the group sets up.
            if (cur.dest == Dest::PnProps) {
                p.pnKind = pn;
                p.pnLevel = pnLevel;
                p.pnStart = pnStart;
            }
            break;
        }
        case K::ql: p.align = TParaAlignment::Left; break;
        case K::qr: p.align = TParaAlignment::Right; break;
        case K::qc: p.align = TParaAlignment::Centre; break;
        case K::qj: p.align = TParaAlignment::Justify; break;
        case K::keep: p.keep = true; break;
        case K::keepn: p.keepNext = true; break;
        case K::pagebb: p.pageBefore = true; break;
        case K::intbl: p.intbl = true; break;
        case K::tqr: p.nextTabAlign = TTabAlignment::tbaRight; break;
        case K::tqc: p.nextTabAlign = TTabAlignment::tbaCenter; break;
        case K::tqdec: p.nextTabAlign = TTabAlignment::tbaDecimal; break;
        case K::tldot: p.nextTabLeader = TTabLeader::tblDotted; break;
        case K::tlhyph: p.nextTabLeader = TTabLeader::tblDashed; break;
        case K::tlul: p.nextTabLeader = TTabLeader::tblUnderlined; break;
        case K::tlth: p.nextTabLeader = TTabLeader::tblThick; break;
        case K::tleq: p.nextTabLeader = TTabLeader::tblDouble; break;
        case K::tlmdot: p.nextTabLeader = TTabLeader::tblMiddleDots; break;
        case K::sub: cur.chr.vertical = 1; break;
        case K::super: cur.chr.vertical = 2; break;
        case K::nosupersub: cur.chr.vertical = 0; cur.chr.raise = 0; break;
        case K::ansi: ansiCodePage = 1252; break;
        case K::mac: ansiCodePage = 10000; break;
        case K::pc: ansiCodePage = 437; break;
        case K::pca: ansiCodePage = 850; break;
        case K::trowd:
            rowDef() = RowDef();
            inCellBorder = false;
            break;
        case K::clbrdrb: case K::clbrdrl: case K::clbrdrr: case K::clbrdrt:
            rowDef().pendingBorder = true;
            inCellBorder = true;
            break;
        case K::clmgf: rowDef().pendingH = 1; break;
        case K::clmrg: rowDef().pendingH = 2; break;
        case K::clvmgf: rowDef().pendingV = 1; break;
        case K::clvmrg: rowDef().pendingV = 2; break;
        case K::pnlvlblt: p.pnKind = TNumberingStyle::Bullet; p.pnLevel = 1; break;
        case K::pnlvlbody: if (p.pnKind == TNumberingStyle::None) p.pnKind = TNumberingStyle::Arabic; p.pnLevel = 1; break;
        case K::pnlvlcont: break;
        case K::pndec: p.pnKind = TNumberingStyle::Arabic; break;
        case K::pnucltr: p.pnKind = TNumberingStyle::UpperLetters; break;
        case K::pnlcltr: p.pnKind = TNumberingStyle::LowerLetters; break;
        case K::pnucrm: p.pnKind = TNumberingStyle::UpperRoman; break;
        case K::pnlcrm: p.pnKind = TNumberingStyle::LowerRoman; break;
        default: break;
        }
    }

    void value(K kw, int v, bool hasParam)
    {
        flushBytes();
        CharProps &c = cur.chr;
        ParaProps &p = cur.para;
        switch (kw) {
        case K::u: {
            // One UTF-16 unit, written signed or not; anything else is no
            // character at all.
            const char16_t unit = v < -32768 || v > 65535 ? char16_t(0xFFFD) : char16_t(v < 0 ? v + 65536 : v);
            // Word writes the characters of symbol fonts in the private use
            // area; they read as what the font draws there.
            const FontDef *font = unit >= 0xF020 && unit <= 0xF0FF ? currentFont() : nullptr;
            const QString raw(QChar{unit});
            if (font && font->symbolByName != symbolfont::None)
                appendText(symbolfont::mapPrivateUse(font->symbolByName, raw), &raw);
            else
                appendText(raw);
            skipFallback = cur.uc;
            break;
        }
        case K::uc: cur.uc = qBound(0, v, 10); break;
        case K::ansicpg: if (v > 0) ansiCodePage = v; break;
        case K::deff: defaultFont = v; break;
        case K::f:
            if (cur.dest == Dest::FontTable) {
                commitFont();
                // A table past any real one's size takes no more fonts.
                fontInTable = fonts.size() < size_t(kMaxTableEntries) || fonts.count(v) ? v : -1;
                fontName.clear();
                fontNameDone = false;
                if (fontInTable >= 0)
                    fonts[v];
            } else {
                c.font = v;
            }
            break;
        case K::fcharset: if (cur.dest == Dest::FontTable && fontInTable >= 0) fonts[fontInTable].charset = v; break;
        case K::cpg: if (cur.dest == Dest::FontTable && fontInTable >= 0) fonts[fontInTable].codePage = v; break;
        case K::red: red = qBound(0, v, 255); break;
        case K::green: green = qBound(0, v, 255); break;
        case K::blue: blue = qBound(0, v, 255); break;
        case K::fs: c.halfPoints = hasParam && v > 0 ? qMin(v, rtfrange::MaxFontHalfPoints) : 24; break;
        case K::cf: c.fg = v; break;
        case K::cb: case K::highlight: case K::chcbpat: c.bg = v > 0 ? v : -1; break;
        case K::up: c.raise = rtfrange::raise(hasParam ? v : 6); break;
        case K::dn: c.raise = -rtfrange::raise(hasParam ? v : 6); break;
        // Quarter points: five twips each.
        case K::expnd: c.expandTwips = rtfrange::twips(rtfrange::twips(v) * 5); break;
        case K::expndtw: c.expandTwips = rtfrange::twips(v); break;
        case K::li: p.li = rtfrange::twips(v); break;
        case K::ri: p.ri = rtfrange::twips(v); break;
        case K::fi:
            p.fi = rtfrange::twips(v);
            if (cur.dest == Dest::ListTable)
                levelInProgress.fi = p.fi;
            break;
        case K::sb: p.sb = rtfrange::twips(v); break;
        case K::sa: p.sa = rtfrange::twips(v); break;
        case K::sl: p.sl = rtfrange::twips(v); break;
        case K::slmult: p.slmult = v != 0; break;
        case K::tx:
        case K::tb:
            if (p.tabs.size() < 64)
                p.tabs << TTabStop{rtfrange::twips(v) / 20.0, kw == K::tb ? TTabAlignment::tbaWordBar : p.nextTabAlign,
                                   p.nextTabLeader};
            p.nextTabAlign = TTabAlignment::tbaLeft;
            p.nextTabLeader = TTabLeader::tblNone;
            break;
        case K::itap: p.itap = qBound(0, v, 32); break;
        case K::ls:
            if (cur.dest == Dest::ListOverrideTable)
                overrideLs = v;
            else
                p.ls = v;
            break;
        case K::listid:
            if (cur.dest == Dest::ListOverrideTable)
                overrideId = v;
            else
                listInProgress.id = v;
            break;
        case K::ilvl: p.ilvl = v; break;
        case K::levelnfc: case K::levelnfcn: levelInProgress.nfc = v; break;
        case K::levelstartat: levelInProgress.start = rtfrange::listStart(v); break;
        case K::pnstart: p.pnStart = rtfrange::listStart(v); break;
        case K::cbpat: p.shading = v; break;
        case K::cellx: {
            RowDef &def = rowDef();
            if (def.cellx.size() < 256) {
                def.cellx << rtfrange::twips(v);
                def.background << def.pendingBackground;
                def.hmerge << def.pendingH;
                def.vmerge << def.pendingV;
                def.borders << def.pendingBorder;
            }
            def.pendingBackground = -1;
            def.pendingH = def.pendingV = 0;
            def.pendingBorder = false;
            inCellBorder = false;
            break;
        }
        case K::clcbpat:
            rowDef().pendingBackground = v;
            inCellBorder = false;
            break;
        case K::brdrw:
            if (inCellBorder && v > 0 && rowDef().borderWidth == 0)
                rowDef().borderWidth = std::min(v, 255); // the widest border RTF knows
            break;
        case K::brdrcf:
            if (inCellBorder && rowDef().borderColour < 0)
                rowDef().borderColour = v;
            break;
        case K::trleft: rowDef().left = rtfrange::twips(v); break;
        case K::deftab:
            if (v > 0) {
                v = rtfrange::positiveTwips(v);
                QTextOption o = doc->defaultTextOption();
                o.setTabStopDistance(v * textprop::pxPerTwip);
                doc->setDefaultTextOption(o);
            }
            break;
        default: break;
        }
    }

    void controlSymbol(char s)
    {
        const bool starred = nextIsStarred;
        nextIsStarred = false;
        switch (s) {
        case '*': nextIsStarred = true; break;
        case '~': insertChar(0x00A0); break;
        case '-': insertChar(0x00AD); break;
        case '_': insertChar(0x2011); break;
        case '\\': case '{': case '}':
            if (cur.dest == Dest::Pict)
                break;
            appendBytes(QByteArrayView(&s, 1));
            break;
        default: (void)starred; break;
        }
    }

    void text(QByteArrayView bytesIn)
    {
        if (skipFallback > 0) {
            const qsizetype n = qMin<qsizetype>(skipFallback, bytesIn.size());
            skipFallback -= int(n);
            bytesIn = bytesIn.sliced(n);
            if (bytesIn.isEmpty())
                return;
        }
        switch (cur.dest) {
        case Dest::Skip:
        case Dest::PnProps:
        case Dest::ListTable:
        case Dest::ListOverrideTable:
        case Dest::ShapeResult:
        case Dest::NestTableProps:
            return;
        case Dest::Pict:
            pictHex(bytesIn);
            return;
        default:
            appendBytes(bytesIn);
        }
    }

    void hexByte(unsigned char b)
    {
        if (skipFallback > 0) {
            --skipFallback;
            return;
        }
        if (cur.dest == Dest::Pict) {
            pictByte(b);
            return;
        }
        if (cur.dest == Dest::Skip || cur.dest == Dest::ShapeResult)
            return;
        const char c = char(b);
        appendBytes(QByteArrayView(&c, 1));
    }

    void run_(QByteArrayView data)
    {
        RtfTokenizer tok(data);
        qsizetype lastReport = 0;
        while (!finished) {
            const RtfToken t = tok.next();
            if (t.type == RtfToken::End)
                break;
            if (progress && tok.position() - lastReport >= 65536) {
                lastReport = tok.position();
                progress(lastReport, tok.size());
            }
            if (skipDepth > 0 && t.type != RtfToken::GroupOpen && t.type != RtfToken::GroupClose)
                continue;
            switch (t.type) {
            case RtfToken::GroupOpen: groupOpen(); break;
            case RtfToken::GroupClose: groupClose(); break;
            case RtfToken::Text: text(t.bytes); break;
            case RtfToken::HexByte: hexByte(t.byte); break;
            case RtfToken::Binary:
                if (skipFallback > 0) {
                    --skipFallback;
                    break;
                }
                if (cur.dest == Dest::Pict)
                    pict.data.append(t.bytes.data(), t.bytes.size());
                break;
            case RtfToken::ControlWord:
                if (skipFallback > 0) {
                    --skipFallback;
                    break;
                }
                flushBytes();
                controlWord(t);
                break;
            case RtfToken::ControlSymbol:
                if (skipFallback > 0) {
                    --skipFallback;
                    break;
                }
                if (t.symbol != '\\' && t.symbol != '{' && t.symbol != '}')
                    flushBytes();
                controlSymbol(t.symbol);
                break;
            default: break;
            }
        }
        // Data that ends inside its groups ends the document where it stops.
        endedEarly = !finished;
        finishDocument();
        if (progress)
            progress(tok.size(), tok.size());
    }
};

// In the order their closes run.
const RtfReader::Private::Destination RtfReader::Private::kDestinations[17] = {
    {K::fonttbl, &Private::openFontTable, Dest::FontTable, &Private::fontText, &Private::closeFontGroup, Closes::EveryGroup},
    {K::pict, &Private::openPicture, Dest::Pict, nullptr, &Private::closePicture, Closes::Owner},
    {K::field, &Private::openField, Dest::Text, nullptr, &Private::closeField, Closes::Owner},
    {K::fldinst, &Private::openFieldInst, Dest::FieldInst, &Private::fieldInstText, &Private::closeFieldInstGroup,
     Closes::EveryGroup},
    {K::listlevel, &Private::openListLevel, Dest::ListTable, nullptr, &Private::closeListLevel, Closes::Owner},
    {K::list, &Private::openList, Dest::ListTable, nullptr, &Private::closeList, Closes::Owner},
    {K::listoverride, &Private::openOverride, Dest::ListOverrideTable, nullptr, &Private::closeOverride, Closes::Owner},
    {K::pn, &Private::openNumbering, Dest::PnProps, nullptr, &Private::closeNumbering, Closes::OwnerAfterRestore},
    {K::colortbl, &Private::openColorTable, Dest::ColorTable, &Private::colorText, nullptr, Closes::Never},
    {K::fldrslt, &Private::openFieldResult, Dest::Text, nullptr, nullptr, Closes::Never},
    {K::shppict, &Private::openContainer, Dest::Text, nullptr, nullptr, Closes::Never},
    {K::result, &Private::openContainer, Dest::Text, nullptr, nullptr, Closes::Never},
    {K::shprslt, &Private::openShapeResult, Dest::ShapeResult, nullptr, nullptr, Closes::Never},
    {K::listtable, &Private::openListTable, Dest::ListTable, nullptr, nullptr, Closes::Never},
    {K::leveltext, &Private::openLevelText, Dest::ListLevelText, &Private::levelText, nullptr, Closes::Never},
    {K::listoverridetable, &Private::openOverrideTable, Dest::ListOverrideTable, nullptr, nullptr, Closes::Never},
    {K::nesttableprops, &Private::openNestedRow, Dest::NestTableProps, nullptr, nullptr, Closes::Never},
};

RtfReader::RtfReader()
    : d(std::make_unique<Private>())
{
}

RtfReader::~RtfReader() = default;

bool RtfReader::looksLikeRtf(QByteArrayView data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

bool RtfReader::endedEarly() const
{
    return d->endedEarly;
}

void RtfReader::setDefaultCodePage(int codePage)
{
    d->defaultCodePage = codePage;
}

void RtfReader::setDropLastParagraphMark(bool drop)
{
    d->dropLastParagraphMark = drop;
}

void RtfReader::setProgress(Progress progress)
{
    d->progress = std::move(progress);
}

bool RtfReader::insert(QByteArrayView rtf, QTextCursor &cursor)
{
    if (!looksLikeRtf(rtf) || !cursor.document())
        return false;
    d->reset(cursor.document());
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    d->cursor = cursor;
    d->blockHasContent = !cursor.block().text().isEmpty();
    d->intoHostParagraph = !d->replacingDocument;
    d->hostBlockFormat = cursor.blockFormat();
    d->hostBlockCharFormat = cursor.blockCharFormat();
    d->run_(rtf);
    cursor = d->cursor;
    cursor.endEditBlock();
    d->cursor = QTextCursor();
    return true;
}

bool RtfReader::read(QByteArrayView rtf, QTextDocument &document)
{
    if (!looksLikeRtf(rtf))
        return false;
    document.clear();
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    d->replacingDocument = true;
    const bool ok = insert(rtf, cursor);
    d->replacingDocument = false;
    document.setUndoRedoEnabled(undo);
    return ok;
}
