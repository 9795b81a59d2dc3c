#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>

#include <QHash>
#include <QRectF>

#include <map>
#include <vector>

class QTextTable;
class TImageObject;

// The editor's layout for documents without tables: blocks one under the
// other, each laid out by its own QTextLayout. An edit lays out again only
// the blocks it touched; the tops of the blocks after it are running sums
// brought up to date when next asked for, and painting and hit testing find
// their block by binary search. So a keystroke costs the same near the start
// of a long document as near its end (Qt's own layout works through every
// paragraph after the edit).
class TBlockLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
public:
    explicit TBlockLayout(QTextDocument *document);
    ~TBlockLayout() override;

    // Documents this layout can show: tables at the top level whose cells
    // hold no frames of their own; no other frames.
    static bool canLayout(const QTextDocument &document);

    // While a whole document is read in, changes are only noted; resuming
    // lays everything out once.
    void suspend();
    void resume();

    // Room above paragraphs that start a new page, for the band the
    // non-printing symbols draw there (0: none).
    void setPageBreakSpace(double space);
    double pageBreakSpace() const { return m_pageBreakSpace; }

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // A table's geometry, relative to its top left corner.
    struct TableGeometry
    {
        double height = 0;
        QList<QRectF> cells;        // per cell of the table, in cell order (row by row)
        QHash<int, QRectF> blocks;  // block number -> rectangle
    };

    void layoutBlock(const QTextBlock &block) const;
    // Lays out a block's lines from x, in the given width; returns its height.
    double layoutText(const QTextBlock &block, double x, double width) const;
    QTextTable *tableOf(const QTextBlock &block) const;
    void layoutTable(QTextTable *table) const;
    const TableGeometry *tableGeometry(QTextTable *table) const;
    void drawTable(QPainter *painter, QTextTable *table, double top, const PaintContext &context) const;
    void drawBlock(QPainter *painter, const QTextBlock &block, const QPointF &offset, const QRectF &clip,
                   const PaintContext &context) const;
    int hitTable(QTextTable *table, double top, const QPointF &point, Qt::HitTestAccuracy accuracy) const;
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

    mutable std::vector<double> m_heights; // by block number
    mutable std::vector<char> m_laidOut;   // by block number
    mutable std::vector<double> m_tops; // running sums, valid below m_dirtyFrom
    mutable size_t m_dirtyFrom = 0;
    QSizeF m_lastSize;
    bool m_suspended = false;
    double m_pageBreakSpace = 0;
    mutable bool m_sizeCheckPending = false;
    mutable std::map<int, TableGeometry> m_tables; // by the table's first block number
    mutable QFont m_metricsFont;
    mutable double m_charWidth = 7, m_lineSpacing = 16;
    TImageObject *m_images;
};
