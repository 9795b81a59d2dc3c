#pragma once

#include "editor/ParaAttributes.h"

// What choosing a numbering does to a paragraph, from the Numbering Style
// submenu or dialog.
namespace numbering {

// A numbering other than none first raises the offset of the later lines
// to 10 points when it is less; none sets it to 0. The numbering starts
// again from 1.
void choose(TParaAttributes &paragraph, TNumberingStyle style);

// The submenu's entry that stands for a numbering: letters and roman
// numerals of either case share one.
TNumberingStyle submenuEntry(TNumberingStyle style);

} // namespace numbering
