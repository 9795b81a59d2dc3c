/*
 * Reads and writes TFontAttributes against Qt character formats. of() visits every fragment that
 * overlaps the selection, converts each format with attributesOf and merges them with meet, so any
 * attribute that varies becomes empty. applyTo() gathers the same fragments as runs and rewrites
 * each one through change, which writes only attributes that are known and differ from the run's
 * own. A face or size the format lacks is taken from the document's default font, so unformatted
 * text reads as that font.
 */
#include "FontAttributes.h"

#include "FormatVocabulary.h"
#include "TextMoves.h"
#include "TextProperties.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace {

// Text typed into a new document names no face or size of its own: it
// shows in the document's default font, which is then what it has.
TFontAttributes attributesOf(const QTextCharFormat &f, const QFont &base)
{
    TFontAttributes a;
    const QString family = f.fontFamilies().toStringList().value(0);
    a.name = family.isEmpty() ? base.family() : family;
    a.size = f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
    // Any weight from DemiBold (600) up counts as bold.
    a.bold = f.fontWeight() >= QFont::DemiBold;
    a.italic = f.fontItalic();
    a.underline = formatqt::underlineOf(f) != TUnderlineStyle::None;
    a.strikeOut = f.fontStrikeOut();
    // Only an explicit, non-empty foreground brush gives a colour; otherwise the colour is
    // invalid, which means automatic.
    a.color = f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                  ? f.foreground().color()
                  : QColor();
    a.vertical = f.verticalAlignment() == QTextCharFormat::AlignSubScript     ? TFontAttributes::Subscript
                 : f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? TFontAttributes::Superscript
                                                                              : TFontAttributes::Normal;
    // Only absolute letter spacing is read, rounded to whole points; percentage spacing reads as
    // 0.
    a.spacing = f.hasProperty(QTextFormat::FontLetterSpacing) && f.fontLetterSpacingType() == QFont::AbsoluteSpacing
                    ? int(std::lround(f.fontLetterSpacing()))
                    : 0;
    // Half-points in the document; the dialog speaks whole points.
    a.position = int(std::lround(f.property(textprop::RaiseHalfPoints).toInt() / 2.0));
    return a;
}

// A value that differs from the one met before becomes unknown for good.
template <typename T>
void meet(std::optional<T> &kept, const std::optional<T> &met, bool first)
{
    // Example: bold met as true, true, false leaves true, true, then empty. Once empty it stays
    // empty, because the reset branch needs a kept value.
    if (first)
        kept = met;
    else if (kept && kept != met)
        kept.reset();
}

void meet(TFontAttributes &kept, const TFontAttributes &met, bool first)
{
    meet(kept.name, met.name, first);
    meet(kept.size, met.size, first);
    meet(kept.bold, met.bold, first);
    meet(kept.italic, met.italic, first);
    meet(kept.underline, met.underline, first);
    meet(kept.strikeOut, met.strikeOut, first);
    meet(kept.color, met.color, first);
    meet(kept.vertical, met.vertical, first);
    meet(kept.spacing, met.spacing, first);
    meet(kept.position, met.position, first);
}

