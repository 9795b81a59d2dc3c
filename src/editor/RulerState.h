#pragma once

#include "FormatVocabulary.h"

#include <QList>
#include <QString>

#include <functional>

// The ruler's state and behaviour without a window: its properties, the
// indent and margin rules, the tab-stop list, snapping, and the mouse
// gestures as presses, moves and releases at ruler coordinates. The ruler
// widget paints from it and feeds it the mouse; the document window listens
// to its events. Positions are pixels from the ruler's left edge.

struct TTab
{
    int Index = 0;
    double Position = 0;
    TTabAlignment Alignment = TTabAlignment::tbaLeft;
    TTabLeader Leader = TTabLeader::tblNone;
};

class TRulerState
{
public:
    static constexpr int MaxTabs = 50;
    static constexpr int TabMarkerWidth = 9;
    static constexpr int TabMarkerHeight = 8;

    enum Handle { FirstIndent = 0, LeftIndent = 1, RightIndent = 2, BothIndents = 3 };
    enum Margin { LeftMargin = 0, RightMargin = 1 };

    // What the ruler's gestures tell the widget that holds the state (which
    // passes them on as signals); each carries a handle, tab or margin number.
    struct Events
    {
        std::function<void(int)> OnIndentChange, OnIndentDrag, OnIndentClick, OnIndentDblClick;
        std::function<void(int)> OnTabChange, OnTabAdded, OnTabDblClick;
        std::function<void(int)> OnMarginChange, OnMarginDrag, OnMarginClick;
        std::function<void()> repaint;
        // The guide line over the editor: shown at a ruler x, or hidden (x < 0).
        std::function<void(double)> guideLine;
    };

    // pixelsPerInch fixes the handle sizes, as the screen's does at start.
    explicit TRulerState(int pixelsPerInch = 96);

    Events events;

    // ---- properties (the setters apply the ruler's rules)
    int width() const { return m_width; }
    int height() const { return m_height; }
    void setSize(int width, int height);

    double RulerDist = 10.0;
    double DefaultTabPos = 24.0;
    int Factor = 1;
    int MinIndentDist = 50;
    int BorderLeft = 5, BorderUp = 5, BorderDown = 5, BorderRight = 5;
    bool ShowSmallLines = true, ShowLargeLines = true, ShowIndents = true, ShowNumbers = true,
         ShowMarginHandlers = true;

    int marginLeft() const { return m_marginLeft; }
    int marginRight() const { return m_marginRight; }
    bool setMarginLeft(int v);
    bool setMarginRight(int v);

    double indentFirst() const { return m_indentFirst; }
    double indentLeft() const { return m_indentLeft; }
    double indentRight() const { return m_indentRight; }
    bool setIndentFirst(double x);
    bool setIndentLeft(double x);
    bool setIndentRight(double x);

    double leftTextEdge() const { return BorderLeft + m_marginLeft; }
    double rightTextEdge() const { return m_width - BorderRight - m_marginRight; }

    // ---- handle geometry
    int s() const { return m_s; }
    int handleWidth() const { return 2 * m_s + 1; }
    int indentHandleHeight() const { return m_h1; }
    int bothBoxHeight() const { return m_h2; }
    double handleLeft(Handle h) const;
    int handleTop(Handle h) const;
    bool handleHit(Handle h, double x, double y) const;

    // ---- tab stops
    const QList<TTab> &tabs() const { return m_tabs; }
    int TabsCount() const { return int(m_tabs.size()); }
    TTabAlignment nextTabKind() const { return m_nextKind; }
    // Adds a tab stop at x; refused past 50 stops or where a marker already is.
    bool addTab(TTabAlignment alignment, TTabLeader leader, double x);
    void deleteTab(int index);
    void deleteAllTabs();
    void setTabPosition(int index, double x);
    void setTabAlignment(int index, TTabAlignment alignment);
    void setTabLeader(int index, TTabLeader leader);
    int tabMarkerLeft(int index) const;
    int tabMarkerTop() const { return m_height - 13; }
    bool tabHidden(int index) const { return index == m_dragTab && m_dragTabHidden; }
    void sortTabs();

    // snap(o, d, x): the point of the grid with origin o and spacing d nearest to x.
    static double snap(double origin, double step, double x);

    // ---- gestures (left button); y outside 0..height is off the ruler
    void press(double x, double y);
    void move(double x, double y);
    void release(double x, double y);
    void doubleClick(double x, double y);
    bool overMarginEdge(double x) const;
    bool dragging() const { return m_drag != Drag::None; }

private:
    enum class Drag { None, MarginLeft, MarginRight, Indent, Tab };
    int tabAt(double x, double y) const;
    void fire(const std::function<void(int)> &f, int n) const
    {
        if (f)
            f(n);
    }
    void repaint() const
    {
        if (events.repaint)
            events.repaint();
    }
    void guide(double x) const
    {
        if (events.guideLine)
            events.guideLine(x);
    }
    void renumber();

    int m_width = 300, m_height = 25;
    int m_marginLeft = 30, m_marginRight = 20;
    double m_indentFirst = 45, m_indentLeft = 45, m_indentRight = 250;
    int m_s, m_h1, m_h2;
    QList<TTab> m_tabs;
    TTabAlignment m_nextKind = TTabAlignment::tbaLeft;

    Drag m_drag = Drag::None;
    Handle m_dragHandle = FirstIndent;
    int m_dragTab = -1;
    bool m_dragTabHidden = false;
    double m_grabOffset = 0; // pointer x minus the dragged item's x at the press
};
