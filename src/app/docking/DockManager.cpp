/*
 * Moves dockable windows between tab-strip pages, floating windows, conjoined hosts and floating
 * tab hosts. Grabber drags and strip tab drags arrive through manage and watchStrip. They call
 * dragMove for the outline and drop to pick a target with targetAt and carry out the move. Every
 * move starts with undock, which tells the strip or host it leaves, so a host with at most one
 * counted window is queued in m_pending. closePendingHosts, run at an idle moment, then gives each
 * queued host's windows its page or rectangle. A host's Tag of -1 marks it as being released: it
 * is not queued again and takes no drops.
 */
#include "DockManager.h"

#include "ConjoinDockHost.h"
#include "CustomDockableForm.h"
#include "DockGrabber.h"
#include "PageControl.h"
#include "SidePanel.h"
#include "TabDockHost.h"
#include "commands/IconTable.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QRubberBand>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>

namespace {

// Floating windows stay above the main window and end with it.
void makeFloating(QWidget *widget, QWidget *owner, Qt::WindowType type)
{
    // Reparenting with a window flag keeps the widget a separate top-level window that is still a
    // child of the owner. Clearing WA_QuitOnClose means closing it never counts toward quitting
    // the application.
    widget->setParent(owner, type);
    widget->setAttribute(Qt::WA_QuitOnClose, false);
}

// Counts every page except dockable windows whose Tag is -1. Pages that are not dockable windows
// always count. leftStrip queues a tab host when this reaches one or zero.
int countedPages(const QTabWidget *strip)
{
    int n = 0;
    for (int i = 0; i < strip->count(); ++i) {
        auto *client = qobject_cast<TCustomDockableForm *>(strip->widget(i));
        if (!client || client->Tag != -1)
            ++n;
    }
    return n;
}

// The dockable windows on the pages of a strip, in tab order.
QList<TCustomDockableForm *> stripClients(const QTabWidget *strip)
{
    QList<TCustomDockableForm *> clients;
    for (int i = 0; strip && i < strip->count(); ++i)
        if (auto *w = qobject_cast<TCustomDockableForm *>(strip->widget(i)))
            clients << w;
    return clients;
}

// The windows a conjoined or tabbed host holds, in their order.
QList<TCustomDockableForm *> hostClients(QWidget *host)
{
    if (auto *conjoin = qobject_cast<TConjoinDockHost *>(host))
        return conjoin->clients();
    if (auto *tabs = qobject_cast<TTabDockHost *>(host))
        return stripClients(tabs->strip());
    return {};
}

// Only a strip that is the strip() of its parent TTabDockHost yields a host. The main strip and
// side panels give nullptr.
TTabDockHost *tabHostOf(const QTabWidget *strip)
{
    auto *host = strip ? qobject_cast<TTabDockHost *>(strip->parentWidget()) : nullptr;
    return host && static_cast<QTabWidget *>(host->strip()) == strip ? host : nullptr;
}

} // namespace

// The outline has no parent, so it is its own top-level rubber band that can lie over any window.
// The destroyed connection deletes it together with the manager. It ignores the mouse so the
// pointer reaches the windows beneath it.
TDockManager::TDockManager(TPageControl *mainPages, QObject *parent)
    : QObject(parent)
    , m_main(mainPages)
    , m_outline(new QRubberBand(QRubberBand::Rectangle))
{
    m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_outline->setObjectName(QStringLiteral("DockOutline"));
    connect(this, &QObject::destroyed, m_outline, [o = m_outline] { delete o; });
    watchStrip(mainPages);
}

QWidget *TDockManager::mainWindow() const
{
    return m_main->window();
}

// A QTabWidget keeps its pages in an inner QStackedWidget, so a page's grandparent is the strip.
// indexOf confirms that the widget really is one of its pages.
QTabWidget *TDockManager::stripOf(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    auto *stack = qobject_cast<QStackedWidget *>(widget->parentWidget());
    auto *strip = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return strip && strip->indexOf(const_cast<QWidget *>(widget)) >= 0 ? strip : nullptr;
}

