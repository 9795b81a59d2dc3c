/*
 * Holds the ruler's size, margins, indents and tab stops, and turns presses, moves and releases
 * into state changes and event callbacks. Setters check their range and repaint only on success.
 * press picks one target in a fixed order: indent handles, then tab markers, then margin edges,
 * then the selector box, and otherwise a new tab stop. move updates that target on a snapping
 * grid, and release fires the final change and clears the drag. Each callback may be unset,
 * because fire, repaint and guide skip an empty function.
 */
#include "RulerState.h"

#include <QtGlobal>

#include <cmath>

namespace {

// Halves go to the even neighbour, as every computed length of the program.
int roundEven(double v)
{
    // nearbyint follows the current rounding mode, which by default sends halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

} // namespace

// At 96 dpi the handle half-width is 4 and the two heights are 8 and 5; at 144 dpi they are 6, 12
// and 7.5, which rounds to 8.
TRulerState::TRulerState(int pixelsPerInch)
    : m_s(roundEven(4.0 * pixelsPerInch / 96.0))
    , m_h1(roundEven(8.0 * pixelsPerInch / 96.0))
    , m_h2(roundEven(5.0 * pixelsPerInch / 96.0))
{
}

void TRulerState::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
    // The stored margins and indents are kept as they are; only the size changes.
    repaint();
}

double TRulerState::snap(double origin, double step, double x)
{
    // A zero or negative step leaves x unsnapped.
    if (step <= 0)
        return x;
    // With origin 35 and step 10, x 52 gives 35 + 10 * round(1.7) = 55, and x 40 gives a ratio of
    // 0.5, which rounds to 0, so the result is 35.
    return origin + step * std::nearbyint((x - origin) / step);
}

// ---- indents and margins

bool TRulerState::setIndentFirst(double x)
{
    // An unchanged value, a position outside 0..width-1, or one no more than MinIndentDist left of
    // the right indent is refused; with 50 and a right indent of 250, 200 is refused and 199 is
    // accepted.
    if (x == m_indentFirst || x < 0 || x >= m_width || m_indentRight - x <= MinIndentDist)
        return false;
    m_indentFirst = x;
    repaint();
    return true;
}

bool TRulerState::setIndentLeft(double x)
{
    if (x == m_indentLeft || x < 0 || x >= m_width || m_indentRight - x <= MinIndentDist)
        return false;
    m_indentLeft = x;
    repaint();
    return true;
}

bool TRulerState::setIndentRight(double x)
{
    // The right indent must stay more than MinIndentDist to the right of both the left and the
    // first-line indents.
    if (x == m_indentRight || x < 0 || x >= m_width || x - m_indentLeft <= MinIndentDist
        || x - m_indentFirst <= MinIndentDist)
        return false;
    m_indentRight = x;
    repaint();
    return true;
}

bool TRulerState::setMarginLeft(int v)
{
    // The left margin may grow until the text area is empty: at width 300 with right margin 20 and
    // borders of 5, the largest value is 270.
    if (v == m_marginLeft || v < 0 || v > m_width - m_marginRight - BorderLeft - BorderRight)
        return false;
    // The indents keep their place relative to the text edge.
    const int shift = v - m_marginLeft;
    // Moving the margin from 30 to 40 gives a shift of 10, which takes both indents from 45 to 55;
    // the indent checks are not applied to that shift.
    m_marginLeft = v;
    m_indentFirst += shift;
    m_indentLeft += shift;
    repaint();
    return true;
}

bool TRulerState::setMarginRight(int v)
{
    if (v == m_marginRight || v < 0 || v > m_width - m_marginLeft - BorderLeft - BorderRight)
        return false;
    // The shift is old minus new, so widening the right margin by 10 moves the right indent 10
    // pixels left; the left-side indents stay.
    const int shift = m_marginRight - v;
    m_marginRight = v;
    m_indentRight += shift;
    repaint();
    return true;
}

// ---- handles

