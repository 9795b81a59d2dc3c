#pragma once

#include <QByteArray>
#include <QString>

// How a snippet's texts go into a document: the characters a rich text takes
// once streamed in, and where the texts and the selection end up when a
// snippet wraps the selection.
namespace snippets {

// The length of the plain text an RTF text yields, counted the way the
// editor counts positions: text of the outermost group only, a paragraph
// end as one character, the special characters of their control words.
int richTextLength(const QString &rtf);

// Plain snippets keep line breaks as CR LF; the editor counts a break as one.
QString withoutCR(const QString &text);

// A snippet with an end text wraps the selection (start s, length L): start
// goes at s, end at s + n + L, and the old selection is selected again.
struct TWrap
{
    int endAt;     // where the end text goes, after start was inserted
    int selStart;  // the old selection, now between the two texts
    int selLength;
};
TWrap wrapSelection(int selStart, int selLength, int startLength);

} // namespace snippets
