/*
 * Pure geometry and index arithmetic for docking: zoneAt and outline agree on the same fifth
 * boundaries, so the outline shown always covers the points of its zone.
 */
#include "DockZones.h"

namespace dock {

Zone zoneAt(const QSize &client, const QPoint &p)
{
    // Compared as 5x against W (or H) so that no fraction is rounded away.
    const qint64 w = client.width(), h = client.height();
    const qint64 x5 = qint64(p.x()) * 5, y5 = qint64(p.y()) * 5;
    // Left is tested before Top, so a left corner goes to Left, and Top requires x5 < 4w, so a
    // right corner goes to Right. For example, with w=100, x=19 gives 95, which is Left, and x=80
    // gives 400, which is Right.
    if (x5 < w)
        return Zone::Left;
    if (x5 < 4 * w && y5 < h)
        return Zone::Top;
    if (x5 >= 4 * w)
        return Zone::Right;
    if (y5 >= 4 * h)
        return Zone::Bottom;
    return Zone::Centre;
}

QRect outline(const QSize &client, Zone zone)
{
    const int w = client.width(), h = client.height();
    switch (zone) {
    case Zone::Left:
        // For an odd width, Left takes the floor half and Right the rest. For example, w=101 gives
        // Left 0..49 and Right 50..100.
        return QRect(0, 0, w / 2, h);
    case Zone::Top:
        return QRect(0, 0, w, h / 2);
    case Zone::Right:
        return QRect(w / 2, 0, w - w / 2, h);
    case Zone::Bottom:
        return QRect(0, h / 2, w, h - h / 2);
    case Zone::Centre:
        break;
    }
    // For w=102, left is 21, since 5*20=100 is less than 102. right is 82, since 5*82=410 is at
    // least 408. The centre then spans x 21..81, the points zoneAt calls Centre.
    const int left = (w + 4) / 5, top = (h + 4) / 5; // first x with 5x >= W
    const int right = (4 * w + 4) / 5, bottom = (4 * h + 4) / 5;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString conjoinCaption(const QStringList &shortNames)
{
    QString caption;
    for (const QString &name : shortNames)
        caption += u'[' + name + QStringLiteral("] ");
    return caption;
}

int nextIndex(int index, int count)
{
    // For count 3, index 2 wraps to 0, and previousIndex of 0 gives 2.
    return count > 0 ? (index + 1) % count : -1;
}

int previousIndex(int index, int count)
{
    return count > 0 ? (index + count - 1) % count : -1;
}

} // namespace dock
