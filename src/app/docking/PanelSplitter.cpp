#include "PanelSplitter.h"

#include "SidePanel.h"

#include <QMouseEvent>
#include <QPainter>

TPanelSplitter::TPanelSplitter(TSidePanel *panel, QWidget *parent)
    : QWidget(parent)
    , m_panel(panel)
{
    setCursor(Qt::SplitHCursor);
    setFixedWidth(0);
}

void TPanelSplitter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window).darker(110));
}

void TPanelSplitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_pressX = int(event->globalPosition().x());
    m_startWidth = m_panel->clientWidth();
}

void TPanelSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const int dx = int(event->globalPosition().x()) - m_pressX;
    // The left panel grows to the right, the right one to the left; it
    // never closes by dragging, and never takes the whole window.
    const int wanted = m_panel->side() == TSidePanel::Side::Left ? m_startWidth + dx : m_startWidth - dx;
    const int most = qMax(20, window()->width() - 60);
    m_panel->setClientWidth(qBound(20, wanted, most));
}

void TPanelSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
