/*
 * A grid of small-page cells that grows under the pointer: hoverAt turns a position into column
 * and row counts, widens the widget when a count passes the shown cells, and repaints. A mouse
 * release runs hoverAt once more and emits picked with the counts. The caption below the cells
 * reads "Cancel" until the pointer has hovered at least once.
 */
#include "GridPicker.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int CaptionHeight = 20;
}

TGridPicker::TGridPicker(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GridPicker"));
    setMouseTracking(true);
    // The extra pixel fits the last cell's edge, and CaptionHeight adds the caption row under the
    // cells.
    setFixedSize(m_shownColumns * Cell + 1, m_shownRows * Cell + 1 + CaptionHeight);
}

void TGridPicker::hoverAt(QPoint position)
{
    // With 24-pixel cells, x 50 gives 50 / 24 + 1 = 3 columns; qMax keeps each count at least 1
    // for positions left of or above the widget.
    const int columns = qMax(1, position.x() / Cell + 1);
    const int rows = qMax(1, position.y() / Cell + 1);
    m_columns = columns;
    m_rows = rows;
    // The grid only grows; it never shrinks when the pointer moves back.
    if (columns > m_shownColumns || rows > m_shownRows) {
        m_shownColumns = qMax(m_shownColumns, columns);
        m_shownRows = qMax(m_shownRows, rows);
        setFixedSize(m_shownColumns * Cell + 1, m_shownRows * Cell + 1 + CaptionHeight);
    }
    update();
}

void TGridPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int r = 0; r < m_shownRows; ++r) {
        for (int c = 0; c < m_shownColumns; ++c) {
            const QRect cell(c * Cell, r * Cell, Cell, Cell);
            // Cells up to the hovered column and row are highlighted.
            const bool chosen = c < m_columns && r < m_rows;
            p.fillRect(cell.adjusted(1, 1, 0, 0), chosen ? palette().highlight() : palette().base());
            const QRect page = cell.adjusted(6, 4, -5, -3);
            p.fillRect(page, Qt::white);
            p.setPen(Qt::darkGray);
            p.drawRect(page);
        }
    }
    const QString caption = m_columns > 0 ? QStringLiteral("%1 by %2 Pages").arg(m_rows).arg(m_columns)
                                          : QStringLiteral("Cancel");
    p.setPen(palette().windowText().color());
    p.drawText(QRect(0, m_shownRows * Cell, width(), CaptionHeight), Qt::AlignCenter, caption);
}

void TGridPicker::mouseMoveEvent(QMouseEvent *event)
{
    hoverAt(event->position().toPoint());
}

void TGridPicker::mouseReleaseEvent(QMouseEvent *event)
{
    hoverAt(event->position().toPoint());
    if (m_columns > 0 && m_rows > 0)
        emit picked(m_columns, m_rows);
}
