#include "PageControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>

namespace {

class TDocumentTabBar : public QTabBar
{
public:
    explicit TDocumentTabBar(TPageControl *owner)
        : QTabBar(owner)
    {
        setMovable(true);
        setDocumentMode(true);
    }

    std::function<void(int, QPoint)> onTearOff;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
        QTabBar::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const int index = m_pressed;
        m_pressed = -1;
        // Torn off only when let go well clear of the strip, so a small
        // wobble while reordering never floats a document.
        const QPoint at = event->position().toPoint();
        const int margin = 2 * QApplication::startDragDistance() + height();
        const bool clear = at.y() < -margin || at.y() > height() + margin;
        QTabBar::mouseReleaseEvent(event);
        if (index >= 0 && clear && event->button() == Qt::LeftButton && onTearOff)
            onTearOff(index, event->globalPosition().toPoint());
    }

private:
    int m_pressed = -1;
};

} // namespace

TPageControl::TPageControl(QWidget *parent)
    : QTabWidget(parent)
{
    auto *bar = new TDocumentTabBar(this);
    bar->onTearOff = [this](int index, QPoint pos) { emit tearOff(index, pos); };
    setTabBar(bar);
    setDocumentMode(true);
}
