/*
 * Saves and restores the five main toolbars between runs in the settings store. Each toolbar is
 * paired by its index with a component name in kComponents, and its place (dock, row, position,
 * visibility, floating point) is written under that name; item visibility is written per toolbar
 * window title as a mask. Loading rebuilds the docks from scratch: every toolbar is removed and
 * added back in order of dock, row and position, with a break between rows, and only when every
 * toolbar has a stored place.
 */
#include "ToolbarLayout.h"

#include "settings/SettingsStore.h"
#include "settings/ToolbarButtons.h"

#include <QAction>
#include <QMainWindow>
#include <QMap>
#include <QToolBar>

#include <algorithm>

namespace {

// Storage names, matched by index to the toolbars passed in; toolbars past the fifth get no place
// saved or read.
const char *const kComponents[] = {"tbStandard", "tbFormat", "tbInsert", "tbMail", "tbAdvanced"};

struct Dock
{
    Qt::ToolBarArea area;
    const char *name;
};
// Dock names as stored; dockName() and dockArea() both look up through this table.
const Dock kDocks[] = {{Qt::TopToolBarArea, "TBTopDock"},
                       {Qt::BottomToolBarArea, "TBBottomDock"},
                       {Qt::LeftToolBarArea, "TBLeftDock"},
                       {Qt::RightToolBarArea, "TBRightDock"}};

QString dockName(Qt::ToolBarArea area)
{
    for (const Dock &d : kDocks)
        if (d.area == area)
            return QLatin1String(d.name);
    // An area not in the table, such as no area for a toolbar outside the window, is saved as the
    // top dock.
    return QStringLiteral("TBTopDock");
}

Qt::ToolBarArea dockArea(const QString &name)
{
    for (const Dock &d : kDocks)
        if (name == QLatin1String(d.name))
            return d.area;
    // Unknown names, including the floating marker "+", read as the top dock.
    return Qt::TopToolBarArea;
}

// In top and bottom docks a line of toolbars shares a y; in left and right docks it shares an x.
bool horizontal(Qt::ToolBarArea area) { return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea; }

} // namespace

TToolbarLayout::TToolbarLayout(QMainWindow *window, QList<QToolBar *> toolbars, TSettingsStore &store)
    : m_window(window)
    , m_toolbars(std::move(toolbars))
    , m_store(store)
{
}

QString TToolbarLayout::componentName(int index)
{
    return index >= 0 && index < int(std::size(kComponents)) ? QLatin1String(kComponents[index]) : QString();
}

void TToolbarLayout::SaveToolbarLayout()
{
    for (int i = 0; i < m_toolbars.size() && i < int(std::size(kComponents)); ++i) {
        QToolBar *bar = m_toolbars[i];
        const Qt::ToolBarArea area = m_window->toolBarArea(bar);
        TToolbarPlace place;
        place.visible = !bar->isHidden();
        place.lastDock = dockName(area);
        // "+" marks a floating toolbar; lastDock still records the dock it belongs to, which
        // loading uses instead.
        place.dockedTo = bar->isFloating() ? QStringLiteral("+") : place.lastDock;
        // The row: how many distinct lines of bars in the same dock come
        // before this one's line.
        QList<int> lines;
        // Floating toolbars and those in other docks take no part: top bars at y 0, 0 and 26 give
        // lines {0, 26}, so the bar at 26 is row 1.
        for (QToolBar *other : m_toolbars) {
            if (m_window->toolBarArea(other) != area || other->isFloating())
                continue;
            const int line = horizontal(area) ? other->y() : other->x();
            if (!lines.contains(line))
                lines << line;
        }
        std::sort(lines.begin(), lines.end());
        // Bottom and right docks count rows from the window's edge inward, so the line with the
        // largest coordinate becomes row 0.
        if (area == Qt::BottomToolBarArea || area == Qt::RightToolBarArea)
            std::reverse(lines.begin(), lines.end());
        // A coordinate not among the lines, as for a floating toolbar, gives -1 from indexOf and
        // is stored as row 0.
        place.dockRow = std::max(0, int(lines.indexOf(horizontal(area) ? bar->y() : bar->x())));
        place.dockPos = horizontal(area) ? bar->x() : bar->y();
        // A floating toolbar is a top-level window, so pos() is already in screen coordinates; a
        // docked one is mapped from its own origin.
        const QPoint global = bar->isFloating() ? bar->pos() : bar->mapToGlobal(QPoint(0, 0));
        place.floatLeft = global.x();
        place.floatTop = global.y();
        toolbarplaces::write(m_store, QLatin1String(kComponents[i]), place);
    }
}

void TToolbarLayout::LoadToolbarLayout()
{
    struct Placed
    {
        QToolBar *bar;
        TToolbarPlace place;
    };
    QList<Placed> placed;
    for (int i = 0; i < m_toolbars.size() && i < int(std::size(kComponents)); ++i)
        if (const auto place = toolbarplaces::read(m_store, QLatin1String(kComponents[i])))
            placed << Placed{m_toolbars[i], *place};
    if (placed.size() != m_toolbars.size())
        return; // a layout from elsewhere: the toolbars stay as designed
    // A toolbar that floated comes back in the dock it last sat in: floating
    // is the user's to do with the mouse.
    for (Placed &p : placed)
        if (p.place.dockedTo == QLatin1String("+"))
            p.place.dockedTo = p.place.lastDock;
    // Sorts by the Qt area's int value, then row, then position; dockPos only sets the order
    // within a row, and stable_sort keeps toolbar order for equal keys.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return std::tuple(int(dockArea(a.place.dockedTo)), a.place.dockRow, a.place.dockPos)
               < std::tuple(int(dockArea(b.place.dockedTo)), b.place.dockRow, b.place.dockPos);
    });
    // Removing all first makes each addToolBar append in sorted order; a toolbar still in place
    // would keep its old slot.
    for (const Placed &p : placed)
        m_window->removeToolBar(p.bar);
    for (int i = 0; i < placed.size(); ++i) {
        const Placed &p = placed[i];
        const Qt::ToolBarArea area = dockArea(p.place.dockedTo);
        // A break starts a new line when the row changes within one dock: top rows 0, 0, 1 put a
        // break before the third; a change of dock needs none.
        if (i > 0 && dockArea(placed[i - 1].place.dockedTo) == area && placed[i - 1].place.dockRow != p.place.dockRow)
            m_window->addToolBarBreak(area);
        m_window->addToolBar(area, p.bar);
        // Visibility is set after re-adding.
        p.bar->setVisible(p.place.visible);
    }
}

void TToolbarLayout::SaveToolbarButtons()
{
    for (QToolBar *bar : std::as_const(m_toolbars)) {
        QList<bool> visible;
        for (QAction *item : bar->actions())
            visible << item->isVisible();
        // Stored per window title, not per component name, as one mask built from the items'
        // visibility in action order.
        toolbarbuttons::writeMask(m_store, bar->windowTitle(), toolbarbuttons::maskOf(visible));
    }
}

void TToolbarLayout::LoadToolbarButtons()
{
    for (QToolBar *bar : std::as_const(m_toolbars)) {
        const QList<QAction *> items = bar->actions();
        // When no usable visibility comes back for this title and item count, the toolbar's items
        // stay as they are.
        const auto visible = toolbarbuttons::visibilityOf(toolbarbuttons::readMask(m_store, bar->windowTitle()),
                                                          int(items.size()));
        if (!visible)
            continue;
        // Visibility is matched to items by position, so the actions must be in the order they had
        // when saved.
        for (int i = 0; i < items.size(); ++i)
            items[i]->setVisible(visible->at(i));
    }
}