double TRulerState::handleLeft(Handle h) const
{
    switch (h) {
    // Each handle is 2s+1 wide and centred on its indent, so its left edge lies s pixels before
    // the indent.
    case FirstIndent: return m_indentFirst - m_s;
    case RightIndent: return m_indentRight - m_s;
    default: return m_indentLeft - m_s;
    }
}

int TRulerState::handleTop(Handle h) const
{
    // The lower handles sit BorderDown above the bottom, clamped so that the handle and the box
    // below it both fit: at height 25, BorderDown 5, h1 8 and h2 5 this gives 12, and the box
    // starts at 20.
    const int bottomTop = qBound(0, m_height - BorderDown - m_h1, qMax(0, m_height - (m_h2 + m_h1)));
    switch (h) {
    // The first-line handle hangs from BorderUp - 3 (2 by default), clamped so that it stays
    // inside the ruler's height.
    case FirstIndent: return qBound(0, BorderUp - 3, qMax(0, m_height - m_h1));
    case BothIndents: return bottomTop + m_h1;
    default: return bottomTop;
    }
}

bool TRulerState::handleHit(Handle h, double x, double y) const
{
    // With the indents hidden, no handle takes a press or a double click.
    if (!ShowIndents)
        return false;
    const double left = handleLeft(h);
    const int top = handleTop(h);
    const int height = h == BothIndents ? m_h2 : m_h1;
    // The hit area is half-open, so a point on the right or bottom edge misses the handle.
    return x >= left && x < left + handleWidth() && y >= top && y < top + height;
}

// ---- tab stops

int TRulerState::tabMarkerLeft(int index) const
{
    // The 9-pixel marker is centred on the rounded position: position 52.5 rounds to 52, so the
    // marker starts at 48.
    return roundEven(m_tabs.at(index).Position) - 4;
}

int TRulerState::tabAt(double x, double y) const
{
    // The search runs from the last stop, so where markers overlap the later stop in the list
    // wins.
    for (int i = int(m_tabs.size()) - 1; i >= 0; --i) {
        const int left = tabMarkerLeft(i);
        if (x >= left && x < left + TabMarkerWidth && y >= tabMarkerTop() && y < tabMarkerTop() + TabMarkerHeight)
            return i;
    }
    return -1;
}

void TRulerState::renumber()
{
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i].Index = i;
}

bool TRulerState::addTab(TTabAlignment alignment, TTabLeader leader, double x)
{
    // y = height - 12 lies inside the marker band, which starts at height - 13, so only x decides:
    // a stop whose x falls on an existing marker is refused.
    if (m_tabs.size() >= MaxTabs || tabAt(x, m_height - 12) >= 0)
        return false;
    TTab tab;
    tab.Index = int(m_tabs.size());
    tab.Position = x;
    tab.Alignment = alignment;
    tab.Leader = leader;
    m_tabs << tab;
    sortTabs();
    fire(events.OnTabAdded, int(m_tabs.size()) - 1);
    repaint();
    return true;
}

void TRulerState::sortTabs()
{
    // Neighbour exchanges until a pass makes none; each exchange renumbers
    // both stops and reports both, the higher index first.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < m_tabs.size(); ++i) {
            // Marker lefts are compared after rounding, so stops that round to the same pixel keep
            // their order.
            if (tabMarkerLeft(i + 1) < tabMarkerLeft(i)) {
                m_tabs.swapItemsAt(i, i + 1);
                m_tabs[i].Index = i;
                m_tabs[i + 1].Index = i + 1;
                // The dragged index follows its stop through each swap, so that move and release
                // still address the stop being dragged.
                if (m_dragTab == i)
                    m_dragTab = i + 1;
                else if (m_dragTab == i + 1)
                    m_dragTab = i;
                fire(events.OnTabChange, i + 1);
                fire(events.OnTabChange, i);
                swapped = true;
            }
        }
    }
}

void TRulerState::deleteTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    m_tabs.removeAt(index);
    // Stops after the removed one move down by one, and each gets OnTabChange with its new index.
    for (int i = index; i < m_tabs.size(); ++i) {
        m_tabs[i].Index = i;
        fire(events.OnTabChange, i);
    }
    // When the last stop goes, OnTabChange(0) still reports that the list changed.
    if (m_tabs.isEmpty())
        fire(events.OnTabChange, 0);
    repaint();
}

