#pragma once

#include <QFont>
#include <QList>
#include <QString>

// Every character Unicode has, by block and by name (the names and blocks
// of ICU, which the program already carries through Qt), and which of them
// a font draws: the way to every character beyond the 224 of the codes 32
// to 255.
namespace unicodemap {

struct Block
{
    QString name; // "Latin 1 Supplement"
    char32_t first = 0, last = 0;
};

// All blocks in code order.
const QList<Block> &blocks();

// The blocks of which the font draws at least one character.
QList<Block> blocksIn(const QFont &font);

// The assigned, visible characters of a block that the font draws.
QList<char32_t> charactersIn(const Block &block, const QFont &font);

// "COPYRIGHT SIGN"; empty for a code without a name.
QString name(char32_t code);

// "U+00A9"
QString codeText(char32_t code);

// The characters whose names hold every word of `words` (any case), in
// code order, at most `limit` of them. A word of the form "U+XXXX" or a
// bare hexadecimal code finds that code too.
QList<char32_t> find(const QString &words, int limit = 512);

// The HTML form of a character: the named entities of the markup
// characters and of 160 to 255, a numeric reference above 127, else the
// character itself.
QString htmlForm(char32_t code);

} // namespace unicodemap