// Stops at the nearest conjoined ancestor. It returns that host only if the host holds the widget
// itself, without looking further up, so a widget nested deeper inside a client gives nullptr.
TConjoinDockHost *TDockManager::conjoinOf(const QWidget *widget)
{
    for (QWidget *p = widget ? widget->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (auto *host = qobject_cast<TConjoinDockHost *>(p))
            return host->holds(widget) ? host : nullptr;
    }
    return nullptr;
}

QList<TCustomDockableForm *> TDockManager::clientsBeside(const QWidget *window)
{
    if (TConjoinDockHost *host = conjoinOf(window))
        return host->clients();
    return stripClients(stripOf(window));
}

void TDockManager::manage(TCustomDockableForm *window)
{
    // The main window's commands are window shortcuts: a window that floats,
    // alone or in a host, carries them along so that they answer there too.
    window->addActions(mainWindow()->actions());
    TDockGrabber *grabber = window->Grabber;
    // Each lambda captures the window, so the grabber's signals act on the window that owns it. A
    // drop over no target floats the window.
    connect(grabber, &TDockGrabber::dragMoved, this, [this, window](const QPoint &at) { dragMove(window, at); });
    connect(grabber, &TDockGrabber::dropped, this, [this, window](const QPoint &at) { drop(window, at, true); });
    connect(grabber, &TDockGrabber::dragCancelled, this, &TDockManager::cancelDrag);
    connect(window, &TCustomDockableForm::pathChanged, this, [this, window] { updateLabel(window); });
}

void TDockManager::watchStrip(TPageControl *strip)
{
    // The strip reports whether the pointer has left the tab bar (clear). Until then the outline
    // is hidden, because reordering tabs is not a dock.
    connect(strip, &TPageControl::tabDragMoved, this, [this, strip](int index, const QPoint &at, bool clear) {
        auto *window = qobject_cast<TCustomDockableForm *>(strip->widget(index));
        if (window && clear)
            dragMove(window, at);
        else
            cancelDrag();
    });
    // A torn-off tab goes through the same drop as a grabber drag and floats when no target takes
    // it.
    connect(strip, &TPageControl::tearOff, this, [this, strip](int index, const QPoint &at) {
        if (auto *window = qobject_cast<TCustomDockableForm *>(strip->widget(index)))
            drop(window, at, true);
    });
}

void TDockManager::addSidePanel(TSidePanel *panel)
{
    m_sidePanels << panel;
    watchStrip(panel);
}

void TDockManager::updateLabel(QWidget *page)
{
    // A window inside a conjoined host has no tab of its own; the host's caption names it instead.
    if (auto *host = conjoinOf(page)) {
        host->updateCaption();
        return;
    }
    if (QTabWidget *strip = stripOf(page)) {
        auto *window = qobject_cast<TCustomDockableForm *>(page);
        const int index = strip->indexOf(page);
        const QString text = window ? window->ShortName() : page->windowTitle();
        // Pages that are not dockable windows get the fixed picture index 77.
        const int image = window ? window->tabImage() : 77;
        // Asked on every keystroke: a tab bar relays itself out on each change.
        // Side panels show the picture alone; the name stays as a tooltip.
        const bool imageOnly = strip->property("imageTabs").toBool();
        if (strip->tabToolTip(index) == text && page->property("tabImage").toInt() == image
            && strip->tabText(index) == (imageOnly ? QString() : text))
            return;
        // The index is kept on the page because tab icons cannot be compared; the check above
        // relies on it.
        page->setProperty("tabImage", image);
        strip->setTabText(index, imageOnly ? QString() : text);
        strip->setTabToolTip(index, text);
        // Icons are looked up once per picture index for the whole process and shared by every
        // strip.
        static QHash<int, QIcon> pictures;
        if (!pictures.contains(image))
            pictures.insert(image, QIcon::fromTheme(icons::nameFor(image)));
        strip->setTabIcon(index, pictures.value(image));
    }
}

void TDockManager::updateGrabber(TCustomDockableForm *window)
{
    // A tab page is dragged by its tab, so the grabber shows only for a floating window or a
    // conjoined pane.
    window->Grabber->setVisible(window->isWindow() || conjoinOf(window));
}

