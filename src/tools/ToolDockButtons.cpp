/*
 * Creates a tool's Dock and Close side buttons, parented to the tool. Close is passed on as
 * closeClicked, and Dock calls whatever handler setDockHandler last stored.
 */
#include "ToolDockButtons.h"

#include "ToolSideBar.h"

TToolDockButtons::TToolDockButtons(QWidget *tool, const QString &closeHint, bool showsDocked)
    : QObject(tool)
    , m_dock(toolbar::sideButton(tool, QStringLiteral("btnDock"), QStringLiteral("view-split-left-right"),
                                 QStringLiteral("Dock")))
    , m_close(toolbar::sideButton(tool, QStringLiteral("btnClose"), QStringLiteral("window-close"), closeHint))
{
    m_dock->setCheckable(showsDocked);
    // Dock stays disabled until setDockHandler allows docking with a non-empty handler.
    m_dock->setEnabled(false);
    connect(m_dock, &QToolButton::clicked, this, [this] {
        if (m_handler)
            m_handler();
    });
    connect(m_close, &QToolButton::clicked, this, &TToolDockButtons::closeClicked);
}

void TToolDockButtons::setDockHandler(std::function<void()> dock, bool enabled)
{
    m_handler = std::move(dock);
    m_dock->setEnabled(enabled && m_handler);
}

void TToolDockButtons::setDocked(bool docked)
{
    m_dock->setChecked(docked);
}
