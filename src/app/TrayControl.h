#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

// Minimising into the notification area: the main window and its floating
// windows are hidden and a tray icon stands in for them until it is clicked.
// Never hides anything on a desktop without a tray.
class TTrayControl : public QObject
{
    Q_OBJECT
public:
    explicit TTrayControl(QWidget *window);

    // Called once the window has been minimised. False when the window stays
    // on the taskbar (not wanted, or no tray to come back from).
    bool minimiseToTray(const QString &tooltip);
    bool inTray() const { return m_inTray; }
    // Out of the tray (or out of the minimised state) and to the front.
    void restore(bool maximise = false);

    QSystemTrayIcon *icon() const { return m_icon; }
    QMenu *menu() const { return m_menu; }

    // Whether the desktop has a tray; replaceable for tests.
    std::function<bool()> trayAvailable;

signals:
    void openRequested();
    void exitRequested();

private:
    QWidget *m_window;
    QSystemTrayIcon *m_icon;
    QMenu *m_menu;
    QList<QPointer<QWidget>> m_hidden;
    bool m_inTray = false;
};
