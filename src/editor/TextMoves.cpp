/*
 * Answers caret moves and word selections for a document without changing it. Each answer comes
 * from a QTextCursor on the document itself, except inside a paragraph longer than
 * TParagraphLines::LongParagraph. There, aroundPosition hands the cursor a plain copy of a stretch
 * of text around the position and shifts its answer back to document positions. Both move and
 * select first pull the position into the document's range.
 */
#include "TextMoves.h"

#include "ParagraphLines.h"

#include <QTextBlock>
#include <QTextDocument>

namespace textmoves {

namespace {

// Runs `step` on a copy of the text around `position` (a plain document of
// its own) and maps the answer back. The copy grows until the answer does
// not touch one of its edges inside the paragraph (a word can be long).
template<typename Step>
std::pair<int, int> aroundPosition(const QTextDocument &document, int position, Step step)
{
    // blockEnd is the last cursor position inside the paragraph, just before its separator; no
    // window ever reaches past either end.
    const QTextBlock block = document.findBlock(position);
    const int blockStart = block.position(), blockEnd = block.position() + block.length() - 1;
    // The window reaches 256, then 1024, 4096 and so on characters each side. For position 1000 in
    // a paragraph starting at 0 with length 5000, the first copy covers 744 to 1256, a length of
    // 512.
    for (int reach = 256;; reach *= 4) {
        const int from = qMax(blockStart, position - reach), to = qMin(blockEnd, position + reach);
        QTextCursor range(const_cast<QTextDocument *>(&document));
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        QTextDocument copy;
        copy.setPlainText(range.selectedText());
        QTextCursor c(&copy);
        c.setPosition(position - from);
        const std::pair<int, int> r = step(c);
        const int length = to - from;
        // An answer at 0 or at the copy's length may be only the copy's edge and not a real
        // boundary. That counts only where the edge lies inside the paragraph, because the
        // paragraph's own ends are real boundaries.
        const bool touches = (from > blockStart && (r.first <= 0 || r.second <= 0))
                             || (to < blockEnd && (r.first >= length || r.second >= length));
        // Once the window spans the whole paragraph, its answer is final whatever it touches.
        if (!touches || (from == blockStart && to == blockEnd))
            return {r.first + from, r.second + from};
    }
}

bool isLong(const QTextDocument &document, int position)
{
    return document.findBlock(position).length() > TParagraphLines::LongParagraph;
}

} // namespace

int move(const QTextDocument &document, int position, QTextCursor::MoveOperation operation)
{
    // characterCount includes the final paragraph separator, so the last valid position is one
    // less; an empty document keeps 0.
    position = qBound(0, position, qMax(0, document.characterCount() - 1));
    const QTextBlock block = document.findBlock(position);
    // Moves that leave the paragraph never look into it.
    const bool leaves = (position == block.position() && (operation == QTextCursor::PreviousCharacter
                                                          || operation == QTextCursor::PreviousWord
                                                          || operation == QTextCursor::WordLeft))
                        || (position == block.position() + block.length() - 1
                            && (operation == QTextCursor::NextCharacter || operation == QTextCursor::NextWord
                                || operation == QTextCursor::WordRight));
    // Short paragraphs, and moves across a paragraph edge, go straight to a cursor on the
    // document.
    if (leaves || !isLong(document, position)) {
        QTextCursor c(const_cast<QTextDocument *>(&document));
        c.setPosition(position);
        c.movePosition(operation);
        return c.position();
    }
    return aroundPosition(document, position, [operation](QTextCursor &c) {
               c.movePosition(operation);
               return std::pair{c.position(), c.position()};
           }).first;
}

std::pair<int, int> select(const QTextDocument &document, int position, QTextCursor::SelectionType selection)
{
    position = qBound(0, position, qMax(0, document.characterCount() - 1));
    // Only the word under the cursor is found in a copy; every other selection type, and any
    // selection in a short paragraph, uses the document's own cursor.
    if (!isLong(document, position) || selection != QTextCursor::WordUnderCursor) {
        QTextCursor c(const_cast<QTextDocument *>(&document));
        c.setPosition(position);
        c.select(selection);
        return {c.selectionStart(), c.selectionEnd()};
    }
    return aroundPosition(document, position, [selection](QTextCursor &c) {
        c.select(selection);
        return std::pair{c.selectionStart(), c.selectionEnd()};
    });
}

} // namespace textmoves
