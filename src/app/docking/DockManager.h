#pragma once

#include "DockZones.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QRubberBand;
class QTabWidget;
class TConjoinDockHost;
class TCustomDockableForm;
class TPageControl;
class TSidePanel;
class TTabDockHost;

// Where dockable windows sit and how they move: pages of a tab strip,
// floating windows, panes of a conjoined host, tabs of a floating tab host.
// It carries out drops by the five-zone rule, the tilings and the cascade, and
// closes the hosts that are left with one window at the next idle moment.
class TDockManager : public QObject
{
    Q_OBJECT
public:
    explicit TDockManager(TPageControl *mainPages, QObject *parent = nullptr);

    // The tab strip a widget is a page of, or the conjoined host it shares.
    static QTabWidget *stripOf(const QWidget *widget);
    static TConjoinDockHost *conjoinOf(const QWidget *widget);
    // The windows of the strip or conjoined host that holds the window, itself
    // included, in their order; none for a window that floats alone.
    static QList<TCustomDockableForm *> clientsBeside(const QWidget *window);

    // Lets the window be dragged by its grabber and follows its name.
    void manage(TCustomDockableForm *window);
    // Lets tabs of a strip be torn off and dropped on other windows.
    void watchStrip(TPageControl *strip);
    // A side panel takes any dockable window dropped on it, and while it is
    // collapsed, one dropped on the band along its edge.
    void addSidePanel(TSidePanel *panel);

    // Out of wherever the window is, applying the rules for the host it
    // leaves; the window is left hidden without a parent.
    void undock(TCustomDockableForm *window);
    void dockIntoStrip(TCustomDockableForm *window, QTabWidget *strip, int index = -1);
    void floatAt(TCustomDockableForm *window, const QRect &geometry);
    // The five-zone rule; false when the target takes no drop.
    bool dropOnto(TCustomDockableForm *window, TCustomDockableForm *target, dock::Zone zone);
    bool dropIntoHost(TCustomDockableForm *window, TConjoinDockHost *host, dock::Zone zone);

    // One page of the main strip holding every window, stacked (Vertical) or
    // side by side (Horizontal).
    TConjoinDockHost *tile(const QList<TCustomDockableForm *> &windows, Qt::Orientation orientation);
    void cascade(const QList<TCustomDockableForm *> &windows);

    // Hosts left with at most one counted window, hidden until the next idle
    // moment; closing them hands their last window to the host's place.
    QList<QWidget *> PendingHostList() const;
    void closePendingHosts();

    // Set while Tabbed, Tile and Cascade move windows.
    bool Arranging = false;

    // The drag gesture: feedback while moving, the drop when let go. Without
    // a target the window floats at the pointer when floatOtherwise is set.
    void dragMove(TCustomDockableForm *window, const QPoint &globalPos);
    void drop(TCustomDockableForm *window, const QPoint &globalPos, bool floatOtherwise);
    void cancelDrag();
    // The outline shown while dragging, for the drag's feedback and its tests.
    QRect dragOutline() const;

    // Closing a host closes its windows through this (the save question);
    // false when one of them stays.
    std::function<bool(TCustomDockableForm *)> closeClient;

signals:
    // A window arrived somewhere by a drop, a float or an arrangement.
    void placed(TCustomDockableForm *window);
    // Something for the next idle moment: a pending host, an emptied strip.
    void idleWorkQueued();

private:
    struct Target {
        enum Kind { None, Window, Host, Strip } kind = None;
        TCustomDockableForm *window = nullptr;
        TConjoinDockHost *host = nullptr;
        QTabWidget *strip = nullptr;
        dock::Zone zone = dock::Zone::Centre;
        QRect outline;
    };
    Target targetAt(const QPoint &globalPos, const TCustomDockableForm *dragged) const;
    QWidget *topWindowAt(const QPoint &globalPos, const TCustomDockableForm *dragged) const;
    QWidget *mainWindow() const;

    TConjoinDockHost *newConjoinHost(Qt::Orientation orientation);
    TTabDockHost *newTabHost();
    void closeHost(QWidget *host);
    void release(QWidget *host);
    void leftStrip(QTabWidget *strip);
    void leftConjoin(TConjoinDockHost *host);
    void makePending(QWidget *host);
    void updateGrabber(TCustomDockableForm *window);
public:
    // The text and picture of a window's tab, or its host's caption.
    void updateLabel(QWidget *page);

private:

    TPageControl *m_main;
    QRubberBand *m_outline;
    QList<QPointer<QWidget>> m_pending;
    QList<TSidePanel *> m_sidePanels;
};
