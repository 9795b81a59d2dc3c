#pragma once

#include <QList>
#include <QTextLayout>

class QTextBlock;
class QTextDocument;

// Hidden text (\v in RTF) stays in the document, is saved and copied with
// it, but takes no room and no ink on the screen or on paper; the editor
// shows it, marked, only while it shows the non-printing symbols.
namespace hiddentext {

// Format ranges over a block's hidden text (block positions) to lay the
// block out with: with `shown`, the text marked by a dotted underline;
// otherwise without width or ink. Empty when the block has no hidden text.
QList<QTextLayout::FormatRange> masks(const QTextBlock &block, bool shown);

// Whether a format range is one of those masks.
bool isMask(const QTextLayout::FormatRange &range);

// Gives a block's layout the masks for its hidden text, keeping every other
// format range it has. Returns whether its formats changed.
bool applyMasks(const QTextBlock &block, bool shown);

// Takes the hidden text out of a copy of a document that is laid out for
// paper: its characters become zero-width spaces without width or ink, so
// nothing of it prints or reads back from the printout, and every position
// stays where it was.
void removeFromCopy(QTextDocument &copy);

} // namespace hiddentext
