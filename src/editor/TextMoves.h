#pragma once

#include <QTextCursor>

#include <utility>

class QTextDocument;

// Caret moves by characters and words, and the word under a position, with
// the same results as QTextCursor. Inside a long paragraph QTextCursor
// analyses the whole paragraph again after every change; these read only the
// text around the position.
namespace textmoves {

// Where a move from `position` ends (`position` itself when it cannot move).
int move(const QTextDocument &document, int position, QTextCursor::MoveOperation operation);
// [start, end) of what QTextCursor::select would select at `position`
// (words read only the text around it).
std::pair<int, int> select(const QTextDocument &document, int position, QTextCursor::SelectionType selection);

} // namespace textmoves
