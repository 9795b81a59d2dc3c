/*
 * Applies a numbering choice to a paragraph's attributes and maps numbering styles onto the
 * entries of the submenu.
 */
#include "NumberingRules.h"

namespace numbering {

void choose(TParaAttributes &p, TNumberingStyle style)
{
    if (style == TNumberingStyle::None)
        p.leftIndent = 0;
    else if (p.leftIndent < 10)
        p.leftIndent = 10;
    p.numbering = style;
    p.numberingStart = 1;
}

TNumberingStyle submenuEntry(TNumberingStyle style)
{
    switch (style) {
    // The upper-case styles fold into their lower-case entry; every other style is its own entry.
    case TNumberingStyle::UpperLetters: return TNumberingStyle::LowerLetters;
    case TNumberingStyle::UpperRoman: return TNumberingStyle::LowerRoman;
    default: return style;
    }
}

} // namespace numbering
