/*
 * Reads and writes the character and paragraph formatting of a QTextDocument through cursors,
 * converting between the editor's attribute records and Qt formats. Indents are held in points and
 * stored in the document's 96-dpi layout units. The first-line indent is absolute and the left
 * indent is relative to it; they map onto Qt's left margin and text indent. Paragraph changes are
 * wrapped in edit blocks, so each is one undo step. Numbering joins, reformats or leaves QTextList
 * objects, and the default colour lives in this object rather than in the document.
 */
#include "TextFormatting.h"

#include "TextMoves.h"
#include "TextProperties.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace {

// Points to the document's layout units (96 dpi).
constexpr double kPxPerPoint = 96.0 / 72.0;

TNumberingStyle numberingOf(const QTextBlock &block)
{
    // A block that belongs to no list reports no numbering.
    const QTextList *list = block.textList();
    return list ? formatqt::numberingOf(list->format().style()) : TNumberingStyle::None;
}

} // namespace

TTextFormatting::TTextFormatting(QTextDocument *document)
    : m_document(document)
{
}

QTextCursor TTextFormatting::wordOrSelection(const QTextCursor &cursor) const
{
    QTextCursor c = cursor;
    if (!c.hasSelection()) {
        // Without a selection, the word under the cursor is selected, as textmoves defines it.
        const auto [start, end] = textmoves::select(*m_document, c.position(), QTextCursor::WordUnderCursor);
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
    }
    return c;
}

QTextCharFormat TTextFormatting::currentAttributes(const QTextCursor &cursor) const
{
    return wordOrSelection(cursor).charFormat();
}

void TTextFormatting::mergeCurrentAttributes(const QTextCursor &cursor, const QTextCharFormat &format)
{
    wordOrSelection(cursor).mergeCharFormat(format);
}

TCharAttributes TTextFormatting::selAttributes(const QTextCursor &cursor) const
{
    // The cursor's own format is used as is, without widening to the word.
    return TCharAttributes::from(cursor.charFormat());
}

void TTextFormatting::setSelAttributes(QTextCursor &cursor, const TCharAttributes &a)
{
    // Without a selection the whole format is set rather than merged, so properties it leaves
    // unset are not kept.
    if (cursor.hasSelection())
        cursor.mergeCharFormat(a.toFormat());
    else
        cursor.setCharFormat(a.toFormat());
}

TCharAttributes TTextFormatting::defAttributes() const
{
    TCharAttributes a;
    const QFont f = m_document->defaultFont();
    a.name = f.family();
    a.size = f.pointSizeF();
    a.style = (f.bold() ? TCharAttributes::Bold : 0) | (f.italic() ? TCharAttributes::Italic : 0)
              | (f.underline() ? TCharAttributes::Underline : 0) | (f.strikeOut() ? TCharAttributes::StrikeOut : 0);
    // The colour is not part of QFont, so it is kept in this object.
    a.color = m_defaultColor;
    return a;
}

void TTextFormatting::setDefAttributes(const TCharAttributes &a)
{
    QFont f = m_document->defaultFont();
    // An empty name or a size of zero or less keeps the current family or size, but the four style
    // flags are always written.
    if (!a.name.isEmpty())
        f.setFamily(a.name);
    if (a.size > 0)
        f.setPointSizeF(a.size);
    f.setBold(a.style & TCharAttributes::Bold);
    f.setItalic(a.style & TCharAttributes::Italic);
    f.setUnderline(a.style & TCharAttributes::Underline);
    f.setStrikeOut(a.style & TCharAttributes::StrikeOut);
    m_document->setDefaultFont(f);
    m_defaultColor = a.color;
}

TCharAttributes TTextFormatting::wordAttributes(const QTextCursor &cursor) const
{
    return TCharAttributes::from(currentAttributes(cursor));
}

void TTextFormatting::setWordAttributes(const QTextCursor &cursor, const TCharAttributes &a)
{
    mergeCurrentAttributes(cursor, a.toFormat());
}

TParaAttributes TTextFormatting::paraAttributes(const QTextCursor &cursor) const
{
    const QTextBlockFormat f = cursor.blockFormat();
    TParaAttributes a;
    a.alignment = formatqt::paraAlignmentOf(f.alignment());
    // Qt keeps the left margin of all lines and the first line's offset from it.
    a.firstIndent = (f.leftMargin() + f.textIndent()) / kPxPerPoint;
    a.leftIndent = -f.textIndent() / kPxPerPoint;
    a.rightIndent = f.rightMargin() / kPxPerPoint;
    a.spaceBefore = f.topMargin() / kPxPerPoint;
    a.spaceAfter = f.bottomMargin() / kPxPerPoint;
    a.lineSpacingRule = formatqt::lineSpacingOf(f, &a.lineSpacing);
    a.numbering = numberingOf(cursor.block());
    if (const QTextList *list = cursor.block().textList()) {
        const QTextListFormat lf = list->format();
        a.numberingFormat = formatqt::numberingFormatOf(lf);
        // A missing start counts as 1 and a missing tab counts as the default list tab.
        a.numberingStart = lf.hasProperty(textprop::ListStart) ? lf.intProperty(textprop::ListStart) : 1;
        a.numberingTab = lf.hasProperty(textprop::ListTab) ? lf.doubleProperty(textprop::ListTab) : textprop::kDefaultListTab;
    }
    a.tabs = formatqt::tabStopsOf(f);
    return a;
}

