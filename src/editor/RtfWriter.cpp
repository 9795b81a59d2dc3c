#include "RtfWriter.h"

#include "CellFormat.h"
#include "FormatVocabulary.h"
#include "PlainText.h"
#include "RtfControlWords.h"
#include "RtfRanges.h"
#include "TextProperties.h"
#include "common/CodePage.h"
#include "common/Version.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <vector>

namespace {

// Converts a length in pixels to twips through the shared pixel factor and rtfrange::twipsOf.
int twips(double px)
{
    return rtfrange::twipsOf(px * textprop::twipsPerPx);
}

QByteArray num(int v)
{
    return QByteArray::number(v);
}

// The RTF numbering code for a list style, through the format vocabulary's numbering kind.
int nfcForStyle(QTextListFormat::Style s)
{
    return nfcOf(formatqt::numberingOf(s));
}

// The glyph a bullet level's template uses when the list format carries no template of its own:
// circle and square styles have their own, every other style the round bullet.
QString bulletFor(QTextListFormat::Style s)
{
    switch (s) {
    case QTextListFormat::ListCircle: return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare: return QStringLiteral("\u25AA");
    default: return QStringLiteral("\u2022");
    }
}

} // namespace

class RtfWriter::Private
{
public:
    // The ANSI code page of the output; setCodePage changes it, and the next start() builds the
    // encoder and byte table from it.
    int codePage = 1252;

    const QTextDocument *doc = nullptr;
    // The character range being written; write() sets it, and frameContents() and runs() clip to
    // [from, to).
    int from = 0, to = 0;
    // The document part, written before the header so that the tables it fills are complete when
    // header() runs.
    QByteArray body;
    QStringList fonts;
    // Maps a family name to its \f number, which is the family's place in fonts.
    QHash<QString, int> fontIndex;
    QList<QColor> colors;
    // Keyed by QColor::rgb(), so colours giving the same rgb() value share one entry; the values
    // are 1-based colour table indices.
    QHash<QRgb, int> colorIndex;
    // RTF lists: one per list of the source (runs of a long list share it) or
    // per QTextList made here, each with the formats of its levels.
    struct RtfList
    {
        QMap<int, QTextListFormat> levels;
    };
    QList<RtfList> lists;
    // Maps a key to a 1-based \ls number: "ls" plus the ListOverride property when the format has
    // one, otherwise "qt" plus the QTextList's address.
    QHash<QString, int> listIndex;
    QString defaultFamily;
    double defaultSize = 12.0;

    // Per code page: for single-byte pages, the byte of every BMP character
    // (or -1), so that large documents are not encoded a character at a time.
    std::vector<int> byteOf;
    bool singleByte = true;
    std::unique_ptr<QStringEncoder> encoder;

    // Builds encoder and, for single-byte pages, the byteOf table; start() calls it before any
    // text is written.
    void prepareEncoding()
    {
        const QByteArray name = codepage::codecName(codePage);
        encoder = std::make_unique<QStringEncoder>(name.constData());
        // An unknown codec name falls back to windows-1252 for the encoder.
        if (!encoder->isValid())
            encoder = std::make_unique<QStringEncoder>("windows-1252");
        // These pages are encoded one character at a time through the encoder; every other page
        // goes through byteOf.
        singleByte = !(codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361);
        // Filled with -1 in either case, so a lookup of a character that was never mapped reads
        // -1.
        byteOf.assign(0x10000, -1);
        if (!singleByte)
            return;
        // Only bytes 0x80 and up are mapped, as text() handles ASCII before it looks in the table.
        // A fresh decoder per byte keeps one byte's error from affecting the next. A byte that
        // decodes to nothing, to more than one unit or to U+FFFD stays unmapped; when two bytes
        // decode to the same character, the higher byte wins.
        for (int b = 0x80; b < 0x100; ++b) {
            QStringDecoder dec(name.constData());
            const char c = char(b);
            const QString s = dec.decode(QByteArrayView(&c, 1));
            if (!dec.hasError() && s.size() == 1 && s.at(0) != QChar(0xFFFD))
                byteOf[s.at(0).unicode()] = b;
        }
    }

    // Returns the \f number of the format's first family, adding the family when it is new; a
    // format without a family uses the document's default family, which start() makes \f0.
    int font(const QTextCharFormat &f)
    {
        QString family = f.fontFamilies().toStringList().value(0);
        if (family.isEmpty())
            family = defaultFamily;
        auto it = fontIndex.constFind(family);
        if (it != fontIndex.cend())
            return *it;
        fontIndex.insert(family, int(fonts.size()));
        fonts << family;
        return int(fonts.size()) - 1;
    }

