#include "PageControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>

namespace {

class TDocumentTabBar : public QTabBar
{
public:
    explicit TDocumentTabBar(TPageControl *owner)
        : QTabBar(owner)
        , m_owner(owner)
    {
        setMovable(true);
        setDocumentMode(true);
    }

    std::function<void(int, QPoint)> onTearOff;
    std::function<void(int, QPoint, bool)> onDragMove;

protected:
    // The drag follows the page that was pressed, not its index: the movable
    // bar reorders the tabs under the pointer while it is dragged.
    void mousePressEvent(QMouseEvent *event) override
    {
        const int index = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
        m_pressed = index >= 0 ? m_owner->widget(index) : nullptr;
        QTabBar::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        QTabBar::mouseMoveEvent(event);
        const int index = pressedIndex();
        if (index >= 0 && onDragMove)
            onDragMove(index, event->globalPosition().toPoint(), clearOfStrip(event->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool pressed = pressedIndex() >= 0;
        const bool clear = clearOfStrip(event->position().toPoint());
        QTabBar::mouseReleaseEvent(event);
        const int index = pressedIndex();
        m_pressed = nullptr;
        if (pressed && onDragMove)
            onDragMove(-1, QPoint(), false);
        if (index >= 0 && clear && event->button() == Qt::LeftButton && onTearOff)
            onTearOff(index, event->globalPosition().toPoint());
    }

private:
    // Torn off only when let go well clear of the strip, so a small wobble
    // while reordering never floats a document.
    bool clearOfStrip(QPoint at) const
    {
        const int margin = 2 * QApplication::startDragDistance() + height();
        return at.y() < -margin || at.y() > height() + margin;
    }

    int pressedIndex() const { return m_pressed ? m_owner->indexOf(m_pressed) : -1; }

    TPageControl *m_owner;
    QPointer<QWidget> m_pressed;
};

} // namespace

TPageControl::TPageControl(QWidget *parent)
    : QTabWidget(parent)
{
    auto *bar = new TDocumentTabBar(this);
    bar->onTearOff = [this](int index, QPoint pos) { emit tearOff(index, pos); };
    bar->onDragMove = [this](int index, QPoint pos, bool clear) { emit tabDragMoved(index, pos, clear); };
    setTabBar(bar);
    setDocumentMode(true);
}
