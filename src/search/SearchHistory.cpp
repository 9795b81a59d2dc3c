#include "SearchHistory.h"

namespace searchhistory {

bool add(QStringList &entries, const QString &text)
{
    // One entry a line: a text that spans two entries counts as present too.
    if (text.isEmpty() || entries.join(u'\n').contains(text))
        return false;
    entries << text;
    return true;
}

} // namespace searchhistory
