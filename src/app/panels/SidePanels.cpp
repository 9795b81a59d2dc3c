/*
 * Lays out the two side panels around the document area and keeps at most one tool window per
 * ToolId in m_tools, each made through a factory registered for its tool. OpenTool either brings
 * an existing window forward or builds a frame, registers it with the dock manager and places it.
 * The frame's closed signal leads to forget, which drops it from the map and deletes it later. The
 * panels' context menu acts on the panel it was opened over, kept in m_popupPanel. recordAndClose
 * and reopen carry the open tools and the left panel's width through the settings from one run to
 * the next.
 */
#include "SidePanels.h"

#include "ToolWindow.h"
#include "app/docking/DockManager.h"
#include "app/docking/PanelSplitter.h"
#include "app/docking/SidePanel.h"
#include "commands/ActionList.h"
#include "settings/Settings.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>

TSidePanels::TSidePanels(QWidget *parent, QWidget *documents, TDockManager *dock, TSettings &settings)
    : QObject(parent)
    , m_dock(dock)
    , m_settings(settings)
    , m_left(new TSidePanel(TSidePanel::Side::Left, parent))
    , m_right(new TSidePanel(TSidePanel::Side::Right, parent))
{
    // Left to right: the left panel, its splitter, the documents with all the spare width (stretch
    // 1), the right splitter, the right panel.
    auto *layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_left);
    layout->addWidget(m_left->Splitter());
    layout->addWidget(documents, 1);
    layout->addWidget(m_right->Splitter());
    layout->addWidget(m_right);
    // Both the panel body and its tab bar raise the same menu, each mapping the click to global
    // coordinates from its own widget.
    for (TSidePanel *panel : {m_left, m_right}) {
        m_dock->addSidePanel(panel);
        panel->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(panel, &QWidget::customContextMenuRequested, this,
                [this, panel](const QPoint &at) { showPopup(panel, panel->mapToGlobal(at)); });
        panel->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(panel->tabBar(), &QWidget::customContextMenuRequested, this,
                [this, panel](const QPoint &at) { showPopup(panel, panel->tabBar()->mapToGlobal(at)); });
    }
    buildPopup();
}

void TSidePanels::setFactory(ToolId tool, Factory factory)
{
    m_factories[tool] = std::move(factory);
}

TToolWindow *TSidePanels::toolWindow(ToolId tool) const
{
    // m_tools holds QPointers, so a window already deleted reads as null here and in OpenTool.
    return m_tools.value(tool);
}

TToolWindow *TSidePanels::OpenTool(ToolId tool, Place place)
{
    // An existing window is never rebuilt or moved: place is ignored, and the call only makes the
    // window visible and active.
    if (TToolWindow *window = m_tools.value(tool)) {
        // Every strip on the way shows it: its own tab, then its host's.
        for (QWidget *w = window; w && !w->isWindow(); w = w->parentWidget())
            if (QTabWidget *strip = TDockManager::stripOf(w))
                strip->setCurrentWidget(w);
        QWidget *top = window->window();
        if (top->isMinimized())
            top->showNormal();
        top->raise();
        top->activateWindow();
        return window;
    }
    const TToolRow &row = tools::row(tool);
    auto *window = new TToolWindow(tool);
    // Whether the window may be dragged into a dock comes from the row's settings member, e.g.
    // DockSnippets for the Snippets row.
    window->DockByDrag = m_settings.*row.dockable;
    // No factory, or a factory returning null, leaves the frame with its stretch in place of
    // content.
    if (Factory factory = m_factories.value(tool))
        if (QWidget *content = factory(window))
            window->setContent(content);
    // The window is stored and managed before it is placed, so the dock manager already knows it
    // when dockIntoStrip or floatAt runs.
    m_tools[tool] = window;
    m_dock->manage(window);
    connect(window, &TToolWindow::closed, this, &TSidePanels::forget);
    switch (place) {
    case Place::LeftPanel:
        m_dock->dockIntoStrip(window, m_left);
        break;
    case Place::RightPanel:
        m_dock->dockIntoStrip(window, m_right);
        break;
    case Place::Floating: {
        // Beside the main window's left edge, clear of its menus.
        QWidget *main = m_left->window();
        const QPoint at = main->mapToGlobal(QPoint(40, 80));
        m_dock->floatAt(window, QRect(at, window->size()));
        window->activateWindow();
        break;
    }
    }
    return window;
}

TToolWindow *TSidePanels::popUpTool(ToolId tool, const QRect &caret)
{
    // A tool already open is only brought forward: it keeps its place and does not become a
    // pop-up.
    if (m_tools.value(tool))
        return OpenTool(tool, Place::Floating);
    TToolWindow *window = OpenTool(tool, Place::Floating);
    // Below the caret, or above it where the screen ends, and never off it.
    QRect place(caret.bottomLeft() + QPoint(0, 2), window->size());
    if (QScreen *screen = QGuiApplication::screenAt(caret.center())) {
        const QRect room = screen->availableGeometry();
        // For example, a caret spanning y 884 to 899 on a screen ending at 1079, with a window 420
        // high: the first try spans 902 to 1321, so its bottom moves to 882 and it spans 463 to
        // 882.
        if (place.bottom() > room.bottom())
            place.moveBottom(caret.top() - 2);
        // Clamped onto the screen: a window at left 1800, 260 wide, on a screen ending at 1919
        // moves back to 1659. The qMax keeps the range valid when the window is wider than the
        // screen.
        place.moveLeft(qBound(room.left(), place.left(), qMax(room.left(), room.right() - place.width())));
        place.moveTop(qBound(room.top(), place.top(), qMax(room.top(), room.bottom() - place.height())));
    }
    m_dock->floatAt(window, place);
    window->setPopUp(true);
    window->activateWindow();
    // Focus goes inside the frame; while it is a pop-up, the frame closes itself once focus leaves
    // it.
    if (QWidget *content = window->content())
        content->setFocus(Qt::PopupFocusReason);
    return window;
}

