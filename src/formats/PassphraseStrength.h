#pragma once

#include <QString>

// The strength estimate shown beside a passphrase, chosen by its length in
// bytes alone.
namespace passphrase {

// "bad passphrase - 3 character(s)", "breakable by companies" ...
QString strengthPhrase(int length);
// "Encryption Strength: " followed by the phrase.
QString strengthLabel(int length);
// Below 8 bytes the label is drawn in maroon, from 8 on in the highlight colour.
inline bool isWeak(int length) { return length < 8; }

} // namespace passphrase