void TDockManager::makePending(QWidget *host)
{
    // A host already queued is not queued twice. QPointer lets a host destroyed meanwhile drop out
    // as null.
    for (const QPointer<QWidget> &p : std::as_const(m_pending))
        if (p == host)
            return;
    // A floating host disappears at once; one on a tab strip keeps its page
    // until the idle moment hands the page to its last window.
    if (host->isWindow())
        host->hide();
    m_pending << host;
    emit idleWorkQueued();
}

void TDockManager::leftStrip(QTabWidget *strip)
{
    TTabDockHost *host = tabHostOf(strip);
    // The Tag check keeps a host that release is already emptying from being queued again by its
    // own clients' undocks.
    if (host && host->Tag != -1 && countedPages(strip) <= 1)
        makePending(host);
    // The main strip queues idle work even without a host, for an emptied main strip.
    if (strip == m_main)
        emit idleWorkQueued();
}

void TDockManager::leftConjoin(TConjoinDockHost *host)
{
    if (host->Tag != -1 && host->clients().size() <= 1)
        makePending(host);
}

void TDockManager::undock(TCustomDockableForm *window)
{
    // The floating size is remembered only while the window is really floating and shown.
    if (window->isWindow() && window->isVisible()) {
        window->FloatingWidth = window->width();
        window->FloatingHeight = window->height();
    }
    if (QTabWidget *strip = stripOf(window)) {
        // The tab is removed before the window is reparented, and leftStrip runs last, so
        // countedPages already sees the strip without it.
        strip->removeTab(strip->indexOf(window));
        window->hide();
        window->setParent(nullptr);
        leftStrip(strip);
    } else if (TConjoinDockHost *host = conjoinOf(window)) {
        host->removeClient(window);
        leftConjoin(host);
    } else if (window->isWindow()) {
        window->hide();
        window->setParent(nullptr);
        window->releaseNativeWindow();
    }
    // In every case the grabber ends hidden, so it matches the window's next place only after
    // updateGrabber.
    window->Grabber->hide();
}

void TDockManager::dockIntoStrip(TCustomDockableForm *window, QTabWidget *strip, int index)
{
    // A window already on this strip is only made current, and index is then ignored. An index of
    // -1 appends the tab.
    if (stripOf(window) != strip) {
        undock(window);
        index = strip->insertTab(index, window, window->ShortName());
        window->show();
        // Clearing the cached picture makes updateLabel miss its early return and set the icon for
        // the new tab.
        window->setProperty("tabImage", QVariant()); // a new tab has no picture yet
        updateLabel(window);
    }
    strip->setCurrentWidget(window);
    updateGrabber(window);
    emit placed(window);
}

void TDockManager::floatAt(TCustomDockableForm *window, const QRect &geometry)
{
    // A window that already floats with an owner keeps its state and only moves. Anything else is
    // undocked and becomes a top-level window owned by the main window.
    if (!window->isWindow() || !window->parentWidget()) {
        undock(window);
        makeFloating(window, mainWindow(), Qt::Window);
    }
    window->setGeometry(geometry);
    updateGrabber(window);
    window->show();
    window->raise();
    emit placed(window);
}

TConjoinDockHost *TDockManager::newConjoinHost(Qt::Orientation orientation)
{
    // The host starts without a parent; the caller puts it on a strip, floats it, or adds it as a
    // page.
    auto *host = new TConjoinDockHost(orientation);
    connect(host, &TConjoinDockHost::captionChanged, this, [this, host] { updateLabel(host); });
    connect(host, &TConjoinDockHost::closeRequested, this, [this, host] { closeHost(host); });
    return host;
}

TTabDockHost *TDockManager::newTabHost()
{
    auto *host = new TTabDockHost;
    // Watching the new host's strip lets its tabs be dragged out again like those of any other
    // strip.
    makeFloating(host, mainWindow(), Qt::Window);
    watchStrip(host->strip());
    connect(host, &TTabDockHost::closeRequested, this, [this, host] { closeHost(host); });
    return host;
}