// The known attributes written into one run's format, which it keeps
// otherwise (an underline keeps its kind when it stays on). Only what
// differs is written, so that a run the dialog leaves as it was keeps its
// format exactly, and is not split from its neighbours.
void change(const TFontAttributes &a, QTextCharFormat &f, const QFont &base)
{
    const TFontAttributes now = attributesOf(f, base);
    // An unknown (empty) wanted value never differs, so the run keeps its own value for it.
    auto differs = [](const auto &wanted, const auto &current) { return wanted && wanted != current; };
    if (differs(a.name, now.name))
        f.setFontFamilies(QStringList{*a.name});
    const bool resized = differs(a.size, now.size);
    if (resized)
        f.setFontPointSize(*a.size);
    if (differs(a.bold, now.bold))
        f.setFontWeight(*a.bold ? QFont::Bold : QFont::Normal);
    if (differs(a.italic, now.italic))
        f.setFontItalic(*a.italic);
    if (differs(a.underline, now.underline))
        formatqt::setUnderline(f, *a.underline ? TUnderlineStyle::Single : TUnderlineStyle::None);
    if (differs(a.strikeOut, now.strikeOut)) {
        f.setFontStrikeOut(*a.strikeOut);
        // Turning strike-out off also removes the double-strike property, so no double strike
        // remains.
        if (!*a.strikeOut)
            f.clearProperty(textprop::DoubleStrike);
    }
    if (differs(a.color, now.color)) {
        // An invalid colour clears the foreground back to the automatic colour.
        if (a.color->isValid())
            f.setForeground(*a.color);
        else
            f.clearForeground();
    }
    if (differs(a.vertical, now.vertical))
        f.setVerticalAlignment(*a.vertical == TFontAttributes::Subscript     ? QTextCharFormat::AlignSubScript
                               : *a.vertical == TFontAttributes::Superscript ? QTextCharFormat::AlignSuperScript
                                                                             : QTextCharFormat::AlignNormal);
    if (differs(a.spacing, now.spacing)) {
        // Zero spacing clears both spacing properties rather than storing 0.
        if (*a.spacing) {
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            f.setFontLetterSpacing(*a.spacing);
        } else {
            f.clearProperty(QTextFormat::FontLetterSpacingType);
            f.clearProperty(QTextFormat::FontLetterSpacing);
        }
    }
    // The offset is recomputed when the position changes or when the size changes.
    if (!differs(a.position, now.position) && !resized)
        return;
    // The offset the layout draws is a share of the size, which may just have changed.
    const int halfPoints = a.position ? *a.position * 2 : f.property(textprop::RaiseHalfPoints).toInt();
    if (halfPoints) {
        f.setProperty(textprop::RaiseHalfPoints, halfPoints);
        const double size = f.fontPointSize() > 0 ? f.fontPointSize() : 12.0;
        // The baseline offset is a percentage of the size. Example: position 3 points gives 6
        // half-points, and at 12 points that is 100 * 6 / 24 = 25%. A format with no point size
        // uses 12.
        f.setBaselineOffset(100.0 * halfPoints / (2 * size));
    } else {
        f.clearProperty(textprop::RaiseHalfPoints);
        f.clearProperty(QTextFormat::TextBaselineOffset);
    }
}

} // namespace

QTextCursor TFontAttributes::target(const QTextCursor &cursor)
{
    QTextCursor c = cursor;
    if (c.hasSelection() || !c.document())
        return c;
    // Expands to the word under the caret only when the caret is strictly inside it and the word
    // starts with a letter, digit or underscore. A caret at either edge of the word, or on spaces
    // or punctuation, stays a bare caret.
    const auto [start, end] = textmoves::select(*c.document(), c.position(), QTextCursor::WordUnderCursor);
    const QString word = c.document()->toPlainText().mid(start, end - start);
    const bool isWord = !word.isEmpty() && (word.front().isLetterOrNumber() || word.front() == u'_');
    if (isWord && start < c.position() && c.position() < end) {
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
    }
    return c;
}

TFontAttributes TFontAttributes::of(const QTextCursor &target)
{
    const QFont base = target.document() ? target.document()->defaultFont() : QFont();
    if (!target.hasSelection())
        return attributesOf(target.charFormat(), base);
    const int start = target.selectionStart(), end = target.selectionEnd();
    TFontAttributes kept;
    bool first = true;
    QTextDocument *document = target.document();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments that merely touch the selection's edges are skipped.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            meet(kept, attributesOf(fragment.charFormat(), base), first);
            first = false;
        }
    }
    // When no fragment overlapped, which happens when only paragraph separators are selected, the
    // caret's insertion format answers.
    if (first) // only paragraph ends selected
        return attributesOf(target.charFormat(), base);
    return kept;
}

void TFontAttributes::applyTo(QTextCursor &target) const
{
    const QFont base = target.document() ? target.document()->defaultFont() : QFont();
    if (!target.hasSelection()) {
        QTextCharFormat f = target.charFormat();
        change(*this, f, base);
        target.setCharFormat(f);
        return;
    }
    const int start = target.selectionStart(), end = target.selectionEnd();
    QTextDocument *document = target.document();
    // Each run changed by itself keeps what the dialog left unknown; the
    // runs are gathered first, as changing them splits and merges them.
    struct Run
    {
        int from, to;
        QTextCharFormat format;
    };
    // Runs are clipped to the selection, so an edge fragment is changed only in its selected part.
    QList<Run> runs;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from < to)
                runs << Run{from, to, fragment.charFormat()};
        }
    }
    QTextCursor edit(document);
    // One edit block makes the whole change a single undo step.
    edit.beginEditBlock();
    for (Run &run : runs) {
        change(*this, run.format, base);
        edit.setPosition(run.from);
        edit.setPosition(run.to, QTextCursor::KeepAnchor);
        edit.setCharFormat(run.format);
    }
    edit.endEditBlock();
}
