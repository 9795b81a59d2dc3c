#pragma once

#include <atomic>
#include <vector>

class QPaintDevice;
class QTextDocument;

// Long paragraphs of a copy laid out for pages. Qt keeps a paragraph's
// analysed text only while it lays it out, so drawing each page of a
// paragraph of a megabyte analyses the whole paragraph again: printing grew
// with the square of its length. The copy's long paragraphs are therefore cut
// into paragraphs of about a page, each cut where a line of the whole
// paragraph starts, with the formats that make the pieces look like the one
// paragraph they were (no indent, spacing, list label or page break between
// them).
namespace pageparagraphs {

// Paragraphs longer than this (characters) are cut.
constexpr int kLongParagraph = 8192;

// Cuts the long paragraphs of the copy's main text for a text width in the
// device's pixels (the copy's margins are zero). Returns the positions, in
// the copy as it is afterwards, of the paragraph marks it inserted, in order.
// When `stop` becomes true it ends early, with fewer cuts.
std::vector<int> cut(QTextDocument &copy, double width, const QPaintDevice *device,
                     const std::atomic_bool *stop = nullptr);

// A position of the cut copy as a position of the document it was made from.
int original(const std::vector<int> &cuts, int position);

} // namespace pageparagraphs