void TRulerState::deleteAllTabs()
{
    // Unlike deleteTab, this fires no tab event.
    m_tabs.clear();
    repaint();
}

void TRulerState::setTabPosition(int index, double x)
{
    if (index >= 0 && index < m_tabs.size()) {
        // Neither re-sorts the list nor fires an event; sortTabs restores the order.
        m_tabs[index].Position = x;
        repaint();
    }
}

void TRulerState::setTabAlignment(int index, TTabAlignment alignment)
{
    if (index >= 0 && index < m_tabs.size()) {
        m_tabs[index].Alignment = alignment;
        repaint();
    }
}

void TRulerState::setTabLeader(int index, TTabLeader leader)
{
    if (index >= 0 && index < m_tabs.size()) {
        m_tabs[index].Leader = leader;
        repaint();
    }
}

// ---- gestures

bool TRulerState::overMarginEdge(double x) const
{
    if (!ShowMarginHandlers)
        return false;
    const double l = leftTextEdge(), r = rightTextEdge();
    // The left zone reaches one pixel further right than the right zone; press uses the same
    // bounds.
    return (x > l - 3 && x < l + 4) || (x > r - 3 && x < r + 3);
}

void TRulerState::press(double x, double y)
{
    // The drag is cleared first, so a press that hits nothing leaves no drag in progress.
    m_drag = Drag::None;
    // Handles and markers lie over the surface and take the press first.
    for (Handle h : {BothIndents, FirstIndent, LeftIndent, RightIndent}) {
        if (!handleHit(h, x, y))
            continue;
        m_drag = Drag::Indent;
        m_dragHandle = h;
        const double at = h == FirstIndent ? m_indentFirst : h == RightIndent ? m_indentRight : m_indentLeft;
        // The offset keeps the handle from jumping to the pointer: with the indent at 45 and a
        // press at 48, the offset is 3, so moving to 60 aims the indent at 57 before snapping.
        m_grabOffset = x - at;
        guide(at);
        fire(events.OnIndentClick, h);
        return;
    }
    const int tab = tabAt(x, y);
    if (tab >= 0) {
        m_drag = Drag::Tab;
        m_dragTab = tab;
        m_dragTabHidden = false;
        m_grabOffset = x - m_tabs.at(tab).Position;
        guide(m_tabs.at(tab).Position);
        return;
    }
    const double l = leftTextEdge(), r = rightTextEdge();
    if (ShowMarginHandlers && x > l - 3 && x < l + 4) {
        m_drag = Drag::MarginLeft;
        guide(l);
        fire(events.OnMarginClick, LeftMargin);
        return;
    }
    if (ShowMarginHandlers && x > r - 3 && x < r + 3) {
        m_drag = Drag::MarginRight;
        guide(r);
        fire(events.OnMarginClick, RightMargin);
        return;
    }
    // This is the square at the ruler's left end, as wide as the ruler is tall.
    if (x < m_height) {
        // The selector box cycles through the four kinds a click can add.
        m_nextKind = m_nextKind == TTabAlignment::tbaDecimal ? TTabAlignment::tbaLeft
                                                              : TTabAlignment(int(m_nextKind) + 1);
        repaint();
        return;
    }
    // Snapped on the RulerDist grid from the left text edge: with an edge of 35 and a click at 52,
    // the stop lands at 55.
    addTab(m_nextKind, TTabLeader::tblNone, snap(l, RulerDist, x));
}

