#pragma once

// The rules of Autoformat's rich-text mode that need no editor.
namespace autoformat {

enum class Kind { Body, ListItem, Heading, Other };

// By the paragraph's alignment (0 left, 1 right, 2 centre, 3 justify) and
// numbering (0 none).
Kind kindOf(int alignment, int numbering);

// A heading's size: one and a half times its own when that is not larger
// than the reference, rounded to a whole point with halves to the even one
// (11 becomes 16, 13 becomes 20); otherwise unchanged.
int headingSize(int size, int referenceSize);

} // namespace autoformat
