/*
 * Sizes a side panel by what it holds. Inserting a tab into a collapsed panel opens it to the
 * inserted window's floating width, or the page's own width, and never less than 40 pixels.
 * Removing a tab from an open panel that then has no counted window collapses it and emits
 * emptied. setClientWidth keeps the panel's width and its splitter's thickness together, and
 * dropArea gives the drop target both when the panel is open and when it is collapsed.
 */
#include "SidePanel.h"

#include "CustomDockableForm.h"
#include "PanelSplitter.h"

#include <QTabBar>

namespace {
// A band this wide along the inner edge takes drops while the panel is closed.
constexpr int kCollapsedDropBand = 12;
} // namespace

TSidePanel::TSidePanel(Side side, QWidget *parent)
    : TPageControl(parent)
    , m_side(side)
    , m_splitter(new TPanelSplitter(this, parent))
{
    setObjectName(side == Side::Left ? QStringLiteral("LeftPanel") : QStringLiteral("RightPanel"));
    m_splitter->setObjectName(side == Side::Left ? QStringLiteral("LeftPanelSplitter")
                                                 : QStringLiteral("RightPanelSplitter"));
    setTabPosition(QTabWidget::South);
    // The tabs show pictures only; the name is the tab's tooltip.
    setProperty("imageTabs", true);
    tabBar()->setMovable(false);
    tabBar()->setExpanding(false);
    tabBar()->setIconSize(QSize(16, 16));
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 28px; height: 22px; padding: 0px; margin: 0px; }"));
    // Starts collapsed, matching m_width's initial 0.
    setFixedWidth(0);
}

void TSidePanel::setClientWidth(int width)
{
    // A negative width collapses the panel. The splitter is only as thick as kThickness while the
    // panel is open, so it disappears with it.
    width = qMax(0, width);
    m_width = width;
    setFixedWidth(width);
    m_splitter->setFixedWidth(width > 0 ? TPanelSplitter::kThickness : 0);
}

int TSidePanel::countedWindows() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i) {
        // Pages that are not dockable forms always count; a dockable form is left out only while
        // its Tag is -1.
        auto *client = qobject_cast<TCustomDockableForm *>(widget(i));
        if (!client || client->Tag != -1)
            ++n;
    }
    return n;
}

QRect TSidePanel::dropArea() const
{
    if (m_width > 0)
        return {mapToGlobal(QPoint(0, 0)), size()};
    const QPoint at = mapToGlobal(QPoint(0, 0));
    // The collapsed band is 12 pixels wide: a left panel's band starts at its own edge and runs
    // right, a right panel's band ends at its own edge.
    const int left = m_side == Side::Left ? at.x() : at.x() - kCollapsedDropBand;
    return {left, at.y(), kCollapsedDropBand, height()};
}

void TSidePanel::tabInserted(int index)
{
    TPageControl::tabInserted(index);
    // An open panel keeps the width the user dragged it to.
    if (m_width > 0)
        return;
    QWidget *page = widget(index);
    auto *window = qobject_cast<TCustomDockableForm *>(page);
    // For example, FloatingWidth 0 on a 25-pixel page gives 25, raised to 40.
    const int floating = window && window->FloatingWidth > 0 ? window->FloatingWidth : page->width();
    setClientWidth(qMax(floating, 40));
}

void TSidePanel::tabRemoved(int index)
{
    TPageControl::tabRemoved(index);
    // Only an open panel collapses, so emptied is emitted once per collapse.
    if (m_width > 0 && countedWindows() == 0) {
        setClientWidth(0);
        emit emptied();
    }
}
