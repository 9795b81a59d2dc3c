#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>

class QTextDocument;
class TLexicalParser;

// Highlighter colours into a document: bold, italic and the text colour of
// each highlighted token, all in one edit block. Nothing else of the text's
// formatting changes, and the characters never do.
namespace colouring {

// The whole document, scanned from state 0 (a line break is one character).
void colourDocument(QTextDocument &document, const TLexicalParser &parser);
// One stretch of text starting at `offset` (a line, for typing). With
// joinPrevious the change joins the edit just made, so one undo takes both.
void colourText(QTextDocument &document, const QString &text, int offset, const TLexicalParser &parser,
                bool joinPrevious = false);

// The look the highlighter gives a text, as colourText writes it: tokens of
// one look joined, each with the character format merged over it.
struct StyledRun
{
    int start, end;
    QTextCharFormat format;
};
QList<StyledRun> styledRuns(const QString &text, int offset, const TLexicalParser &parser);

} // namespace colouring
