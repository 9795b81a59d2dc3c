#pragma once

#include <algorithm>
#include <cmath>

// What an RTF parameter can mean. The tokenizer hands out any 32-bit value,
// but a document never holds a length beyond the largest page or a list
// number beyond Word's: values past these are damage, and clamping them keeps
// every sum and product the reader and writer make inside an int.
namespace rtfrange {

// Lengths in twips: 22 inches, the widest page and the largest indent,
// spacing, tab stop, cell edge or letter spacing a word processor offers.
constexpr int MaxTwips = 31680;
// Raising and lowering in half-points: 1584 points either way.
constexpr int MaxRaiseHalfPoints = 3168;
// Font sizes in half-points: 1638 points.
constexpr int MaxFontHalfPoints = 3276;
// The first number of a list.
constexpr int MaxListStart = 32767;
// Picture scaling in percent.
constexpr int MaxPictureScale = 10000;
// Picture extents as the file states them (pixels or hundredths of a
// millimetre).
constexpr int MaxPictureExtent = 1 << 20;

constexpr int twips(int v) { return std::clamp(v, -MaxTwips, MaxTwips); }
constexpr int positiveTwips(int v) { return std::clamp(v, 0, MaxTwips); }
constexpr int raise(int halfPoints) { return std::clamp(halfPoints, -MaxRaiseHalfPoints, MaxRaiseHalfPoints); }
constexpr int listStart(int v) { return std::clamp(v, 0, MaxListStart); }
constexpr int pictureExtent(int v) { return std::clamp(v, 0, MaxPictureExtent); }

// A length in the document's units turned into whole twips for writing,
// safe for any double (NaN and infinities included).
inline int twipsOf(double twipsValue)
{
    if (!(twipsValue == twipsValue))
        return 0;
    return int(std::lround(std::clamp(twipsValue, double(-MaxTwips), double(MaxTwips))));
}

} // namespace rtfrange
