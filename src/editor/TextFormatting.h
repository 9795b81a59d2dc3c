#pragma once

#include "CharAttributes.h"
#include "ParaAttributes.h"

#include <QColor>
#include <QTextCursor>

class QTextDocument;

// The paragraph and character formatting of a document as the program speaks
// of it, read and changed through a cursor: what the editor's formatting
// commands do, without a window. Every change goes through the cursor, so
// the document's undo history records it.
class TTextFormatting
{
public:
    explicit TTextFormatting(QTextDocument *document);

    // The selection, or with none the whole word under the cursor.
    QTextCursor wordOrSelection(const QTextCursor &cursor) const;

    // The current text attributes: the selection's, or those of the word at the cursor.
    QTextCharFormat currentAttributes(const QTextCursor &cursor) const;
    void mergeCurrentAttributes(const QTextCursor &cursor, const QTextCharFormat &format);

    // The selection's attributes; with no selection, setting them changes
    // what is typed next at the cursor (which the caller then uses).
    TCharAttributes selAttributes(const QTextCursor &cursor) const;
    void setSelAttributes(QTextCursor &cursor, const TCharAttributes &attributes);
    // The document default: new text and empty documents.
    TCharAttributes defAttributes() const;
    void setDefAttributes(const TCharAttributes &attributes);
    TCharAttributes wordAttributes(const QTextCursor &cursor) const;
    void setWordAttributes(const QTextCursor &cursor, const TCharAttributes &attributes);

    // The paragraphs touched by the selection: read from the first, written to all.
    TParaAttributes paraAttributes(const QTextCursor &cursor) const;
    void setParaAttributes(const QTextCursor &cursor, const TParaAttributes &attributes);
    // Alignment, indents, spacing and line spacing alone, for every paragraph
    // the selection touches (tabs and numbering stay each paragraph's own);
    // with `join` the change joins the last undo step.
    void setParaLayout(const QTextCursor &cursor, const TParaAttributes &attributes, bool join = false);
    // The tab stops alone, the same for every paragraph the selection touches.
    void setParaTabs(const QTextCursor &cursor, const QList<TTabStop> &tabs);

    void setDefaultTabWidth(double points);
    double defaultTabWidth() const;

private:
    QTextDocument *m_document;
    QColor m_defaultColor; // invalid: the automatic colour
};
