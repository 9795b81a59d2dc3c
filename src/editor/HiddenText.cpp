/*
 * Builds the format ranges that make text with the Hidden property take no room and no ink, or
 * mark it with a dotted underline, and installs them on a block's layout in place of those it
 * installed before. masks joins adjacent hidden fragments into single ranges tagged with
 * kMaskProperty, and applyMasks uses that tag (isMask) to replace only its own ranges.
 * removeFromCopy uses the same vanishing format on a document copy and replaces each hidden
 * character one for one, so positions do not move.
 */
#include "HiddenText.h"

#include "TextProperties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace hiddentext {

namespace {

// Marks the ranges this file adds to a layout, to tell them from others
// (an input method's preedit) when they are replaced.
constexpr int kMaskProperty = QTextFormat::UserProperty + 90;

QTextCharFormat vanished()
{
    // A font a tenth of a point high, each character's advance cut to a
    // hundredth: the text keeps its positions but no width; and no ink.
    QTextCharFormat f;
    f.setFontPointSize(0.1);
    f.setFontLetterSpacingType(QFont::PercentageSpacing);
    f.setFontLetterSpacing(1);
    f.setForeground(Qt::transparent);
    f.setBackground(Qt::transparent);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    f.setFontOverline(false);
    // The tag isMask looks for when applyMasks replaces the old masks.
    f.setProperty(kMaskProperty, true);
    return f;
}

QTextCharFormat marked()
{
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::DotLine);
    f.setProperty(kMaskProperty, true);
    return f;
}

bool isHidden(const QTextCharFormat &f)
{
    // Pictures are never hidden, even when their format carries the property.
    return f.property(textprop::Hidden).toBool() && !f.isImageFormat();
}

} // namespace

QList<QTextLayout::FormatRange> masks(const QTextBlock &block, bool shown)
{
    QList<QTextLayout::FormatRange> out;
    // Fragment positions are document positions; the ranges are relative to the block's start.
    const int base = block.position();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid() || !isHidden(frag.charFormat()))
            continue;
        const int start = frag.position() - base;
        // Neighbouring hidden fragments that differ only in other formatting join: fragments at 3
        // (length 2) and 5 (length 4) give one range at 3 of length 6.
        if (!out.isEmpty() && out.last().start + out.last().length == start) {
            out.last().length += frag.length();
            continue;
        }
        out << QTextLayout::FormatRange{start, frag.length(), shown ? marked() : vanished()};
    }
    return out;
}

bool isMask(const QTextLayout::FormatRange &range)
{
    return range.format.boolProperty(kMaskProperty);
}

bool applyMasks(const QTextBlock &block, bool shown)
{
    QTextLayout *layout = block.layout();
    // A block without a layout cannot take formats.
    if (!layout)
        return false;
    const QList<QTextLayout::FormatRange> before = layout->formats();
    const QList<QTextLayout::FormatRange> mine = masks(block, shown);
    // No hidden text and no ranges at all: nothing to do.
    if (mine.isEmpty() && before.isEmpty())
        return false;
    QList<QTextLayout::FormatRange> after;
    // Every range not tagged as a mask is kept in its order; the new masks go after them.
    for (const QTextLayout::FormatRange &r : before)
        if (!isMask(r))
            after << r;
    after += mine;
    // Unchanged formats are not set again, and the call reports no change.
    if (after == before)
        return false;
    layout->setFormats(after);
    return true;
}

void removeFromCopy(QTextDocument &copy)
{
    QTextCursor cursor(&copy);
    for (QTextBlock b = copy.begin(); b.isValid(); b = b.next()) {
        // Fragments are collected first: replacing text splits and merges them.
        struct Span
        {
            int position, length;
            QTextCharFormat format;
        };
        QList<Span> hidden;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.isValid() && isHidden(frag.charFormat()))
                hidden << Span{frag.position(), frag.length(), frag.charFormat()};
        }
        for (Span &span : hidden) {
            // Selects exactly the hidden fragment.
            cursor.setPosition(span.position);
            cursor.setPosition(span.position + span.length, QTextCursor::KeepAnchor);
            // The fragment keeps its own formatting where vanished() sets nothing; where both set
            // a property, vanished() wins.
            span.format.merge(vanished());
            // The same number of characters replaces the span, so the positions collected for
            // later spans in the block stay correct.
            cursor.insertText(QString(span.length, QChar(0x200B)), span.format);
        }
    }
}

} // namespace hiddentext