    // Returns the colour's index for \cf, \highlight and the like: the first new colour gets 1,
    // the next 2, matching the order in which header() writes \colortbl after its empty first
    // entry.
    int color(const QColor &c)
    {
        const QRgb rgb = c.rgb();
        auto it = colorIndex.constFind(rgb);
        if (it != colorIndex.cend())
            return *it;
        colors << c;
        const int index = int(colors.size()); // index 0 is the automatic colour
        colorIndex.insert(rgb, index);
        return index;
    }

    // The \ls number and \ilvl of a list's items.
    std::pair<int, int> listNumber(QTextList *list)
    {
        const QTextListFormat f = list->format();
        const QString key = f.hasProperty(textprop::ListOverride)
                                ? QStringLiteral("ls%1").arg(f.intProperty(textprop::ListOverride))
                                : QStringLiteral("qt%1").arg(quintptr(list));
        // Levels outside 0..8 are clamped, so \ilvl never exceeds the nine levels header() can
        // write.
        const int level = qBound(0, f.intProperty(textprop::ListLevel), 8);
        auto it = listIndex.constFind(key);
        int number;
        if (it != listIndex.cend()) {
            number = *it;
        } else {
            lists << RtfList();
            // The number is the list's 1-based place in lists, which header() also uses for
            // \listid and \ls.
            number = int(lists.size());
            listIndex.insert(key, number);
        }
        // The first run of a level, in document order, knows where it starts.
        if (!lists[number - 1].levels.contains(level))
            lists[number - 1].levels.insert(level, f);
        return {number, level};
    }

    // ---- text

