#include "AutoformatRules.h"

#include <cmath>

namespace autoformat {

Kind kindOf(TParaAlignment alignment, TNumberingStyle numbering)
{
    if (numbering != TNumberingStyle::None)
        return Kind::ListItem;
    switch (alignment) {
    case TParaAlignment::Left:
    case TParaAlignment::Justify: return Kind::Body;
    case TParaAlignment::Centre: return Kind::Heading;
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
