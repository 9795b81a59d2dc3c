#include "AutoformatRules.h"

#include <cmath>

namespace autoformat {

Kind kindOf(int alignment, int numbering)
{
    if (numbering != 0)
        return Kind::ListItem;
    switch (alignment) {
    case 0:
    case 3: return Kind::Body;
    case 2: return Kind::Heading;
    default: return Kind::Other;
    }
}

int headingSize(int size, int referenceSize)
{
    if (size > referenceSize)
        return size;
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(size * 1.5));
}

} // namespace autoformat