void TSidePanels::dockOrFloat(TToolWindow *window)
{
    // A floating frame is a top-level window and always docks into the left panel; a docked one
    // floats nearby.
    if (window->isWindow()) {
        m_dock->dockIntoStrip(window, m_left);
        return;
    }
    floatNearby(window);
}

void TSidePanels::floatNearby(TCustomDockableForm *window)
{
    // A little off where it stood, at the size it had when it last floated.
    const QPoint at = window->mapToGlobal(QPoint(20, 20));
    // A value of zero or less means no floating size was kept, so the current size is used.
    const int width = window->FloatingWidth > 0 ? window->FloatingWidth : window->width();
    const int height = window->FloatingHeight > 0 ? window->FloatingHeight : window->height();
    m_dock->floatAt(window, QRect(at, QSize(width, height)));
}

void TSidePanels::forget(TToolWindow *window)
{
    // Removed first so the next OpenTool of this tool builds a new frame. deleteLater is used
    // because this runs from the frame's own closed signal, inside its close event.
    m_tools.remove(window->tool());
    // Out of its panel or host by the hosts' rules, then gone.
    m_dock->undock(window);
    window->deleteLater();
}

void TSidePanels::bindCommands(TActionList *actions)
{
    for (const TToolRow &row : tools::rows()) {
        const ToolId id = row.id;
        // Each row's command name is bound to opening its tool floating; a tool that is already
        // open only comes forward.
        actions->bind(QLatin1String(row.command), [this, id] { OpenTool(id, Place::Floating); });
    }
}

void TSidePanels::buildPopup()
{
    m_popup = new QMenu(m_left->window());
    m_popup->setObjectName(QStringLiteral("SidePanelPopup"));
    QMenu *add = m_popup->addMenu(QStringLiteral("Add Tool"));
    // The order of the menu, not of the table.
    for (ToolId id : {ToolId::CharacterMap, ToolId::ClipboardManager, ToolId::Snippets, ToolId::Catalog,
                      ToolId::BrowserPreview}) {
        QAction *entry = add->addAction(QLatin1String(tools::row(id).addEntry));
        connect(entry, &QAction::triggered, this, [this, id] {
            // The tool opens in the panel the menu was raised over: in the right panel only when
            // that was the right one, otherwise in the left.
            OpenTool(id, m_popupPanel == m_right ? Place::RightPanel : Place::LeftPanel);
        });
    }
    QMenu *dockMenu = m_popup->addMenu(QStringLiteral("Dock"));
    auto *group = new QActionGroup(dockMenu);
    m_dockLeft = dockMenu->addAction(QStringLiteral("Left"));
    m_dockRight = dockMenu->addAction(QStringLiteral("Right"));
    for (QAction *a : {m_dockLeft, m_dockRight}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    // The checks are set on each show, since the menu's panel changes with every right click.
    connect(dockMenu, &QMenu::aboutToShow, this, [this] {
        m_dockLeft->setChecked(m_popupPanel == m_left);
        m_dockRight->setChecked(m_popupPanel == m_right);
    });
    connect(m_dockLeft, &QAction::triggered, this, [this] { moveSelected(m_left); });
    connect(m_dockRight, &QAction::triggered, this, [this] { moveSelected(m_right); });
    connect(m_popup->addAction(QStringLiteral("Undock")), &QAction::triggered, this, [this] {
        if (auto *window = qobject_cast<TCustomDockableForm *>(selectedWindow()))
            floatNearby(window);
    });
    connect(m_popup->addAction(QStringLiteral("Close")), &QAction::triggered, this, [this] {
        if (QWidget *window = selectedWindow()) {
            window->close();
            m_left->window()->update();
        }
    });
}

QWidget *TSidePanels::selectedWindow() const
{
    // This is the tab shown in the panel the menu was last raised over; it is null before the
    // first menu.
    return m_popupPanel ? m_popupPanel->currentWidget() : nullptr;
}

void TSidePanels::showPopup(TSidePanel *panel, const QPoint &globalPos)
{
    m_popupPanel = panel;
    const bool hasWindow = panel->currentWidget() != nullptr;
    // Every top-level entry except Add Tool needs a window in that panel, so the Dock submenu is
    // disabled as a whole too.
    for (QAction *a : m_popup->actions())
        if (a->text() != QLatin1String("Add Tool"))
            a->setEnabled(hasWindow);
    m_popup->popup(globalPos);
}

void TSidePanels::moveSelected(TSidePanel *to)
{
    auto *window = qobject_cast<TCustomDockableForm *>(selectedWindow());
    // Nothing moves when the tab is not a dockable form or when it already sits in the chosen
    // panel.
    if (!window || m_popupPanel == to)
        return;
    m_dock->dockIntoStrip(window, to);
}

void TSidePanels::recordAndClose()
{
    m_settings.SidePanelWidth = m_left->clientWidth();
    for (const TToolRow &row : tools::rows()) {
        TToolWindow *window = m_tools.value(row.id);
        // The flags are written before closing, since each close removes the window from m_tools
        // through forget.
        m_settings.*row.open = window != nullptr;
        if (window)
            window->close();
    }
}

void TSidePanels::reopen()
{
    for (const TToolRow &row : tools::rows())
        if (m_settings.*row.open)
            OpenTool(row.id, Place::LeftPanel);
    // The width is restored only when it is positive and at least one window counts in the left
    // panel.
    if (m_settings.SidePanelWidth > 0 && m_left->countedWindows() > 0)
        m_left->setClientWidth(m_settings.SidePanelWidth);
}
