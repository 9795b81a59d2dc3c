#pragma once

#include <QTextCharFormat>

class QTextCursor;

// A table cell's own format (its fill, spans, paddings and borders) lives
// on the character that opens the cell, which is also the paragraph mark of
// the cell's first paragraph: in that paragraph, empty, Qt would give text
// typed at the caret the cell's format, so the fill would become the
// characters' background. The fill belongs to the cell only.
namespace cellformat {

// Gives a caret that would type with its cell's format the same format
// without what belongs to the cell; false when there is nothing to change.
bool keepOutOfTyping(QTextCursor &cursor);

// A paragraph mark's format as its characters' format: without what belongs
// to the cell when the mark is the one that opens a cell.
QTextCharFormat markFormat(QTextCharFormat mark);

} // namespace cellformat
