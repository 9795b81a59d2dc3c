#pragma once

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QTextFrame>

#include <functional>
#include <vector>

class QPainter;
class QTextBlock;
class QTextTable;

// Where everything inside a frame that stands in the document's flow goes:
// a table (whose cells may hold tables and frames of their own, to any
// depth) or a frame of another kind. Positions are relative to the frame's
// top; x is the document's own. The text of each paragraph is laid out by
// the caller (TBlockLayout), which also draws it and finds characters in it:
// this class only places paragraphs, cells and frames, and draws cells and
// frames.
class TFrameLayout
{
public:
    // What laying out one paragraph gave: its height and where its widest line ends.
    struct Placed
    {
        double height = 0;
        double right = 0;
    };
    // Lays out a paragraph's lines from x within `width`.
    using LayoutBlock = std::function<Placed(const QTextBlock &block, double x, double width)>;
    // Draws a paragraph whose top is at `top` (document coordinates).
    using DrawBlock = std::function<void(const QTextBlock &block, double top)>;
    // The position under a point relative to the paragraph's top.
    using HitBlock = std::function<int(const QTextBlock &block, const QPointF &point)>;

    // Lays out `frame` with its left edge at x and `width` to fill.
    static TFrameLayout layout(QTextFrame *frame, double x, double width, const LayoutBlock &layoutBlock);

    double height() const { return m_height; }
    // Where its content (a picture, an unwrapped line, a table wider than the room) ends.
    double right() const { return m_right; }
    // A paragraph inside it, at any depth: from x = 0 to the right edge of
    // its cell or frame, relative to the frame's top (empty when not inside).
    QRectF blockRect(int blockNumber) const;
    // The frame itself or one inside it (empty when not inside).
    QRectF frameRect(const QTextFrame *frame) const;

    // Whether every paragraph, cell and frame stands where it stands in `other`.
    bool sameShape(const TFrameLayout &other) const;

    // Draws the cells, borders and backgrounds that meet `clip` (document
    // coordinates), with the paragraphs inside them, the frame's top being at `top`.
    void draw(QPainter *painter, QTextFrame *frame, double top, const QRectF &clip, const DrawBlock &drawBlock) const;
    // The position under a point relative to the frame's top: in the
    // nearest cell, the paragraph at that height. -1 for an exact hit that
    // falls outside every cell.
    int hit(QTextFrame *frame, const QPointF &point, bool exact, const HitBlock &hitBlock) const;

private:
    struct Box
    {
        const QTextFrame *frame = nullptr;
        QRectF outer;          // the border's outer edge
        std::vector<QRectF> cells; // a table's cells, each once, row by row
    };

    // The paragraphs and frames of a cell or frame, one under the other from `top`.
    double layoutFlow(QTextFrame::iterator it, double x, double width, double top, const LayoutBlock &layoutBlock);
    double layoutChild(QTextFrame *frame, double x, double width, double top, const LayoutBlock &layoutBlock);
    double layoutTable(QTextTable *table, double x, double width, double top, const LayoutBlock &layoutBlock);
    double layoutBox(QTextFrame *frame, double x, double width, double top, const LayoutBlock &layoutBlock);
    const Box *box(const QTextFrame *frame) const;
    void drawFlow(QPainter *painter, QTextFrame::iterator it, double top, const QRectF &clip,
                  const DrawBlock &drawBlock) const;
    int hitFlow(QTextFrame::iterator it, const QPointF &point, const HitBlock &hitBlock) const;

    double m_height = 0;
    double m_right = 0;
    std::vector<std::pair<int, QRectF>> m_blocks; // by block number
    std::vector<Box> m_boxes;                     // the frame first, then those inside in document order
    QHash<const QTextFrame *, int> m_boxIndex;
};
