#include "ColorGrid.h"

#include "documents/HtmlExport.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kColumns = 8;
constexpr int kRows = 2;
constexpr int kCell = 24;

QColor colourAt(int index)
{
    return QColor(QLatin1Char('#') + htmlexport::paletteColour(index));
}
} // namespace

TColorGrid::TColorGrid(QWidget *parent)
    : QWidget(parent)
{
    setToolTip(QStringLiteral("Foreground (Left Button)/Background (Right Button)"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TColorGrid::setForegroundIndex(int index)
{
    index = qBound(0, index, htmlexport::PaletteSize - 1);
    if (index != m_foreground) {
        m_foreground = index;
        update();
        emit changed();
    }
}

void TColorGrid::setBackgroundIndex(int index)
{
    index = qBound(0, index, htmlexport::PaletteSize - 1);
    if (index != m_background) {
        m_background = index;
        update();
        emit changed();
    }
}

QRect TColorGrid::cellRect(int index) const
{
    return QRect((index % kColumns) * kCell, (index / kColumns) * kCell, kCell, kCell);
}

QSize TColorGrid::sizeHint() const
{
    return QSize(kColumns * kCell + 1, kRows * kCell + 1);
}

int TColorGrid::indexAt(const QPoint &p) const
{
    const int column = p.x() / kCell, row = p.y() / kCell;
    if (p.x() < 0 || p.y() < 0 || column >= kColumns || row >= kRows)
        return -1;
    return row * kColumns + column;
}

void TColorGrid::mousePressEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    if (index < 0)
        return;
    if (event->button() == Qt::LeftButton)
        setForegroundIndex(index);
    else if (event->button() == Qt::RightButton)
        setBackgroundIndex(index);
}

void TColorGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont small = font();
    small.setPointSizeF(qMax(6.0, small.pointSizeF() * 0.75));
    small.setBold(true);
    p.setFont(small);
    for (int i = 0; i < htmlexport::PaletteSize; ++i) {
        const QRect r = cellRect(i);
        const QColor c = colourAt(i);
        p.fillRect(r, c);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        QString mark = i == m_foreground && i == m_background ? QStringLiteral("FB")
                       : i == m_foreground                    ? QStringLiteral("FG")
                       : i == m_background                    ? QStringLiteral("BG")
                                                              : QString();
        if (mark.isEmpty())
            continue;
        // The mark in the colour that stands out on the cell.
        p.setPen(c.lightness() > 128 ? Qt::black : Qt::white);
        p.drawText(r, Qt::AlignCenter, mark);
    }
}
