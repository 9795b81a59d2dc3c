/*
 * Converts a toolbar's per-item visibility to and from a 64-bit mask stored as decimal text. It
 * also reads and writes a toolbar's saved position as a group of values under its component name.
 * maskOf and visibilityOf touch no store; readMask and writeMask only add the text conversion
 * under the shared "Buttons" key. Placement values are accepted only when their stored Rev
 * matches, and write stores Rev before the other values.
 */
#include "ToolbarButtons.h"

#include "SettingsStore.h"

namespace toolbarbuttons {

namespace {
const QString kButtons = QStringLiteral("Buttons");
}

// Each item shifts the earlier ones up one bit, so the first item ends highest: shown, hidden,
// shown gives binary 101, which is 5.
quint64 maskOf(const QList<bool> &visible)
{
    quint64 mask = 0;
    for (bool shown : visible)
        mask = (mask << 1) | (shown ? 1 : 0);
    return mask;
}

std::optional<QList<bool>> visibilityOf(quint64 mask, int count)
{
    if (mask == 0)
        return std::nullopt;
    QList<bool> visible(count, false);
    // Filling from the end undoes maskOf: mask 5 with count 3 gives shown, hidden, shown.
    for (int i = count - 1; i >= 0; --i) {
        visible[i] = mask & 1;
        mask >>= 1;
    }
    return visible;
}

quint64 readMask(const TSettingsStore &store, const QString &toolbar)
{
    bool ok = false;
    // Missing, empty or non-decimal text fails the conversion and gives 0; surrounding spaces are
    // trimmed, so " 5 " reads as 5.
    const quint64 mask = store.readString(kButtons, toolbar, QString()).trimmed().toULongLong(&ok, 10);
    return ok ? mask : 0;
}

void writeMask(TSettingsStore &store, const QString &toolbar, quint64 mask)
{
    store.writeString(kButtons, toolbar, QString::number(mask));
}

} // namespace toolbarbuttons

namespace toolbarplaces {

std::optional<TToolbarPlace> read(const TSettingsStore &store, const QString &component)
{
    // A missing Rev reads as 0, so a group that write never stored is treated as absent.
    if (store.readInteger(component, QStringLiteral("Rev"), 0) != Rev)
        return std::nullopt;
    TToolbarPlace p;
    p.visible = store.readBool(component, QStringLiteral("Visible"), true);
    p.dockedTo = store.readString(component, QStringLiteral("DockedTo"), QStringLiteral("TBTopDock"));
    // When no LastDock is stored, it takes the DockedTo value just read.
    p.lastDock = store.readString(component, QStringLiteral("LastDock"), p.dockedTo);
    p.dockRow = store.readInteger(component, QStringLiteral("DockRow"), 0);
    p.dockPos = store.readInteger(component, QStringLiteral("DockPos"), 0);
    p.floatLeft = store.readInteger(component, QStringLiteral("FloatLeft"), 0);
    p.floatTop = store.readInteger(component, QStringLiteral("FloatTop"), 0);
    return p;
}

void write(TSettingsStore &store, const QString &component, const TToolbarPlace &p)
{
    store.writeInteger(component, QStringLiteral("Rev"), Rev);
    store.writeBool(component, QStringLiteral("Visible"), p.visible);
    store.writeString(component, QStringLiteral("DockedTo"), p.dockedTo);
    store.writeString(component, QStringLiteral("LastDock"), p.lastDock);
    store.writeInteger(component, QStringLiteral("DockRow"), p.dockRow);
    store.writeInteger(component, QStringLiteral("DockPos"), p.dockPos);
    store.writeInteger(component, QStringLiteral("FloatLeft"), p.floatLeft);
    store.writeInteger(component, QStringLiteral("FloatTop"), p.floatTop);
}

} // namespace toolbarplaces
