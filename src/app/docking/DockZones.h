#pragma once

#include <QRect>
#include <QStringList>

// Where a window dragged over a dockable window lands, and the small rules of
// the document set that need no window to decide.
namespace dock {

enum class Zone { Left, Top, Right, Bottom, Centre };

// The zone under a point of the target's client area: the outer fifths at the
// left and right, then the outer fifths at the top and bottom, else the centre.
// Each zone includes its left and top edges.
Zone zoneAt(const QSize &client, const QPoint &point);

// The outline shown while dragging: the half of the client area on the zone's
// side, or the centre area itself.
QRect outline(const QSize &client, Zone zone);

// A conjoined host's caption: each visible client's short name as "[name] ".
QString conjoinCaption(const QStringList &shortNames);

// Creation order, wrapping at both ends. -1 when there is nothing to move to.
int nextIndex(int index, int count);
int previousIndex(int index, int count);

} // namespace dock