bool TDockManager::dropOnto(TCustomDockableForm *window, TCustomDockableForm *target, dock::Zone zone)
{
    // Windows sharing a conjoined host take no drops of their own.
    if (!target || target == window || conjoinOf(target))
        return false;
    QTabWidget *strip = stripOf(target);
    // Centre on a page joins the target's strip, or is refused when the window is already there.
    // Centre on a floating window makes a new floating tab host at the target's rectangle, with
    // the target's tab first.
    if (zone == dock::Zone::Centre) {
        if (strip) {
            if (stripOf(window) == strip)
                return false;
            dockIntoStrip(window, strip);
            return true;
        }
        // A target that neither floats nor sits on a strip has no place to share.
        if (!target->isWindow())
            return false;
        const QRect rect = target->geometry();
        undock(window);
        TTabDockHost *host = newTabHost();
        host->setGeometry(rect);
        dockIntoStrip(target, host->strip());
        dockIntoStrip(window, host->strip());
        host->show();
        emit placed(window);
        return true;
    }
    if (!strip && !target->isWindow())
        return false;

    // An edge zone makes a conjoined host. Left and Right lay the two windows side by side, Top
    // and Bottom stack them. For example, Left gives a horizontal host with the window at 0 and
    // the target at 1.
    const bool sideways = zone == dock::Zone::Left || zone == dock::Zone::Right;
    const bool before = zone == dock::Zone::Left || zone == dock::Zone::Top;
    undock(window);
    // The target may have moved when the window left its strip.
    strip = stripOf(target);
    TConjoinDockHost *host = newConjoinHost(sideways ? Qt::Horizontal : Qt::Vertical);
    if (strip) {
        // The host takes the target's place on the strip.
        strip->insertTab(strip->indexOf(target), host, QString());
        undock(target);
    } else {
        // A floating target is replaced by a tool window of the same rectangle.
        makeFloating(host, mainWindow(), Qt::Tool);
        host->setGeometry(target->geometry());
        undock(target);
    }
    // The target goes in first, so inserting the window at 0 or 1 puts it before or after the
    // target.
    host->insertClient(0, target);
    host->insertClient(before ? 0 : 1, window);
    updateGrabber(target);
    updateGrabber(window);
    updateLabel(host);
    if (strip)
        strip->setCurrentWidget(host);
    host->show();
    emit placed(window);
    return true;
}

bool TDockManager::dropIntoHost(TCustomDockableForm *window, TConjoinDockHost *host, dock::Zone zone)
{
    // A host that already holds the window, or that is being released, takes no drop.
    if (!host || host->holds(window) || host->Tag == -1)
        return false;
    undock(window);
    // Left and Top put the window first; Right, Bottom and Centre append it.
    const bool first = zone == dock::Zone::Left || zone == dock::Zone::Top;
    host->insertClient(first ? 0 : int(host->clients().size()), window);
    updateGrabber(window);
    emit placed(window);
    return true;
}

TConjoinDockHost *TDockManager::tile(const QList<TCustomDockableForm *> &windows, Qt::Orientation orientation)
{
    // Arranging stays set while the undocks run, so code listening for moves can tell an
    // arrangement from a user drag.
    Arranging = true;
    TConjoinDockHost *host = newConjoinHost(orientation);
    m_main->addTab(host, QString());
    for (TCustomDockableForm *window : windows) {
        undock(window);
        // Windows are appended in list order, so the first window in the list becomes the first
        // pane.
        host->insertClient(int(host->clients().size()), window);
        updateGrabber(window);
    }
    updateLabel(host);
    m_main->setCurrentWidget(host);
    host->show();
    Arranging = false;
    return host;
}

void TDockManager::cascade(const QList<TCustomDockableForm *> &windows)
{
    if (windows.isEmpty())
        return;
    Arranging = true;
    // The first window becomes a page of the main strip, and each later one floats one step lower
    // and further right than the one before. For example, with a 20-pixel title bar the step is
    // 23: the second window sits at +23,+23 from the page and the third at +46,+46.
    TCustomDockableForm *first = windows.first();
    dockIntoStrip(first, m_main);
    // The page's place in the strip: a page that was not the current one
    // keeps its old size until the strip lays it out again.
    const QWidget *pageArea = first->parentWidget() ? first->parentWidget() : first;
    QRect rect(pageArea->mapToGlobal(QPoint(0, 0)), pageArea->size());
    const int step = first->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 3;
    for (int i = 1; i < windows.size(); ++i) {
        rect.translate(step, step);
        floatAt(windows[i], rect);
    }
    Arranging = false;
}

