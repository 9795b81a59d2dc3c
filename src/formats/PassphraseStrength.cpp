/*
 * Maps a passphrase length to one fixed strength phrase through ascending thresholds, and adds the
 * label prefix.
 */
#include "PassphraseStrength.h"

namespace passphrase {

QString strengthPhrase(int length)
{
    // Each band holds the lengths above the previous threshold: 5 and 6 give the PC phrase, 7
    // alone gives companies, and 8 to 10 give large companies. Zero or negative lengths land here,
    // e.g. 3 gives "bad passphrase - 3 character(s)".
    if (length <= 4)
        return QStringLiteral("bad passphrase - %1 character(s)").arg(length);
    if (length <= 6)
        return QStringLiteral("breakable on a powerful PC");
    if (length == 7)
        return QStringLiteral("breakable by companies");
    if (length <= 10)
        return QStringLiteral("breakable by large companies");
    if (length <= 14)
        return QStringLiteral("breakable by major governments");
    if (length <= 23)
        return QStringLiteral("not breakable today");
    if (length <= 40)
        return QStringLiteral("not breakable in 50 years");
    return QStringLiteral("probably not breakable?");
}

QString strengthLabel(int length)
{
    return QStringLiteral("Encryption Strength: ") + strengthPhrase(length);
}

} // namespace passphrase
