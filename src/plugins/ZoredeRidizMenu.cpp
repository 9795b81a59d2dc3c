/*
 * Lists the ZoredeRidiz submenu rows in display order, built once on the first call and returned
 * by reference. SubmenuBegin and SubmenuEnd rows bracket a nested submenu and come in pairs.
 * Separator and SubmenuEnd rows carry no caption, and none of the three structural kinds has a
 * command.
 */
#include "ZoredeRidizMenu.h"

namespace zoredeRidiz {

const QList<TZoredeRidizItem> &menuItems()
{
    using K = TZoredeRidizItem;
    // Each command number is sent to the server as written. Captions keep their '&' access-key
    // marks.
    static const QList<TZoredeRidizItem> items = {
        {K::Check, "Enable Autocompletion", 32812},
        {K::Separator},
        {K::Item, "&Options...", 32771},
        {K::Item, "&Hot Keys...", 32773},
        {K::Separator},
        {K::Item, "Shorthand Library Manager..", 32788},
        {K::Item, "Select Libraries...", 32785},
        {K::Item, "Insert/Delete Words...", 32774},
        {K::SubmenuBegin, "Import"},
        {K::Item, "Import Words From A Text Document...", 32776},
        {K::Item, "Import From Text Documents Recursively...", 32782},
        {K::Item, "Import From Word List File...", 32783},
        {K::SubmenuEnd},
        {K::Item, "Merge Libraries...", 32787},
        {K::Separator},
        {K::Item, "FlashPeak Website", 32778},
        {K::Item, "Download More Libraries", 32803},
        {K::Item, "&Feedback", 32779},
        {K::Separator},
        {K::SubmenuBegin, "&Help"},
        {K::Item, "&Contents", 57666},
        {K::Item, "Tutorial", 32802},
        {K::Separator},
        {K::Item, "&About...", 57664},
        {K::SubmenuEnd},
    };
    return items;
}

} // namespace zoredeRidiz
