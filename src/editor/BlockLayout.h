#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>

#include <QHash>
#include <QRectF>

#include <map>
#include <memory>
#include <vector>

#include <QTextBlock>
#include <QTextLine>

#include "FrameLayout.h"

class QTextFrame;
class QTimer;
class TImageObject;
class TParagraphLines;

// The editor's layout: blocks one under the other, each laid out by its own
// QTextLayout, and tables and other frames (nested to any depth) as boxes in
// that flow. An edit lays out again only the blocks it touched (and the
// table or frame around them); the tops of the blocks after it are running
// sums brought up to date when next asked for, and painting and hit testing
// find their block by binary search. So a keystroke costs the same near the
// start of a long document as near its end (Qt's own layout works through
// every paragraph after the edit).
class TBlockLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
public:
    explicit TBlockLayout(QTextDocument *document);
    ~TBlockLayout() override;

    // While a whole document is read in, changes are only noted; resuming
    // lays everything out once.
    void suspend();
    void resume();

    // Room above paragraphs that start a new page, for the band the
    // non-printing symbols draw there (0: none).
    void setPageBreakSpace(double space);
    double pageBreakSpace() const { return m_pageBreakSpace; }

    // Hidden text takes no room unless shown (then it is marked).
    void setShowHidden(bool show);
    bool showHidden() const { return m_showHidden; }

    // A display line of a block, wherever it is kept (a long paragraph
    // keeps its lines in pieces of its own, not in the block's layout).
    struct Line
    {
        QTextLine line;     // invalid when there is none
        int textOffset = 0; // block position of its layout's first character
        double top = 0;     // y of its layout's origin, relative to the block's top
        int number = -1;    // within the block
        bool isValid() const { return line.isValid(); }
        int start() const { return textOffset + line.textStart(); } // block position
        int length() const { return line.textLength(); }
        // x of a block position on the line
        double cursorToX(int position) const { return line.cursorToX(position - textOffset); }
        double y() const { return top + line.y(); }
        // Whether this is its block's last line.
        bool isLast(const QTextBlock &block) const { return start() + length() >= block.length() - 1; }
    };
    // Lines of any block of a document, whichever layout it has.
    static int lineCount(const QTextBlock &block);
    static Line lineAt(const QTextBlock &block, int number);
    // The line holding a block position.
    static Line lineForPosition(const QTextBlock &block, int position);
    // The line at a height relative to the block's top (the nearest one).
    static Line lineAtY(const QTextBlock &block, double y);
    // True when the block keeps its lines in pieces of its own.
    static bool keepsOwnLines(const QTextBlock &block);
    // Those pieces (null for other blocks).
    static const TParagraphLines *paragraphLines(const QTextBlock &block);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // What an edit left of a long paragraph's lines, for laying it out again.
    struct Edit
    {
        TParagraphLines *before = nullptr; // lines standing before editStart
        int editStart = 0, editEnd = 0;    // block positions of the new text
        TParagraphLines *after = nullptr;  // lines whose text follows editEnd
        int validFrom = 0, shift = 0;      // their positions from validFrom move by shift
    };

    void layoutBlock(const QTextBlock &block, const Edit *edit = nullptr) const;
    // Lays out a block's lines from x, in the given width; returns its height
    // and, in `rightEdge`, where its widest line (or picture) ends.
    // `whole`: all lines of a long paragraph at once (otherwise those in view first).
    double layoutText(const QTextBlock &block, double x, double width, const Edit *edit = nullptr,
                      bool whole = false, double *rightEdge = nullptr) const;
    // Makes more lines of a long paragraph by `extend`, and keeps its height.
    template<typename Extend>
    bool extendLong(const QTextBlock &block, Extend extend) const;
    void scheduleCompletion() const;
    void completeSome();
    bool isLong(const QTextBlock &block) const;
    TParagraphLines *longLines(const QTextBlock &block) const;
    // The block position under a point relative to the block's top left.
    int positionInBlock(const QTextBlock &block, const QPointF &point, Qt::HitTestAccuracy accuracy) const;
    // The table or frame in the document's flow that holds a block (null
    // for a block of the flow itself).
    QTextFrame *frameOf(const QTextBlock &block) const;
    int firstBlockOf(const QTextFrame *frame) const;
    // Lays out a frame of the flow and everything in it; blocks inside it
    // whose text and place did not change keep their lines.
    void layoutFrame(QTextFrame *frame) const;
    const TFrameLayout *frameGeometry(QTextFrame *frame) const;
    // Heights for a frame not laid out yet.
    void estimateFrame(QTextFrame *frame) const;
    TFrameLayout::Placed placeInFrame(const QTextBlock &block, double x, double width) const;
    void drawBlock(QPainter *painter, const QTextBlock &block, const QPointF &offset, const QRectF &clip,
                   const PaintContext &context) const;
    // A block not laid out yet counts with an estimate from its length; it is
    // laid out when it is painted, hit or asked for.
    void ensureLaidOut(const QTextBlock &block) const;
    double estimate(const QTextBlock &block) const;
    void scheduleSizeCheck() const;
    void relayoutAll();
    void relayoutAndAnnounce();
    void ensureTops() const;
    int blockAtY(double y) const;
    double width() const;
    double total() const;
    // How far right anything reaches (lines without wrap, tables and pictures
    // wider than the text): the document is that wide, so it can be scrolled to.
    void setRight(size_t block, double right) const;
    double widest() const;

    mutable std::vector<double> m_heights; // by block number
    mutable std::vector<char> m_laidOut;   // by block number
    mutable std::vector<double> m_rights;  // by block number: right edge of its content (a table's on its first)
    mutable double m_widest = 0;
    mutable bool m_widestStale = false;
    mutable std::vector<double> m_tops; // running sums, valid below m_dirtyFrom
    // by block number: the lines of long paragraphs, null for the others
    mutable std::vector<std::unique_ptr<TParagraphLines>> m_long;
    mutable size_t m_dirtyFrom = 0;
    mutable bool m_moved = false; // a block or frame changed its height or shape since the flag was cleared
    QSizeF m_lastSize;
    bool m_suspended = false;
    double m_pageBreakSpace = 0;
    bool m_showHidden = false;
    mutable bool m_sizeCheckPending = false;
    mutable std::map<int, TFrameLayout> m_frames; // by the frame's first block number
    // by block number: where a block inside a frame was last laid out, and what that gave
    struct InFrame
    {
        double x = 0, width = -1;
        TFrameLayout::Placed placed;
    };
    mutable std::vector<InFrame> m_inFrame;
    mutable QFont m_metricsFont;
    mutable double m_charWidth = 7, m_lineSpacing = 16;
    TImageObject *m_images;
    QTimer *m_completion; // lays out the rest of long paragraphs
};
