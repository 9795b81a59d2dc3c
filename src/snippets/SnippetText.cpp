#include "SnippetText.h"

namespace snippets {

namespace {

// What a control word adds to the text (the word as read: without its
// backslash, with the space or CR that ended it).
int controlWordLength(const QString &word)
{
    if (word.startsWith(QLatin1String("tab")))
        return 1;
    if (word.mid(1, 5) == QLatin1String("quote"))
        return 1;
    if (word.mid(1, 8) == QLatin1String("dblquote"))
        return 1;
    if (word.startsWith(QLatin1String("cell")))
        return word.size() > 4 && word.at(4) == QLatin1Char('x') ? 0 : 1;
    if (word.startsWith(QLatin1String("page")))
        return 1;
    if (word.startsWith(QLatin1String("bullet")))
        return 1;
    return 0;
}

} // namespace

int richTextLength(const QString &rtf)
{
    int depth = 0;
    int length = 0;
    const qsizetype size = rtf.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            ++depth;
            if (rtf.mid(i + 1, 5) == QLatin1String("\\pict"))
                ++length;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}')) {
            --depth;
            ++i;
            // A CR right after a group's end goes, with the character after it.
            if (i < size && rtf.at(i) == QLatin1Char('\r'))
                i += 2;
            continue;
        }
        if (depth != 1) {
            ++i;
            continue;
        }
        if (c != QLatin1Char('\\')) {
            ++length;
            ++i;
            continue;
        }
        // A backslash: an escaped character, a hexadecimal code, or a word.
        if (i + 1 >= size) {
            ++i;
            continue;
        }
        const QChar next = rtf.at(i + 1);
        if (next == QLatin1Char('\'')) {
            // One character, even for a malformed code.
            ++length;
            i += 4;
            continue;
        }
        if (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}')) {
            ++length;
            i += 2;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size) {
            const QChar w = rtf.at(end);
            if (w == QLatin1Char(' ') || w == QLatin1Char('\r')) {
                ++end;
                break;
            }
            if (w == QLatin1Char('{') || w == QLatin1Char('\\'))
                break;
            ++end;
        }
        length += controlWordLength(rtf.mid(i + 1, end - i - 1));
        i = end;
    }
    return length;
}

QString withoutCR(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char('\r'));
    return result;
}

TWrap wrapSelection(int selStart, int selLength, int startLength)
{
    return {selStart + startLength + selLength, selStart + startLength, selLength};
}

} // namespace snippets