namespace {

QTextBlockFormat layoutFormat(const TParaAttributes &a)
{
    QTextBlockFormat f;
    f.setAlignment(formatqt::toQt(a.alignment));
    // This is the inverse of paraAttributes: first 30 and left 15 give a left margin of 60 px and
    // a text indent of -20 px.
    f.setLeftMargin((a.firstIndent + a.leftIndent) * kPxPerPoint);
    f.setTextIndent(-a.leftIndent * kPxPerPoint);
    f.setRightMargin(a.rightIndent * kPxPerPoint);
    f.setTopMargin(a.spaceBefore * kPxPerPoint);
    f.setBottomMargin(a.spaceAfter * kPxPerPoint);
    formatqt::setLineSpacing(f, a.lineSpacingRule, a.lineSpacing);
    return f;
}

} // namespace

void TTextFormatting::setParaLayout(const QTextCursor &cursor, const TParaAttributes &a, bool join)
{
    QTextCursor c = cursor;
    // With join, the change goes into the previous undo step, so several calls undo as one.
    if (join)
        c.joinPreviousEditBlock();
    else
        c.beginEditBlock();
    // Merging keeps the tab stops and any other block properties that layoutFormat does not set.
    c.mergeBlockFormat(layoutFormat(a));
    c.endEditBlock();
}

void TTextFormatting::setParaTabs(const QTextCursor &cursor, const QList<TTabStop> &tabs)
{
    QTextBlockFormat f;
    // Only the first MaxTabs stops are kept; any further ones are dropped.
    formatqt::setTabStops(f, tabs.mid(0, TParaAttributes::MaxTabs));
    QTextCursor c = cursor;
    c.beginEditBlock();
    c.mergeBlockFormat(f);
    c.endEditBlock();
}

void TTextFormatting::setParaAttributes(const QTextCursor &cursor, const TParaAttributes &a)
{
    QTextBlockFormat f = layoutFormat(a);
    formatqt::setTabStops(f, a.tabs.mid(0, TParaAttributes::MaxTabs));
    QTextCursor c = cursor;
    c.beginEditBlock();
    c.mergeBlockFormat(f);
    // Numbering: the paragraphs join one list of the style, or leave theirs.
    const TNumberingStyle numbering = fromPartNumber(partNumber(a.numbering), TNumberingStyle::None);
    QTextCursor first(m_document);
    first.setPosition(c.selectionStart());
    // end is the block after the last selected one, so the loops include the last selected
    // paragraph.
    const QTextBlock end = m_document->findBlock(c.selectionEnd()).next();
    if (numbering == TNumberingStyle::None) {
        // Each paragraph is removed from whatever list it is in, and keeps its text.
        for (QTextBlock b = first.block(); b.isValid() && b != end; b = b.next())
            if (QTextList *list = b.textList())
                list->remove(b);
    } else {
        // A list the paragraphs keep changes only in what differs, so that a
        // level text read from a file survives a change of the indents.
        QTextList *list = first.block().textList();
        // The list is kept only when the first paragraph's list already has the requested style;
        // otherwise a new list is created.
        const bool same = list && numberingOf(first.block()) == numbering;
        QTextListFormat lf = same ? list->format() : QTextListFormat();
        lf.setStyle(formatqt::toQt(numbering));
        // Bullets carry no number format, so one is written only for numbered styles.
        if (numbering != TNumberingStyle::Bullet && (!same || formatqt::numberingFormatOf(lf) != a.numberingFormat))
            formatqt::setNumberingFormat(lf, a.numberingFormat);
        const int start = lf.hasProperty(textprop::ListStart) ? lf.intProperty(textprop::ListStart) : 1;
        if (!same || start != a.numberingStart)
            lf.setProperty(textprop::ListStart, a.numberingStart);
        const double tab = lf.hasProperty(textprop::ListTab) ? lf.doubleProperty(textprop::ListTab) : textprop::kDefaultListTab;
        // A negative tab leaves the list's tab as it is.
        if (tab != a.numberingTab && a.numberingTab >= 0)
            lf.setProperty(textprop::ListTab, a.numberingTab);
        // setFormat changes every paragraph of the existing list, including any outside the
        // selection.
        if (!same)
            c.createList(lf);
        else if (!(list->format() == lf))
            list->setFormat(lf);
    }
    c.endEditBlock();
}

void TTextFormatting::setDefaultTabWidth(double points)
{
    QTextOption o = m_document->defaultTextOption();
    // Points become layout pixels: 36 pt gives a 48-pixel tab distance.
    o.setTabStopDistance(points * kPxPerPoint);
    m_document->setDefaultTextOption(o);
}

double TTextFormatting::defaultTabWidth() const
{
    return m_document->defaultTextOption().tabStopDistance() / kPxPerPoint;
}
