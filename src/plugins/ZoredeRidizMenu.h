#pragma once

#include <QList>

// The "ZoredeRidiz" submenu as rows: each item sends its command number
// to the server. The same rows build the Tools submenu and the toolbar's
// drop-down.
struct TZoredeRidizItem
{
    enum Kind { Item, Check, Separator, SubmenuBegin, SubmenuEnd };
    Kind kind = Item;
    const char *caption = nullptr;
    int command = 0;
};

namespace zoredeRidiz {
const QList<TZoredeRidizItem> &menuItems();
}
