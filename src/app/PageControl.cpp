/*
 * A tab widget whose tab bar reports drags of its tabs. While a left press holds a tab, each mouse
 * move tells the owner the tab, the global cursor position and whether the cursor is clear of the
 * strip, and letting go clear of the strip asks for that tab to be torn off. The bar forwards
 * these through two callbacks, which the constructor turns into the widget's tabDragMoved and
 * tearOff signals.
 */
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
    std::function<void(int, QPoint, bool)> onDragMove;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a left press on a tab starts tracking; tabAt gives -1 for a press between tabs, so
        // such a press reports nothing.
        m_pressed = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
        QTabBar::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        QTabBar::mouseMoveEvent(event);
        if (m_pressed >= 0 && onDragMove)
            onDragMove(m_pressed, event->globalPosition().toPoint(), clearOfStrip(event->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const int index = m_pressed;
        m_pressed = -1;
        const bool clear = clearOfStrip(event->position().toPoint());
        QTabBar::mouseReleaseEvent(event);
        // A move report with index -1 tells the listener the drag has ended; it always comes
        // before any tear-off.
        if (index >= 0 && onDragMove)
            onDragMove(-1, QPoint(), false);
        if (index >= 0 && clear && event->button() == Qt::LeftButton && onTearOff)
            onTearOff(index, event->globalPosition().toPoint());
    }

private:
    // Torn off only when let go well clear of the strip, so a small wobble
    // while reordering never floats a document.
    bool clearOfStrip(QPoint at) const
    {
        // Example: with a start-drag distance of 10 and a 30-pixel bar the margin is 50, so a
        // release counts as clear only above -50 or below 80.
        const int margin = 2 * QApplication::startDragDistance() + height();
        return at.y() < -margin || at.y() > height() + margin;
    }

    int m_pressed = -1;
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
