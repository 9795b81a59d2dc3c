#pragma once

#include <QList>
#include <QString>

#include <optional>

class TSettingsStore;

// Which items of a main toolbar are shown, kept as a bit mask under the key
// "Buttons", one value per toolbar named by its caption: the first item is
// the highest bit, the last item bit 0, 1 for shown.
namespace toolbarbuttons {

quint64 maskOf(const QList<bool> &visible);
// Visibility of `count` items from a mask, taken from the last item to the
// first; none for 0 (the toolbar as designed).
std::optional<QList<bool>> visibilityOf(quint64 mask, int count);

// The stored mask of a toolbar, or 0 when missing or unreadable.
quint64 readMask(const TSettingsStore &store, const QString &toolbar);
void writeMask(TSettingsStore &store, const QString &toolbar, quint64 mask);

} // namespace toolbarbuttons

// Where a toolbar sits, as the toolbar layer stores it under the toolbar's
// component name (tbStandard ...): Rev 2000, Visible, DockedTo (a dock's
// name, or "+" while floating), LastDock, DockRow, DockPos, FloatLeft,
// FloatTop.
struct TToolbarPlace
{
    bool visible = true;
    QString dockedTo;  // "TBTopDock", "TBBottomDock", "TBLeftDock", "TBRightDock" or "+"
    QString lastDock;
    int dockRow = 0;
    int dockPos = 0;
    int floatLeft = 0;
    int floatTop = 0;
};

namespace toolbarplaces {

constexpr int Rev = 2000;
// The stored place, only when its Rev is 2000.
std::optional<TToolbarPlace> read(const TSettingsStore &store, const QString &component);
void write(TSettingsStore &store, const QString &component, const TToolbarPlace &place);

} // namespace toolbarplaces