QList<QWidget *> TDockManager::PendingHostList() const
{
    QList<QWidget *> result;
    // Hosts destroyed since they were queued are skipped.
    for (const QPointer<QWidget> &p : m_pending)
        if (p)
            result << p;
    return result;
}

void TDockManager::release(QWidget *host)
{
    auto *conjoin = qobject_cast<TConjoinDockHost *>(host);
    auto *tabs = qobject_cast<TTabDockHost *>(host);
    // The Tag is set before any client moves, so the clients' undocks do not queue the host again,
    // and drops onto it are refused.
    if (conjoin)
        conjoin->Tag = -1;
    if (tabs)
        tabs->Tag = -1;
    const QList<TCustomDockableForm *> remaining = hostClients(host);
    // The last window takes the host's place: its page, or its rectangle.
    QTabWidget *strip = stripOf(host);
    const QRect rect = host->geometry();
    // Each window is inserted at the host's current index, which pushes the host right and keeps
    // the clients' order. For example, with the host at index 2, A lands at 2 and B at 3, and the
    // host ends at 4.
    for (TCustomDockableForm *window : std::as_const(remaining)) {
        if (strip)
            dockIntoStrip(window, strip, strip->indexOf(host));
        else
            floatAt(window, rect);
    }
    if (strip)
        strip->removeTab(strip->indexOf(host));
    host->hide();
    // deleteLater, because the host may still be on the call stack of the signal that led here.
    host->deleteLater();
}

void TDockManager::closePendingHosts()
{
    // The list is emptied before any release runs, so hosts queued during the loop wait in a fresh
    // list for the next idle moment.
    const QList<QPointer<QWidget>> pending = std::exchange(m_pending, {});
    for (const QPointer<QWidget> &host : pending)
        if (host)
            release(host);
}

void TDockManager::closeHost(QWidget *host)
{
    // The clients are asked in order and the loop stops at the first refusal, so the clients asked
    // before it have already been handled. Without closeClient nothing is closed.
    const QList<TCustomDockableForm *> clients = hostClients(host);
    for (TCustomDockableForm *client : clients) {
        if (closeClient && !closeClient(client))
            return; // the host stays with whoever refused
    }
}

QWidget *TDockManager::topWindowAt(const QPoint &globalPos, const TCustomDockableForm *dragged) const
{
    // A floating dragged window is left out, so the pointer finds what lies beneath it. The
    // outline is left out for the same reason.
    const QWidget *exclude = dragged->isWindow() ? dragged : nullptr;
    QWidget *top = QApplication::topLevelAt(globalPos);
    if (top && top != exclude && top != m_outline)
        return top;
    // Without the stacking order: floating windows lie above the main window.
    QWidget *fallback = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized() || w == exclude || w == m_outline)
            continue;
        if (!w->frameGeometry().contains(globalPos))
            continue;
        // The main window is used only when no other visible window holds the point.
        if (w == mainWindow())
            fallback = w;
        else
            return w;
    }
    return fallback;
}

