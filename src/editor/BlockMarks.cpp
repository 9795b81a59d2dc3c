/*
 * Attaches wavy marks to a block as its user data and moves them along when the block's text
 * changes.
 */
#include "BlockMarks.h"

#include <QTextBlock>

TBlockMarks *TBlockMarks::of(const QTextBlock &block)
{
    return dynamic_cast<TBlockMarks *>(block.userData());
}

TBlockMarks *TBlockMarks::ensure(QTextBlock &block)
{
    if (TBlockMarks *marks = of(block))
        return marks;
    if (block.userData())
        return nullptr; // someone else's data: left alone
    auto *marks = new TBlockMarks;
    block.setUserData(marks);
    return marks;
}

void TBlockMarks::edited(int offset, int removed, int added)
{
    checked = false;
    const int delta = added - removed;
    QList<Range> kept;
    for (const Range &r : std::as_const(wavy)) {
        // A mark ending at or before the change stays; one starting at or after the end of the
        // removed text shifts by added minus removed (start 10, 2 removed, 5 added: 13).
        if (r.start + r.length <= offset) {
            kept << r;
        } else if (r.start >= offset + removed) {
            kept << Range{r.start + delta, r.length};
        } else if (removed == added) {
            kept << r;
        }
    }
    wavy = kept;
}
