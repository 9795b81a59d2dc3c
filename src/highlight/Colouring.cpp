#include "Colouring.h"

#include "LexicalParser.h"
#include "settings/ColorValue.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace colouring {

namespace {

struct Run {
    int start, end;
    quint32 color;
    quint8 style;
};

// Whether the text already looks so: then it is left alone, and the editor
// has nothing to lay out again (a retyped line keeps most of its colours).
bool alreadyLooks(const QTextDocument &document, int start, int end, const QTextCharFormat &wanted)
{
    QTextBlock block = document.findBlock(start);
    for (; block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            const QTextCharFormat has = f.charFormat();
            if (has.fontWeight() != wanted.fontWeight() || has.fontItalic() != wanted.fontItalic())
                return false;
            if (wanted.hasProperty(QTextFormat::ForegroundBrush) && has.foreground() != wanted.foreground())
                return false;
        }
    }
    return true;
}

} // namespace

QList<StyledRun> styledRuns(const QString &text, int offset, const TLexicalParser &parser)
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
    // One format per look, shared by its runs: a large source has hundreds
    // of thousands of runs and a handful of looks, and shared formats compare
    // equal at once.
    QHash<quint64, QTextCharFormat> looks;
    QList<StyledRun> styled;
    styled.reserve(runs.size());
    for (const Run &r : std::as_const(runs)) {
        const quint64 key = (quint64(r.color) << 8) | r.style;
        auto look = looks.constFind(key);
        if (look == looks.cend()) {
            QTextCharFormat f;
            f.setFontWeight(r.style & 1 ? QFont::Bold : QFont::Normal);
            f.setFontItalic(r.style & 2);
            // The default colour and "None" leave the text's own colour; an
            // RGB or system colour is set as compiled.
            if (r.color != TLexicalParser::DefaultColor && r.color != TLexicalParser::NoneColor)
                f.setForeground(colorFromTColor(TColor(r.color)));
            look = looks.insert(key, f);
        }
        styled.append({r.start, r.end, *look});
    }
    return styled;
}

void colourText(QTextDocument &document, const QString &text, int offset, const TLexicalParser &parser,
                bool joinPrevious)
{
    const QList<StyledRun> runs = styledRuns(text, offset, parser);
    if (runs.isEmpty())
        return;
    QTextCursor c(&document);
    bool open = false;
    const int last = document.characterCount() - 1;
    for (const StyledRun &r : runs) {
        if (r.start >= last)
            break;
        const int end = qMin(r.end, last);
        // A retyped line mostly looks right already; a whole document is
        // mostly plain, and checking would only cost time there.
        if (joinPrevious && alreadyLooks(document, r.start, end, r.format))
            continue;
        if (!open) {
            if (joinPrevious)
                c.joinPreviousEditBlock();
            else
                c.beginEditBlock();
            open = true;
        }
        c.setPosition(r.start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.mergeCharFormat(r.format);
    }
    if (open)
        c.endEditBlock();
}

void colourDocument(QTextDocument &document, const TLexicalParser &parser)
{
    QString text = document.toPlainText();
    colourText(document, text, 0, parser);
}

} // namespace colouring