void TRulerState::move(double x, double y)
{
    // Drags snap to half the click grid, which is 5 pixels with the default RulerDist of 10.
    const double g = RulerDist / 2;
    switch (m_drag) {
    case Drag::Indent: {
        const double l = leftTextEdge();
        switch (m_dragHandle) {
        case FirstIndent:
            if (setIndentFirst(snap(l, g, x - m_grabOffset)))
                fire(events.OnIndentDrag, FirstIndent);
            // The guide follows the stored indent, so a refused move leaves the line where the
            // indent is.
            guide(m_indentFirst);
            break;
        case LeftIndent:
            if (setIndentLeft(snap(l, g, x - m_grabOffset)))
                fire(events.OnIndentDrag, LeftIndent);
            guide(m_indentLeft);
            break;
        case RightIndent:
            // The right indent snaps on a grid anchored at the right text edge, not the left one.
            if (setIndentRight(snap(rightTextEdge(), g, x - m_grabOffset)))
                fire(events.OnIndentDrag, RightIndent);
            guide(m_indentRight);
            break;
        case BothIndents: {
            // The box moves the left indent, and the first-line indent by the
            // same distance.
            const double d = x - m_grabOffset - m_indentLeft;
            const double first = m_indentFirst;
            if (setIndentLeft(snap(l, g, m_indentLeft + d)))
                fire(events.OnIndentDrag, LeftIndent);
            if (setIndentFirst(snap(l, g, first + d)))
                fire(events.OnIndentDrag, FirstIndent);
            guide(m_indentLeft);
            break;
        }
        }
        break;
    }
    case Drag::Tab: {
        // A tab dragged above or below the ruler is hidden and its guide is removed; release then
        // deletes it.
        const bool off = y < 0 || y > m_height;
        if (off != m_dragTabHidden) {
            m_dragTabHidden = off;
            repaint();
        }
        // The position is written without range or order checks; release sorts the stops again.
        m_tabs[m_dragTab].Position = snap(leftTextEdge(), g, x - m_grabOffset);
        guide(off ? -1 : m_tabs[m_dragTab].Position);
        repaint();
        break;
    }
    case Drag::MarginLeft:
        // The margin is the pointer minus the left border, snapped from 0 and rounded to an int: x
        // 42 gives 37, then 35.
        if (setMarginLeft(roundEven(snap(0, g, x - BorderLeft))))
            fire(events.OnMarginDrag, LeftMargin);
        guide(leftTextEdge());
        break;
    case Drag::MarginRight:
        // The right margin is measured from the right border: at width 300, x 262 gives 33, which
        // snaps to 35.
        if (setMarginRight(roundEven(snap(0, g, m_width - BorderRight - x))))
            fire(events.OnMarginDrag, RightMargin);
        guide(rightTextEdge());
        break;
    case Drag::None:
        break;
    }
}

void TRulerState::release(double, double y)
{
    // The drag is read, then cleared, so the callbacks below see no drag in progress.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    switch (drag) {
    case Drag::Indent:
        guide(-1);
        repaint();
        fire(events.OnIndentChange, m_dragHandle);
        break;
    case Drag::Tab: {
        repaint();
        // The list is sorted before m_dragTab is read, because sortTabs moves that index along
        // with its stop.
        sortTabs();
        const int index = m_dragTab;
        m_dragTab = -1;
        m_dragTabHidden = false;
        fire(events.OnTabChange, index);
        guide(-1);
        // The release y decides deletion, and it happens after OnTabChange has reported the stop's
        // final index.
        if (y < 0 || y > m_height)
            deleteTab(index); // dragged off the ruler
        break;
    }
    case Drag::MarginLeft:
        guide(-1);
        fire(events.OnMarginChange, LeftMargin);
        break;
    case Drag::MarginRight:
        guide(-1);
        fire(events.OnMarginChange, RightMargin);
        break;
    case Drag::None:
        break;
    }
}

void TRulerState::doubleClick(double x, double y)
{
    // A double click on a handle or marker reports only the double click and cancels any drag;
    // anywhere else it acts as a press, which may add a stop or start a margin drag.
    for (Handle h : {BothIndents, FirstIndent, LeftIndent, RightIndent}) {
        if (handleHit(h, x, y)) {
            m_drag = Drag::None;
            fire(events.OnIndentDblClick, h);
            return;
        }
    }
    const int tab = tabAt(x, y);
    if (tab >= 0) {
        m_drag = Drag::None;
        fire(events.OnTabDblClick, tab);
        return;
    }
    press(x, y);
}
