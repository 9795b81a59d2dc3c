#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Fonts whose characters are pictures at byte positions (\fcharset2 in RTF:
// Symbol, Wingdings, Webdings and their kind). Their text is read as the
// Unicode characters the positions draw, so that a bullet of a Word document
// is a bullet in the editor, in plain text and in what is saved again, with or
// without the font on this system.
namespace symbolfont {

enum Font { None, Symbol, Wingdings, Wingdings2, Wingdings3, Webdings };

// The font a family name stands for; None for any other (a symbol font this
// program has no table for keeps its bytes as Latin-1 characters).
Font fontNamed(QStringView family);

// What position `code` of the font draws: a position 0x20 to 0xFF, or the
// same moved to the private use area (U+F020 to U+F0FF), where Word puts
// symbol characters it writes as Unicode. 0 when the font draws nothing
// there or the code is no position.
char32_t toUnicode(Font font, char32_t code);

// Bytes of text in the font, as the characters they draw; positions without
// a character pass as Latin-1.
QString decode(Font font, QByteArrayView bytes);
// Characters that came as Unicode in the font: private-use positions become
// what they draw, everything else stays.
QString mapPrivateUse(Font font, QStringView text);

} // namespace symbolfont
