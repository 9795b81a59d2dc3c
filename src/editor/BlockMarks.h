#pragma once

#include <QList>
#include <QTextBlockUserData>

class QTextBlock;

// Marks the view draws over a paragraph (the wavy underline of a misspelt
// word), kept with the block so that they follow it through edits. They are
// no part of the text: clones, printing and the writers never see them.
class TBlockMarks : public QTextBlockUserData
{
public:
    struct Range
    {
        int start = 0; // offset in the block
        int length = 0;
        bool operator==(const Range &) const = default;
    };
    QList<Range> wavy;
    // The marks were found for the paragraph's current text.
    bool checked = false;

    // The block's marks, or null when it has none.
    static TBlockMarks *of(const QTextBlock &block);
    static TBlockMarks *ensure(QTextBlock &block);

    // Text changed inside the block: marks after the change move with the
    // text, marks it cut into are dropped unless only formats changed (as
    // many characters added as removed), and the block waits for a check.
    void edited(int offset, int removed, int added);
};