TDockManager::Target TDockManager::targetAt(const QPoint &globalPos, const TCustomDockableForm *dragged) const
{
    Target t;
    QWidget *top = topWindowAt(globalPos, dragged);
    if (!top)
        return t;
    // A collapsed panel's band lies over the documents: it comes first.
    if (top == mainWindow()) {
        // Only a side panel with no client width is checked for its band here. An open panel is
        // found by the child walk below.
        for (TSidePanel *panel : m_sidePanels) {
            if (panel->clientWidth() == 0 && panel->isVisible() && panel->dropArea().contains(globalPos)) {
                t.kind = Target::Strip;
                t.strip = panel;
                t.outline = panel->dropArea();
                return t;
            }
        }
    }
    QWidget *under = top->childAt(top->mapFromGlobal(globalPos));
    // The walk climbs from the deepest widget under the pointer toward its top-level window. The
    // first tab bar, side panel, conjoined host or free dockable window decides the target. The
    // dragged window itself cancels the drop.
    for (QWidget *x = under ? under : top; x; x = x->parentWidget()) {
        if (x == dragged)
            return {};
        if (auto *bar = qobject_cast<QTabBar *>(x)) {
            auto *strip = qobject_cast<QTabWidget *>(bar->parentWidget());
            // A tab bar that is not a strip's bar, or the dragged window's own strip, gives no
            // target.
            if (!strip || strip == stripOf(dragged))
                return {};
            t.kind = Target::Strip;
            t.strip = strip;
            t.outline = QRect(strip->mapToGlobal(QPoint(0, 0)), strip->size());
            return t;
        }
        if (auto *panel = qobject_cast<TSidePanel *>(x)) {
            if (panel == stripOf(dragged))
                return {};
            t.kind = Target::Strip;
            t.strip = panel;
            t.outline = panel->dropArea();
            return t;
        }
        if (auto *host = qobject_cast<TConjoinDockHost *>(x)) {
            if (host->holds(dragged) || host->Tag == -1)
                return {};
            t.kind = Target::Host;
            t.host = host;
            // The zone and outline are taken relative to the host, then moved to global
            // coordinates for the top-level outline.
            t.zone = dock::zoneAt(host->size(), host->mapFromGlobal(globalPos));
            t.outline = dock::outline(host->size(), t.zone).translated(host->mapToGlobal(QPoint(0, 0)));
            return t;
        }
        if (auto *window = qobject_cast<TCustomDockableForm *>(x)) {
            // Continuing upward lets the conjoined host above decide, so panes of a host are never
            // single targets.
            if (conjoinOf(window))
                continue; // the host around it decides
            t.zone = dock::zoneAt(window->size(), window->mapFromGlobal(globalPos));
            QTabWidget *strip = stripOf(window);
            // The centre of a page on the dragged window's own strip would change nothing, so it
            // gives no target.
            if (t.zone == dock::Zone::Centre && strip && strip == stripOf(dragged))
                return {};
            if (!strip && !window->isWindow())
                return {};
            t.kind = Target::Window;
            t.window = window;
            t.outline = dock::outline(window->size(), t.zone).translated(window->mapToGlobal(QPoint(0, 0)));
            return t;
        }
        // The walk never crosses into the widget's own top-level window's parents.
        if (x->isWindow())
            break;
    }
    return {};
}

void TDockManager::dragMove(TCustomDockableForm *window, const QPoint &globalPos)
{
    // A window whose DockByDrag is off never shows an outline or docks by dragging.
    const Target t = window->DockByDrag ? targetAt(globalPos, window) : Target{};
    if (t.kind == Target::None) {
        m_outline->hide();
        return;
    }
    m_outline->setGeometry(t.outline);
    m_outline->show();
    m_outline->raise();
}

QRect TDockManager::dragOutline() const
{
    return m_outline->isVisible() ? m_outline->geometry() : QRect();
}

void TDockManager::cancelDrag()
{
    m_outline->hide();
}

void TDockManager::drop(TCustomDockableForm *window, const QPoint &globalPos, bool floatOtherwise)
{
    m_outline->hide();
    // With DockByDrag off the target is None, so the window only floats when floatOtherwise is
    // set.
    const Target t = window->DockByDrag ? targetAt(globalPos, window) : Target{};
    switch (t.kind) {
    case Target::Window:
        if (dropOnto(window, t.window, t.zone))
            return;
        break;
    case Target::Host:
        if (dropIntoHost(window, t.host, t.zone))
            return;
        break;
    case Target::Strip:
        // Dropping on a strip or side panel always succeeds.
        dockIntoStrip(window, t.strip);
        return;
    case Target::None:
        break;
    }
    // A refused Window or Host drop falls through to here as well. The top-left of the window goes
    // 40 pixels left of and 10 pixels above the pointer, so the pointer lands inside the window
    // near its top edge.
    if (floatOtherwise)
        floatAt(window, QRect(globalPos - QPoint(40, 10), window->size()));
}