    void text(QStringView s)
    {
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s.at(i).unicode();
            if (c < 0x80) {
                switch (c) {
                case u'\\': body += "\\\\"; break;
                case u'{': body += "\\{"; break;
                case u'}': body += "\\}"; break;
                case u'\t': body += "\\tab "; break;
                case u'\n': case u'\r': body += "\\line "; break;
                default:
                    if (c < 0x20)
                        break; // other control characters have no RTF form
                    body += char(c);
                }
                continue;
            }
            switch (c) {
            case 0x2028: body += "\\line "; continue;
            case 0x2029: body += "\\par "; continue;
            case 0x00A0: body += "\\~"; continue;
            case 0x00AD: body += "\\-"; continue;
            case 0x2011: body += "\\_"; continue;
            case 0xFFFC: continue; // objects are written apart
            default: break;
            }
            if (singleByte) {
                const int b = byteOf[c];
                if (b >= 0) {
                    hexByte(b);
                    continue;
                }
            } else if (!QChar::isSurrogate(c)) {
                encoder->resetState();
                const QByteArray enc = encoder->encode(s.mid(i, 1));
                if (!encoder->hasError() && !enc.isEmpty() && enc != "?") {
                    for (char b : enc)
                        hexByte(static_cast<unsigned char>(b));
                    continue;
                }
            }
            // Outside the code page: the Unicode value, then "?" for readers
            // that know only the code page.
            body += "\\u";
            body += num(int(qint16(c)));
            body += '?';
        }
    }

    // Appends \'hh with lower-case digits; b must lie in 0..255, e.g. 233 gives \'e9.
    void hexByte(int b)
    {
        static const char hex[] = "0123456789abcdef";
        body += "\\'";
        body += hex[(b >> 4) & 0xF];
        body += hex[b & 0xF];
    }

    // ---- formats

    QByteArray charProps(const QTextCharFormat &f)
    {
        // \plain makes each run state its formatting from scratch instead of inheriting the
        // previous group's; the closing space lets text follow directly.
        QByteArray p = "\\plain\\f";
        p += num(font(f));
        const double size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultSize;
        p += "\\fs";
        // The size goes out in half points, clamped between 0.5 pt and the largest size rtfrange
        // allows: 10.5 pt gives \fs21, 0.2 pt gives \fs1.
        p += num(int(std::lround(qBound(0.5, size, rtfrange::MaxFontHalfPoints / 2.0) * 2)));
        // Any weight from DemiBold up is written as bold.
        if (f.fontWeight() >= QFont::DemiBold)
            p += "\\b";
        if (f.fontItalic())
            p += "\\i";
        const TUnderlineStyle underline = formatqt::underlineOf(f);
        if (underline != TUnderlineStyle::None) {
            p += '\\';
            p += underlineWord(underline);
        }
        // Double strike wins over single strike when both are set.
        if (f.property(textprop::DoubleStrike).toBool())
            p += "\\striked1";
        else if (f.fontStrikeOut())
            p += "\\strike";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
            p += "\\cf";
            p += num(color(f.foreground().color()));
        }
        // A background is written twice, as \highlight and \chcbpat, with the same colour index.
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
            const int c = color(f.background().color());
            p += "\\highlight";
            p += num(c);
            p += "\\chcbpat";
            p += num(c);
        }
        if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            p += "\\sub";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            p += "\\super";
        const int raise = rtfrange::raise(f.property(textprop::RaiseHalfPoints).toInt());
        if (raise > 0)
            p += "\\up" + num(raise);
        else if (raise < 0)
            p += "\\dn" + num(-raise);
        // Only absolute, non-zero letter spacing is written; its value times 20, through twipsOf,
        // becomes \expndtw.
        if (f.hasProperty(QTextFormat::FontLetterSpacing) && f.fontLetterSpacingType() == QFont::AbsoluteSpacing
            && f.fontLetterSpacing() != 0)
            p += "\\expndtw" + num(rtfrange::twipsOf(f.fontLetterSpacing() * 20));
        if (f.property(textprop::Protected).toBool())
            p += "\\protect";
        if (f.property(textprop::Hidden).toBool())
            p += "\\v";
        if (f.fontCapitalization() == QFont::AllUppercase)
            p += "\\caps";
        else if (f.fontCapitalization() == QFont::SmallCaps)
            p += "\\scaps";
        p += ' ';
        return p;
    }

    QByteArray paraProps(const QTextBlockFormat &f, int tableLevel)
    {
        // \pard keeps a paragraph from inheriting the previous one's properties; inside a table
        // \intbl follows, and from the second nesting level down also \itapN.
        QByteArray p = "\\pard";
        if (tableLevel > 0) {
            p += "\\intbl";
            if (tableLevel > 1)
                p += "\\itap" + num(tableLevel);
        }
        // Indexed by TParaAlignment: the entries must follow that enumeration's order, while the
        // assert checks only that the counts agree.
        static constexpr const char *kAlignments[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
        static_assert(std::size(kAlignments) == size_t(TParaAlignment::Count));
        p += kAlignments[size_t(formatqt::paraAlignmentOf(f.alignment()))];
        // Only non-zero margins and indents are written, each converted from pixels to twips.
        if (f.leftMargin() != 0)
            p += "\\li" + num(twips(f.leftMargin()));
        if (f.rightMargin() != 0)
            p += "\\ri" + num(twips(f.rightMargin()));
        if (f.textIndent() != 0)
            p += "\\fi" + num(twips(f.textIndent()));
        if (f.topMargin() != 0)
            p += "\\sb" + num(twips(f.topMargin()));
        if (f.bottomMargin() != 0)
            p += "\\sa" + num(twips(f.bottomMargin()));
        switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // 100 percent is left out; any other percentage times 2.4 goes out with \slmult1, e.g.
            // 150 gives \sl360\slmult1.
            if (f.lineHeight() != 100)
                p += "\\sl" + num(rtfrange::twipsOf(f.lineHeight() * 2.4)) + "\\slmult1";
            break;
        case QTextBlockFormat::MinimumHeight:
            p += "\\sl" + num(twips(f.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::FixedHeight:
            // A fixed height is written as a negative \sl and a minimum height as a positive one,
            // both converted from pixels to twips.
            p += "\\sl-" + num(twips(f.lineHeight())) + "\\slmult0";
            break;
        default:
            break;
        }
        // A bar tab is its position alone; the others say their kind and leader first.
        static constexpr const char *kTabKinds[] = {"", "\\tqc", "\\tqr", "\\tqdec", ""};
        static_assert(std::size(kTabKinds) == size_t(TTabAlignment::Count));
        static constexpr const char *kLeaders[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq", "\\tlmdot"};
        static_assert(std::size(kLeaders) == size_t(TTabLeader::Count));
        // Each stop's kind and leader are looked up by enumeration value; its position times 20,
        // through twipsOf, follows \tx or \tb.
        for (const TTabStop &t : formatqt::tabStopsOf(f)) {
            p += kTabKinds[size_t(t.alignment)];
            p += kLeaders[size_t(t.leader)];
            p += (t.alignment == TTabAlignment::tbaWordBar ? "\\tb" : "\\tx")
                 + num(rtfrange::twipsOf(t.position * 20));
        }
        if (f.nonBreakableLines())
            p += "\\keep";
        if (f.property(textprop::KeepWithNext).toBool())
            p += "\\keepn";
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            p += "\\cbpat" + num(color(f.background().color()));
        return p;
    }

    // ---- pictures

    void picture(const QTextImageFormat &f)
    {
        // The stored picture bytes and kind come first. When either is missing or the kind is
        // "unknown", the document's image resource for the format's name is saved as PNG instead,
        // and with no image either nothing is written.
        QByteArray data = f.property(textprop::PictureData).toByteArray();
        QString blip = f.property(textprop::PictureBlip).toString();
        QSize source = f.property(textprop::PictureSourceSize).toSize();
        const QVariant res = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage image = res.value<QImage>();
        if (image.isNull() && res.canConvert<QPixmap>())
            image = res.value<QPixmap>().toImage();
        if (data.isEmpty() || blip.isEmpty() || blip == QLatin1String("unknown")) {
            if (image.isNull())
                return;
            QBuffer buf(&data);
            buf.open(QIODevice::WriteOnly);
            image.save(&buf, "PNG");
            blip = QStringLiteral("png");
            source = image.size();
        }
        // \picw and \pich take the source size: the stored size, else the image's, else the
        // format's own width and height.
        if (!source.isValid() || source.isEmpty())
            source = image.isNull() ? QSize(int(f.width()), int(f.height())) : image.size();
        // The shown size is the format's width and height when positive, else the image's, else
        // 96; it goes out as \picwgoal and \pichgoal in twips.
        double w = f.width() > 0 ? f.width() : (image.isNull() ? 96 : image.width());
        double h = f.height() > 0 ? f.height() : (image.isNull() ? 96 : image.height());

        body += "{\\pict";
        if (blip == QLatin1String("png"))
            body += "\\pngblip";
        else if (blip == QLatin1String("jpeg"))
            body += "\\jpegblip";
        else if (blip == QLatin1String("emf"))
            body += "\\emfblip";
        else if (blip == QLatin1String("wmf"))
            body += "\\wmetafile" + num(qMax(1, f.property(textprop::PictureMetaMapping).toInt()));
        else if (blip == QLatin1String("pict"))
            body += "\\macpict";
        else if (blip == QLatin1String("dib"))
            body += "\\dibitmap0";
        else
            body += "\\pngblip";
        body += "\\picw" + num(source.width()) + "\\pich" + num(source.height());
        body += "\\picwgoal" + num(twips(w)) + "\\pichgoal" + num(twips(h)) + '\n';
        static const char hex[] = "0123456789abcdef";
        // Counting from start, a newline follows every 128 hex digits: when the count reaches 128
        // modulo 129, the newline makes it 129, so each line holds 64 bytes.
        const qsizetype start = body.size();
        // Reserves two digits per byte plus room for the newlines.
        body.reserve(body.size() + data.size() * 2 + data.size() / 64 + 8);
        for (qsizetype i = 0; i < data.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(data.at(i));
            body += hex[b >> 4];
            body += hex[b & 0xF];
            if ((body.size() - start) % 129 == 128)
                body += '\n';
        }
        body += "}";
    }

    // ---- blocks

    void listText(const QTextBlock &block)
    {
        // Writes the label the paragraph shows in its own \listtext group, ended by \tab, before
        // the paragraph's runs.
        const QString label = plaintext::listLabel(block);
        body += "{\\listtext\\pard\\plain ";
        text(label);
        body += "\\tab}";
    }

    // Writes the fragments of a block that lie in [from, to).
    QHash<int, QByteArray> charPropsCache;
    // The key is the block format index in the high bits and the table level in the low 8 bits,
    // since paraProps output depends on both.
    QHash<qint64, QByteArray> paraPropsCache;

    // Each fragment clipped to [from, to) becomes a group of its cached character properties and
    // text. A change of anchor href closes the open HYPERLINK field and opens a new one, so
    // neighbouring fragments with one href share one field. A field still open at the block's end
    // is closed there, so a link crossing paragraphs becomes one field per paragraph.
    void runs(const QTextBlock &block)
    {
        QString openLink;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            // A fragment's position is a walk through the document's tree:
            // asked once.
            const int position = frag.position();
            int start = position, end = position + frag.length();
            start = qMax(start, from);
            end = qMin(end, to);
            if (start >= end)
                continue;
            const QTextCharFormat f = frag.charFormat();
            const QString href = f.isAnchor() ? f.anchorHref() : QString();
            if (href != openLink) {
                if (!openLink.isEmpty())
                    body += "}}"; // the result, then the field
                if (!href.isEmpty()) {
                    body += "{\\field{\\*\\fldinst{HYPERLINK \"";
                    // Field syntax escapes quotes and backslashes in an argument.
                    QString target = href;
                    // Backslashes are doubled first, so the backslashes added before quotes are
                    // not doubled in turn.
                    target.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
                    text(target);
                    body += "\"}}{\\fldrslt";
                }
                openLink = href;
            }
            if (f.isImageFormat()) {
                // An image fragment holds one object character per picture: each character in
                // range writes the picture once, with no group or character properties around it.
                for (int i = start; i < end; ++i)
                    picture(f.toImageFormat());
                continue;
            }
            body += '{';
            // Documents hold few formats and many fragments: each format's
            // control words are made once.
            const int formatIndex = frag.charFormatIndex();
            auto cached = charPropsCache.constFind(formatIndex);
            if (cached == charPropsCache.cend())
                cached = charPropsCache.insert(formatIndex, charProps(f));
            body += *cached;
            text(QStringView(frag.text()).mid(start - position, end - start));
            body += '}';
        }
        if (!openLink.isEmpty())
            body += "}}";
    }

    // ending: "\par", "\cell", "\nestcell" or nothing for the document's last paragraph.
    void block(const QTextBlock &b, int tableLevel, const char *ending, bool first)
    {
        // Writes one paragraph in a fixed order: page break, paragraph properties, list number,
        // the mark's character properties, list label, runs, then the ending.
        const QTextBlockFormat bf = b.blockFormat();
        // The first paragraph written gets no \page even when its format asks for one.
        if (!first && bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            body += "\\page";
        // E.g. format index 5 at level 2 gives the key 0x502; a level above 255 would be masked.
        const qint64 key = (qint64(b.blockFormatIndex()) << 8) | qint64(tableLevel & 0xFF);
        auto cached = paraPropsCache.constFind(key);
        if (cached == paraPropsCache.cend())
            cached = paraPropsCache.insert(key, paraProps(bf, tableLevel));
        body += *cached;
        QTextList *list = b.textList();
        if (list) {
            const auto [number, level] = listNumber(list);
            body += "\\ls" + num(number) + "\\ilvl" + num(level);
        }
        // The mark's format, from cellformat::markFormat, sets the paragraph's own character
        // properties before any run.
        body += charProps(cellformat::markFormat(b.charFormat()));
        if (list)
            listText(b);
        runs(b);
        body += ending;
        body += '\n';
    }

    // Writes the blocks and child frames of frame that touch the range, in document order. first
    // is passed by reference through the recursion, so only the very first paragraph written
    // counts as first.
    void frameContents(QTextFrame *frame, int tableLevel, const char *lastEnding, bool &first)
    {
        // The last block of the frame gets the frame's ending; the others end
        // their paragraphs.
        QTextBlock last;
        // The frame's last direct block, which takes lastEnding.
        for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it)
            if (!it.currentFrame() && it.currentBlock().isValid())
                last = it.currentBlock();
        for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                // Child frames wholly outside the range are skipped; a table goes one nesting
                // level deeper, any other frame is written inline at the same level.
                if (child->lastPosition() < from || child->firstPosition() > to)
                    continue;
                if (auto *table = qobject_cast<QTextTable *>(child))
                    this->table(table, tableLevel + 1);
                else
                    frameContents(child, tableLevel, "\\par", first);
                first = false;
                continue;
            }
            const QTextBlock b = it.currentBlock();
            if (!b.isValid())
                continue;
            const int bstart = b.position(), bend = b.position() + b.length();
            // A block starting exactly at to is left out unless the range is empty or it is the
            // frame's last block.
            if (bend <= from || bstart > to || (bstart == to && to != from && b != last))
                continue;
            // A block running past to is treated as the last one written.
            const bool isLast = b == last || bend > to;
            // A paragraph whose mark lies outside the range is a piece of a
            // paragraph: no \par, or pasting it would split the paragraph
            // it lands in.
            const bool markInRange = bend - 1 < to;
            const char *ending = isLast ? lastEnding : "\\par";
            // Only outside tables: a paragraph in a cell always keeps its \par or cell ending.
            // E.g. the range [0, 3) of a block "abcdef" at 0 gives bend 7, its mark at 6 lies
            // outside, so no \par is written.
            if (tableLevel == 0 && !markInRange)
                ending = "";
            block(b, tableLevel, ending, first);
            first = false;
        }
    }

    // One side of the table's border in a cell definition: its width and,
    // when it has one, its colour.
    QByteArray cellBorder(const QTextTableFormat &tf)
    {
        // The width is the table's border in twips, clamped to 1..255.
        QByteArray side = "\\brdrs\\brdrw" + num(qBound(1, twips(tf.border()), 255));
        if (tf.borderBrush().style() != Qt::NoBrush)
            side += "\\brdrcf" + num(color(tf.borderBrush().color()));
        return side;
    }

    void rowDefinition(QTextTable *t, int row, const QList<int> &rights)
    {
        // Writes \trowd and one cell definition per grid column; rights holds each column's right
        // edge in twips.
        body += "\\trowd\\trgaph108\\trleft0";
        const int cols = t->columns();
        const QByteArray border = t->format().border() > 0 ? cellBorder(t->format()) : QByteArray();
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = t->cellAt(row, c);
            // cellAt returns the spanning cell for a covered position: one that began in an
            // earlier row continues a vertical merge, one that begins here and spans rows starts
            // one. The column test does the same for horizontal merges.
            if (cell.row() != row) {
                body += "\\clvmrg";
            } else if (cell.rowSpan() > 1 && cell.column() == c) {
                body += "\\clvmgf";
            }
            if (cell.column() != c)
                body += "\\clmrg";
            else if (cell.columnSpan() > 1)
                body += "\\clmgf";
            if (!border.isEmpty())
                body += "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
            const QTextCharFormat cf = cell.format();
            if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                body += "\\clcbpat" + num(color(cf.background().color()));
            body += "\\cellx" + num(rights.value(c));
        }
    }

    void table(QTextTable *t, int level)
    {
        // Column right edges add up; a column without a fixed width gets an equal share of 9360,
        // e.g. 4 columns give edges 2340, 4680, 7020 and 9360. Each width is at least 1, so the
        // edges always increase.
        const int cols = t->columns();
        const QList<QTextLength> widths = t->format().columnWidthConstraints();
        QList<int> rights;
        int x = 0;
        for (int c = 0; c < cols; ++c) {
            int w = 9360 / qMax(1, cols);
            if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
                w = twips(widths[c].rawValue());
            x += qMax(1, w);
            rights << x;
        }
        // Top-level tables put the row definition before the cells and end each row with \row;
        // nested tables end cells with \nestcell and put the definition after them, inside
        // \*\nesttableprops, followed by \nestrow and a \nonesttables paragraph.
        const char *cellEnd = level > 1 ? "\\nestcell" : "\\cell";
        for (int r = 0; r < t->rows(); ++r) {
            if (level == 1)
                rowDefinition(t, r, rights);
            body += '\n';
            for (int c = 0; c < cols; ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                // A covered position still needs its own cell ending, so the row keeps one cell
                // per \cellx.
                if (cell.row() != r || cell.column() != c) {
                    // A cell merged into another: an empty cell in the row.
                    body += paraProps(QTextBlockFormat(), level);
                    body += cellEnd;
                    body += '\n';
                    continue;
                }
                // Starting each cell with first false lets a page break before a cell's first
                // paragraph be written.
                bool first = false;
                writeCell(cell, level, cellEnd, first);
            }
            if (level == 1) {
                body += "\\row\n";
            } else {
                body += "{\\*\\nesttableprops";
                rowDefinition(t, r, rights);
                body += "\\nestrow}{\\nonesttables\\par}\n";
            }
        }
    }

    void writeCell(const QTextTableCell &cell, int level, const char *cellEnd, bool &first)
    {
        // The cell's last direct block takes cellEnd and the others \par; nested tables go one
        // level deeper. Nothing here is clipped to the range.
        QTextBlock last;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
            if (!it.currentFrame())
                last = it.currentBlock();
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *nested = qobject_cast<QTextTable *>(child))
                    table(nested, level + 1);
                continue;
            }
            const QTextBlock b = it.currentBlock();
            block(b, level, b == last ? cellEnd : "\\par", first);
        }
    }

    QByteArray listLevel(const QTextListFormat &lf, int level)
    {
        // Builds one \listlevel group. The indent is 360 twips per indent step of the format, or
        // per level plus one when it has none: level 0 without indent gives \li360.
        const int nfc = nfcForStyle(lf.style());
        const int indent = 360 * qMax(1, lf.indent() > 0 ? lf.indent() : level + 1);
        QByteArray h = "{\\listlevel\\levelnfc" + num(nfc) + "\\levelnfcn" + num(nfc)
                       + "\\leveljc0\\levelfollow0\\levelstartat"
                       + num(rtfrange::listStart(lf.hasProperty(textprop::ListStart) ? lf.intProperty(textprop::ListStart) : 1));
        // Without a template property, numbering code 23 uses the style's bullet and any other
        // code a placeholder character for the level followed by a dot.
        QString tmpl = lf.stringProperty(textprop::ListTemplate);
        if (!lf.hasProperty(textprop::ListTemplate))
            tmpl = nfc == 23 ? bulletFor(lf.style()) : QString(QChar(char16_t(level))) + u'.';
        // text() and hexByte() append to body, so body is set aside, the template is built in the
        // emptied body, then body is put back.
        QByteArray save = body;
        body.clear();
        QByteArray numbers;
        // Characters below 9 are level placeholders, each recording its 1-based position for
        // \levelnumbers. E.g. the default template of level 2, placeholder 2 then a dot, gives
        // \leveltext\'02\'02.; and \levelnumbers\'01;.
        for (qsizetype k = 0; k < tmpl.size(); ++k) {
            if (tmpl.at(k).unicode() < 9) {
                // A level placeholder, and its place for \levelnumbers.
                hexByte(tmpl.at(k).unicode());
                numbers += "\\'";
                numbers += QByteArray::number(int(k + 1), 16).rightJustified(2, '0');
            } else {
                text(tmpl.mid(k, 1));
            }
        }
        h += "{\\leveltext\\'" + QByteArray::number(int(tmpl.size()), 16).rightJustified(2, '0') + body
             + ";}{\\levelnumbers" + numbers + ";}";
        body = save;
        // The numbering tab: how far the number hangs before the text.
        const int tab = lf.hasProperty(textprop::ListTab) ? rtfrange::twipsOf(lf.doubleProperty(textprop::ListTab) * 20)
                                                          : textprop::kDefaultListTabTwips;
        // A negative first-line indent of the tab width puts the number that far left of the text.
        h += "\\fi" + num(-tab) + "\\li" + num(indent) + "}";
        return h;
    }

    // ---- the whole

    QByteArray header()
    {
        // Must run after the body is built: the font, colour and list tables it writes are
        // collected while body is written.
        QByteArray h = "{\\rtf1\\ansi\\ansicpg" + num(codePage) + "\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < fonts.size(); ++i) {
            // Every font gets the charset of the document's code page; names go through text() so
            // braces and non-ASCII are escaped.
            h += "{\\f" + num(i) + "\\fnil\\fcharset" + num(codepage::charsetForCodePage(codePage)) + ' ';
            QByteArray save = body;
            body.clear();
            text(fonts[i]);
            h += body;
            body = save;
            h += ";}";
        }
        // The empty entry before the first colour is index 0, the automatic colour.
        h += "}\n{\\colortbl;";
        for (const QColor &c : colors)
            h += "\\red" + num(c.red()) + "\\green" + num(c.green()) + "\\blue" + num(c.blue()) + ';';
        h += "}\n";
        if (!lists.isEmpty()) {
            h += "{\\*\\listtable";
            for (int i = 0; i < lists.size(); ++i) {
                const RtfList &list = lists[i];
                // A list using only level 0 is written as a simple list with one level; any other
                // gets all nine, with unused levels filled as decimal with indent level + 1.
                const bool simple = list.levels.size() == 1 && list.levels.contains(0);
                h += "\n{\\list\\listtemplateid" + num(i + 1) + (simple ? "\\listsimple" : "\\listhybrid");
                const int levels = simple ? 1 : 9;
                for (int level = 0; level < levels; ++level) {
                    QTextListFormat lf = list.levels.value(level);
                    if (!list.levels.contains(level)) {
                        lf.setStyle(QTextListFormat::ListDecimal);
                        lf.setIndent(level + 1);
                    }
                    h += listLevel(lf, level);
                }
                h += "{\\listname ;}\\listid" + num(i + 1) + "}";
            }
            h += "}\n{\\*\\listoverridetable";
            // Override i + 1 points to list i + 1, so \lsN in the body selects the N-th entry of
            // lists.
            for (int i = 0; i < lists.size(); ++i)
                h += "{\\listoverride\\listid" + num(i + 1) + "\\listoverridecount0\\ls" + num(i + 1) + "}";
            h += "}\n";
        }
        h += "{\\*\\generator " QUILLORA_NAME " " QUILLORA_VERSION ";}\\viewkind4\n";
        return h;
    }

    void start(const QTextDocument &document)
    {
        // Resets every table and cache, so one RtfWriter can write many documents; the caches'
        // format indices are valid only within one document.
        doc = &document;
        body.clear();
        fonts.clear();
        fontIndex.clear();
        colors.clear();
        colorIndex.clear();
        lists.clear();
        listIndex.clear();
        charPropsCache.clear();
        paraPropsCache.clear();
        defaultFamily = document.defaultFont().family();
        defaultSize = document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12.0;
        prepareEncoding();
        font(QTextCharFormat()); // \f0 is the document's default font
    }

    QByteArray finish()
    {
        // Header, body, then the outer group's closing brace; body is emptied afterwards.
        QByteArray out = header();
        out += body;
        out += "}\n";
        body.clear();
        return out;
    }

    // The same output as building the document with setPlainText and
    // merging the spans' formats over it: a paragraph's own character format
    // is that of the mark ending the paragraph before it, and neighbouring
    // characters of one format are one run.
    QByteArray writePlain(const QTextDocument &shape, const QString &plain, const QList<RtfWriter::Span> &spans)
    {
        // From shape only the default font and the first paragraph's format are used; that format
        // is written for every paragraph.
        start(shape);
        const int n = int(plain.size());
        // Format per character: 0 the text's own, k the distinct format k.
        QList<QTextCharFormat> formats{QTextCharFormat()};
        // Spans are clamped to the text and empty ones ignored; later spans overwrite earlier ones
        // where they overlap. Formats are matched by equality, so equal spans share one index.
        std::vector<int> look(size_t(n), 0);
        for (const RtfWriter::Span &span : spans) {
            const int a = qBound(0, span.start, n), b = qBound(0, span.end, n);
            if (a >= b)
                continue;
            qsizetype k = formats.indexOf(span.format);
            if (k < 0) {
                k = formats.size();
                formats << span.format;
            }
            std::fill(look.begin() + a, look.begin() + b, int(k));
        }
        std::vector<QByteArray> props(size_t(formats.size()));
        // Run properties are built lazily per format, in order of first use.
        const auto propsOf = [&](int k) -> const QByteArray & {
            if (props[size_t(k)].isEmpty())
                props[size_t(k)] = charProps(formats.at(k));
            return props[size_t(k)];
        };
        const QByteArray pard = paraProps(shape.begin().blockFormat(), 0);
        body.reserve(n * 2);
        int blockStart = 0;
        while (true) {
            int blockEnd = int(plain.indexOf(u'\n', blockStart));
            if (blockEnd < 0)
                blockEnd = n;
            body += pard;
            // Paragraph marks are not cached by look: the same order of
            // colour table entries as the document's writer.
            body += charProps(blockStart == 0 ? QTextCharFormat() : formats.at(look[size_t(blockStart - 1)]));
            // Neighbouring characters with one look value form one group: "ab\ncd" with a bold
            // span [1, 4) gives a plain a and a bold b, then the second paragraph's mark is bold
            // (the newline's look), followed by a bold c and a plain d.
            for (int i = blockStart; i < blockEnd;) {
                int j = i + 1;
                while (j < blockEnd && look[size_t(j)] == look[size_t(i)])
                    ++j;
                body += '{';
                body += propsOf(look[size_t(i)]);
                text(QStringView(plain).mid(i, j - i));
                body += '}';
                i = j;
            }
            // Every paragraph, the last one included, ends with \par, as in write().
            body += "\\par\n";
            if (blockEnd >= n)
                break;
            blockStart = blockEnd + 1;
        }
        return finish();
    }

    QByteArray write(const QTextDocument &document, int a, int b)
    {
        // from and to arrive already clamped by the public write calls.
        start(document); // format indices belong to one document: caches start empty
        from = a;
        to = b;
        body.reserve(document.characterCount() * 2);
        bool first = true;
        // Every paragraph ends with \par, the last one too: readers take the
        // last \par as the document's final paragraph mark.
        frameContents(document.rootFrame(), 0, "\\par", first);
        return finish();
    }
};

RtfWriter::RtfWriter()
    : d(std::make_unique<Private>())
{
}

RtfWriter::~RtfWriter() = default;

void RtfWriter::setCodePage(int codePage)
{
    d->codePage = codePage;
}

QByteArray RtfWriter::write(const QTextDocument &document)
{
    // The whole document: characters 0 up to characterCount.
    return d->write(document, 0, document.characterCount());
}

bool RtfWriter::plainTextWritable(const QString &text)
{
    // True only when text holds none of the listed characters; otherwise writePlainText writes
    // nothing and returns an empty array. Empty text passes.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0x00A0)
            return false;
    }
    return true;
}

QByteArray RtfWriter::writePlainText(const QTextDocument &shape, const QString &text, const QList<Span> &spans)
{
    if (!plainTextWritable(text))
        return {};
    return d->writePlain(shape, text, spans);
}

QByteArray RtfWriter::write(const QTextDocument &document, int from, int to)
{
    // A negative from becomes 0 and to is capped at characterCount; when from exceeds to,
    // frameContents skips every block.
    return d->write(document, qMax(0, from), qMin(to, document.characterCount()));
}
