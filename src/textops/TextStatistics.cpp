#include "TextStatistics.h"

namespace textstats {

Counts count(QStringView text)
{
    Counts c;
    c.length = text.size();
    bool inWord = false;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        const bool separator = u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u',';
        if (u == u' ')
            ++c.spaces;
        if (separator) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++c.words;
        }
    }
    return c;
}

} // namespace textstats
