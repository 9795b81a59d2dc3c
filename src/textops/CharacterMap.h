#pragma once

#include <QString>

#include <span>

// What the Character Map offers: the codes 32 to 255 of a font, the special
// typographic symbols with their hot keys, and each code as a character or
// as its HTML form.
namespace charmap {

constexpr int FirstCode = 32;
constexpr int LastCode = 255;
constexpr int Columns = 16;
constexpr int Rows = 14;
// Stands for the nonbreaking hyphen, which has no code of its own.
constexpr int NonbreakingHyphen = -1;

struct Special
{
    const char *description;
    const char *hotKey; // empty: none
    int code;           // a code, or NonbreakingHyphen
};

std::span<const Special> specials();

// The code of the grid's cell in row r, column c.
inline int codeAt(int row, int column)
{
    return FirstCode + Columns * row + column;
}

// The character a code stands for in the western code page (151 the long
// dash, 169 the copyright sign); for the nonbreaking hyphen U+2011.
QString character(int code);

// How the Special Symbols list shows a code: the optional hyphen as "¬", the
// nonbreaking space as "°", the nonbreaking hyphen as "-".
QString shownSymbol(int code);

// The HTML form: the four markup characters and the HTML 4 names of 160 to
// 255 as entities, 150, 151 and 153 as numeric references, the nonbreaking
// hyphen as "&#8209;", anything else the character itself.
QString htmlForm(int code);

// "Alt+0169": the keystroke that types a code on the keyboard of old.
QString keystroke(int code);

} // namespace charmap
