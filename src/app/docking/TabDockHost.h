#pragma once

#include <QWidget>

class TPageControl;

// A floating window, captioned with the program's name, holding dockable
// windows as tabs of a strip that behaves like the main one.
class TTabDockHost : public QWidget
{
    Q_OBJECT
public:
    explicit TTabDockHost(QWidget *parent = nullptr);

    TPageControl *strip() const { return m_strip; }

    // -1 once the host has been closed.
    int Tag = 0;

signals:
    // The window's close button: the dock manager closes the clients.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TPageControl *m_strip;
};
