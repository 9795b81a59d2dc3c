#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QToolButton;
class QWidget;

// The Dock and Close buttons a tool window's side bar ends with. The frame
// that holds the tool says what Dock does and whether the tool may dock at
// all; Close asks that frame to close the tool.
class TToolDockButtons : public QObject
{
    Q_OBJECT
public:
    // `showsDocked`: the Dock button stays pressed while the tool is docked.
    TToolDockButtons(QWidget *tool, const QString &closeHint, bool showsDocked);

    QToolButton *dockButton() const { return m_dock; }
    QToolButton *closeButton() const { return m_close; }

    // Dock disabled when the tool may not dock, or nothing handles it.
    void setDockHandler(std::function<void()> dock, bool enabled);
    void setDocked(bool docked);

signals:
    void closeClicked();

private:
    QToolButton *m_dock;
    QToolButton *m_close;
    std::function<void()> m_handler;
};
