#pragma once

#include "editor/FormatVocabulary.h"

// The rules of Autoformat's rich-text mode that need no editor.
namespace autoformat {

enum class Kind { Body, ListItem, Heading, Other };

// By the paragraph's alignment and numbering.
Kind kindOf(TParaAlignment alignment, TNumberingStyle numbering);

// A heading's size: one and a half times its own when that is not larger
// than the reference, rounded to a whole point with halves to the even one
// (11 becomes 16, 13 becomes 20); otherwise unchanged.
int headingSize(int size, int referenceSize);

} // namespace autoformat
