#include "Colouring.h"

#include "LexicalParser.h"
#include "settings/ColorValue.h"

#include <QTextCursor>
#include <QTextDocument>

namespace colouring {

namespace {

struct Run {
    int start, end;
    quint32 color;
    quint8 style;
};

} // namespace

void colourText(QTextDocument &document, const QString &text, int offset, const TLexicalParser &parser,
                bool joinPrevious)
{
    QList<Run> runs;
    int state = 0, context = 0;
    parser.Scan(text, state, context, offset, [&runs](int start, int end, quint32 color, quint8 style) {
        // Neighbours with the same look are written as one run.
        if (!runs.isEmpty() && runs.last().end == start && runs.last().color == color && runs.last().style == style)
            runs.last().end = end;
        else
            runs.append({start, end, color, style});
    }, nullptr);
    if (runs.isEmpty())
        return;
    QTextCursor c(&document);
    if (joinPrevious)
        c.joinPreviousEditBlock();
    else
        c.beginEditBlock();
    const int last = document.characterCount() - 1;
    for (const Run &r : std::as_const(runs)) {
        if (r.start >= last)
            break;
        c.setPosition(r.start);
        c.setPosition(qMin(r.end, last), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontWeight(r.style & 1 ? QFont::Bold : QFont::Normal);
        f.setFontItalic(r.style & 2);
        // The default colour and "None" leave the text's own colour; an RGB
        // or system colour is set as compiled.
        if (r.color != TLexicalParser::DefaultColor && r.color != TLexicalParser::NoneColor)
            f.setForeground(colorFromTColor(TColor(r.color)));
        c.mergeCharFormat(f);
    }
    c.endEditBlock();
}

void colourDocument(QTextDocument &document, const TLexicalParser &parser)
{
    QString text = document.toPlainText();
    colourText(document, text, 0, parser);
}

} // namespace colouring
