#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPicture>
#include <QPixmap>

#include "PageGeometry.h"

class TPreviewLayout;

// The grey area of the print preview: the sheets of a screenful with their
// shadows, frames and printable-area outlines. Dragging moves the view.
class TPreviewSheets : public QAbstractScrollArea
{
    Q_OBJECT
public:
    TPreviewSheets(TPreviewLayout &layout, const TPageGeometry &printer, QWidget *parent = nullptr);

    void setPages(const QList<QPicture> *pages);
    void setShowPrintableArea(bool on);
    // Lays the sheets out again (zoom, grid or pages changed).
    void relayout();
    // A sheet as printed: page pictures m x m in the printable area of a
    // white paper, scaled to size.
    QPixmap composeSheet(int firstPage, QSize size) const;
    // The rectangle of each shown sheet, in viewport coordinates.
    QList<QRect> sheetRects() const;

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    TPreviewLayout &m_layout;
    TPageGeometry m_printer;
    const QList<QPicture> *m_pages = nullptr;
    bool m_outline = false;
    QPoint m_dragFrom;
    bool m_dragging = false;
    mutable QHash<QString, QPixmap> m_cache;
};
