#pragma once

#include <QString>

// The pictures of commands, tabs and tool windows: image index to a
// freedesktop icon name, looked up in the Breeze theme.
namespace icons {

// Empty for an index without a picture.
QString nameFor(int imageIndex);

// The document tab images.
constexpr int kDocument = 105;
constexpr int kModifiedDocument = 106;

} // namespace icons
