/*
 * Hides the main window and its visible child windows behind a notification-area icon, and brings
 * them back. minimiseToTray sets m_inTray and records in m_hidden each child window it hides.
 * restore clears the flag, hides the icon and shows the window and those children again; it runs
 * on a click or double-click of the icon, and from the Restore and Maximize entries of its menu.
 * The Open and Exit entries only emit signals.
 */
#include "TrayControl.h"

#include "common/Version.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWidget>

TTrayControl::TTrayControl(QWidget *window)
    : QObject(window)
    , trayAvailable([] { return QSystemTrayIcon::isSystemTrayAvailable(); })
    , m_window(window)
    , m_icon(new QSystemTrayIcon(this))
    , m_menu(new QMenu(window))
{
    QIcon picture = QIcon::fromTheme(QStringLiteral("accessories-text-editor"));
    if (picture.isNull())
        picture = window->style()->standardIcon(QStyle::SP_FileIcon);
    m_icon->setIcon(picture);
    m_icon->setToolTip(QStringLiteral(QUILLORA_NAME));
    m_menu->setObjectName(QStringLiteral("TrayPopup"));
    m_menu->addAction(QStringLiteral("Open..."), this, &TTrayControl::openRequested)
        ->setObjectName(QStringLiteral("TrayOpen"));
    QAction *restoreItem = m_menu->addAction(QStringLiteral("&Restore"), this, [this] { restore(false); });
    restoreItem->setObjectName(QStringLiteral("TrayRestore"));
    QFont bold = restoreItem->font();
    bold.setBold(true); // the default item
    restoreItem->setFont(bold);
    m_menu->addAction(QStringLiteral("&Maximize"), this, [this] { restore(true); })
        ->setObjectName(QStringLiteral("TrayMaximize"));
    m_menu->addAction(QStringLiteral("E&xit"), this, &TTrayControl::exitRequested)
        ->setObjectName(QStringLiteral("TrayExit"));
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            restore(false);
    });
}

bool TTrayControl::minimiseToTray(const QString &tooltip)
{
    // A second call while already in the tray is refused. So is a call on a desktop without a
    // tray, where the window would be hidden with no icon to bring it back.
    if (m_inTray || !trayAvailable())
        return false;
    m_inTray = true;
    m_icon->setToolTip(tooltip);
    m_icon->show();
    // Floating documents and hosts go too, and come back with the window.
    m_hidden.clear();
    // Only visible top-level windows whose parent is the main window are hidden and recorded.
    // Windows that were already hidden stay out of m_hidden, so restore does not show them.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != m_window && w->isVisible() && w->parentWidget() == m_window) {
            m_hidden << w;
            w->hide();
        }
    }
    m_window->hide();
    return true;
}

void TTrayControl::restore(bool maximise)
{
    // The flag is read before it is cleared. A window hidden into the tray is not minimised, so
    // without wasInTray showNormal would not run and the window would stay hidden.
    const bool wasInTray = m_inTray;
    m_inTray = false;
    m_icon->hide();
    if (maximise)
        m_window->showMaximized();
    else if (m_window->isMinimized() || wasInTray)
        m_window->showNormal();
    // A QPointer becomes null if its window was destroyed while in the tray, and such entries are
    // skipped.
    for (const QPointer<QWidget> &w : std::as_const(m_hidden))
        if (w)
            w->show();
    m_hidden.clear();
    m_window->raise();
    m_window->activateWindow();
}
