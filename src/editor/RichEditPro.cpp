/*
 * A rich text editor built on a graphics view whose scene holds one text item showing a
 * QTextDocument laid out by TBlockLayout. The text item turns keys and mouse events into editor
 * actions: it refuses edits into protected text, tags each undo step with a kind, copies and
 * pastes as RTF, and paints links, wavy marks and non-printing symbols over the exposed area only.
 * Paragraphs whose lines TBlockLayout keeps itself have an empty QTextLayout, so their caret
 * position, blinking, vertical moves and edits are answered from TBlockLayout's lines instead of
 * Qt's text control. The editor keeps a list of undo kinds parallel to the document's undo stack,
 * loads and saves through RtfReader, RtfWriter and plaintext, and maps zoom and the formatting
 * rectangle onto the item's position and text width.
 */
#include "RichEditPro.h"

#include "BlockLayout.h"
#include "BlockMarks.h"
#include "CellFormat.h"
#include "HiddenText.h"
#include "common/ByteIO.h"
#include "DocumentStreams.h"
#include "LinkDetector.h"
#include "PageLayout.h"
#include "ParagraphLines.h"
#include "PlainText.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "TextMoves.h"
#include "TextProperties.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QPainterPath>
#include <QStyleHints>

#include <cmath>

#include <QClipboard>
#include <QScrollBar>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsSceneMouseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace {

// QTextCursor places the caret again by the paragraph's own layout after a
// move or an edit; in a long paragraph that analyses all of its text. Inside
// an edit block it does not, so cursors that only look and move do so under
// this guard (never around edits: they would join its block).
class TQuietCursors
{
public:
    // QTextCursor needs a non-const document, hence the cast. The guard's edit block stays open
    // for the whole life of the object.
    explicit TQuietCursors(const QTextDocument *document)
        : m_guard(const_cast<QTextDocument *>(document))
    {
        m_guard.beginEditBlock();
    }
    ~TQuietCursors() { m_guard.endEditBlock(); }
    TQuietCursors(const TQuietCursors &) = delete;
    TQuietCursors &operator=(const TQuietCursors &) = delete;

private:
    QTextCursor m_guard;
};

// The lines of a block that meet an exposed area: first and last line
// number (first > last when none does).
std::pair<int, int> linesIn(const QTextBlock &b, const QRectF &blockRect, const QRectF &exposed)
{
    // Heights are taken relative to the block. Example: a block at y 100 and an exposed band from
    // 150 to 300 asks for the lines at 50 and 200.
    const TBlockLayout::Line first = TBlockLayout::lineAtY(b, exposed.top() - blockRect.top());
    const TBlockLayout::Line last = TBlockLayout::lineAtY(b, exposed.bottom() - blockRect.top());
    if (!first.isValid() || !last.isValid())
        return {0, -1};
    return {first.number, last.number};
}

// Calls paint(block, rectangle) for each block that meets the exposed area.
// Past it, or at blocks Qt has not laid out yet (they report an empty
// rectangle), there is nothing more to paint.
template<typename Paint>
void forBlocksInView(QTextDocument *doc, const QRectF &exposed, Paint paint)
{
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    // The walk starts at the block under the exposed top left rather than at the document start,
    // so blocks above the view are never visited; a miss (-1) falls back to the first block.
    const int firstPos = layout->hitTest(exposed.topLeft(), Qt::FuzzyHit);
    for (QTextBlock b = firstPos >= 0 ? doc->findBlock(firstPos) : doc->begin(); b.isValid(); b = b.next()) {
        const QRectF br = layout->blockBoundingRect(b);
        if (br.top() > exposed.bottom() || br.isNull())
            break;
        if (br.bottom() >= exposed.top())
            paint(b, br);
    }
}

} // namespace

// The text item: the document's view inside the scene. It refuses typing into
// protected text and records what kind of action each edit is.
class TEditorTextItem : public QGraphicsTextItem
{
public:
    explicit TEditorTextItem(TRichEditPro *editor)
        : m_editor(editor)
    {
        // Full editing interaction: selection, typing and the clipboard keys go through Qt's text
        // control, except where keyPressEvent takes them over.
        setTextInteractionFlags(Qt::TextEditorInteraction);
        // Paint only what is exposed; otherwise every repaint draws the whole
        // document, however long.
        setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    }

    // Qt's text control places the caret by the paragraph's own layout, which
    // a long paragraph leaves empty: where it shows and scrolls to the caret
    // the editor answers from the document layout's lines instead.
    void watchControl()
    {
        for (QObject *child : children())
            if (child->inherits("QWidgetTextControl")) {
                // Passing nullptr as the slot cuts every connection from the control's
                // visibilityRequest to this item, so only the editor's revealCaret answers it.
                QObject::disconnect(child, SIGNAL(visibilityRequest(QRectF)), this, nullptr);
                QObject::connect(child, SIGNAL(visibilityRequest(QRectF)), m_editor, SLOT(revealCaret()));
                QObject::connect(child, SIGNAL(updateRequest(QRectF)), m_editor, SLOT(refreshCaret()));
                // The filter sees the control's timer events, which is where its caret blink comes
                // from.
                child->installEventFilter(this);
            }
    }

    // The control's caret blinks by asking where the caret is in the
    // paragraph's own layout, which after each edit of a long paragraph
    // analyses all of it again: there the caret stays on instead.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only timer events matter, and only while the caret sits in a paragraph whose lines
        // TBlockLayout keeps.
        if (event->type() != QEvent::Timer || !TBlockLayout::keepsOwnLines(textCursor().block()))
            return false;
        const int id = static_cast<QTimerEvent *>(event)->timerId();
        const int blink = QGuiApplication::styleHints()->cursorFlashTime() / 2;
        // The blink timer is recognised by its interval, half the platform's flash time. Returning
        // true swallows it; every other timer of the control runs as usual.
        for (const QAbstractEventDispatcher::TimerInfo &timer :
             QAbstractEventDispatcher::instance()->registeredTimers(watched))
            if (timer.timerId == id)
                return timer.interval == blink;
        return false;
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (query == Qt::ImCursorRectangle && TBlockLayout::keepsOwnLines(textCursor().block()))
            return m_editor->caretRect(textCursor().position()).toRect();
        return QGraphicsTextItem::inputMethodQuery(query);
    }

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        // No dashed focus frame around the whole text.
        QStyleOptionGraphicsItem plain(*option);
        // Clearing these two state bits before Qt paints drops the frame Qt would otherwise draw
        // around the whole item.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QGraphicsTextItem::paint(painter, &plain, widget);
        // The steady caret of a long paragraph (see eventFilter).
        const QTextCursor caret = textCursor();
        if (hasFocus() && TBlockLayout::keepsOwnLines(caret.block())) {
            // The caret is drawn as a filled 1-unit-wide rectangle in the text colour, and only
            // where it meets the exposed area.
            const QRectF r = m_editor->caretRect(caret.position());
            if (r.intersects(option->exposedRect))
                painter->fillRect(r, (widget ? widget->palette() : QPalette()).color(QPalette::Text));
        }
        if (m_editor->autoUrlDetect())
            paintLinks(painter, option->exposedRect, widget);
        if (m_editor->showSpecialSymbols())
            paintSymbols(painter, option->exposedRect, widget);
        paintWavyMarks(painter, option->exposedRect);
    }

    // Marked ranges (misspelt words) get a red wave under the text of each
    // line they cover; only the lines in view are looked at.
    void paintWavyMarks(QPainter *painter, const QRectF &exposed)
    {
        // The painter is saved only when the first block with marks is met, so save and restore
        // stay paired even when no block has marks.
        bool saved = false;
        forBlocksInView(document(), exposed, [&](const QTextBlock &b, const QRectF &br) {
            const TBlockMarks *marks = TBlockMarks::of(b);
            if (!marks || marks->wavy.isEmpty())
                return;
            if (!saved) {
                painter->save();
                painter->setPen(QPen(QColor(220, 0, 0), 0.8));
                painter->setBrush(Qt::NoBrush);
                saved = true;
            }
            const auto [firstLine, lastLine] = linesIn(b, br, exposed);
            for (int li = firstLine; li <= lastLine; ++li) {
                const TBlockLayout::Line line = TBlockLayout::lineAt(b, li);
                for (const TBlockMarks::Range &r : marks->wavy) {
                    // The mark is clipped to the line. Example: a mark over 10..25 and a line over
                    // 20..40 give 20..25; a mark that misses the line gives a >= z and is skipped.
                    const int a = qMax(r.start, line.start());
                    const int z = qMin(r.start + r.length, line.start() + line.length());
                    if (a >= z)
                        continue;
                    // The wave sits below the baseline by half the descent, and never by less than
                    // 1.5 units.
                    const double y = br.top() + line.y() + line.line.ascent() + qMax(1.5, line.line.descent() * 0.5);
                    drawWave(painter, br.left() + line.cursorToX(a), br.left() + line.cursorToX(z), y);
                }
            }
        });
        if (saved)
            painter->restore();
    }

    static void drawWave(QPainter *painter, double x1, double x2, double y)
    {
        constexpr double step = 2.0, height = 1.5;
        QPainterPath wave(QPointF(x1, y));
        bool up = true;
        // The zigzag alternates up and down every 2 units, and the last point is clamped to x2.
        // Example: x1 0 and x2 5 give points at 2 (up), 4 (down) and 5 (up).
        for (double x = x1 + step; x < x2 + step; x += step, up = !up)
            wave.lineTo(QPointF(qMin(x, x2), up ? y - height : y + height));
        painter->drawPath(wave);
    }

    // Detected addresses are underlined in the link colour over the text.
    void paintLinks(QPainter *painter, const QRectF &exposed, QWidget *widget)
    {
        const QColor ink = (widget ? widget->palette() : QPalette()).color(QPalette::Link);
        painter->save();
        painter->setPen(QPen(ink, 1));
        forBlocksInView(document(), exposed, [&](const QTextBlock &b, const QRectF &br) {
            // Only the lines in view: a paragraph may hold a megabyte.
            const auto [firstLine, lastLine] = linesIn(b, br, exposed);
            if (firstLine > lastLine)
                return;
            // The span from the first visible line's start to the last visible line's end is what
            // linkdetect::find is given, so links are searched for in the visible lines and not
            // the whole paragraph.
            const int from = TBlockLayout::lineAt(b, firstLine).start();
            const TBlockLayout::Line end = TBlockLayout::lineAt(b, lastLine);
            const int to = end.start() + end.length();
            for (const linkdetect::Link &link : linkdetect::find(b.text(), from, to)) {
                for (int li = firstLine; li <= lastLine; ++li) {
                    const TBlockLayout::Line line = TBlockLayout::lineAt(b, li);
                    const int a = qMax(link.start, line.start());
                    const int z = qMin(link.start + link.length, line.start() + line.length());
                    if (a >= z)
                        continue;
                    // Links are underlined 1.5 units below the baseline, a fixed offset unlike the
                    // wavy marks.
                    const double y = br.top() + line.y() + line.line.ascent() + 1.5;
                    painter->drawLine(QPointF(br.left() + line.cursorToX(a), y), QPointF(br.left() + line.cursorToX(z), y));
                }
            }
        });
        painter->restore();
    }

    // Each non-printing character gets its symbol at its own place, at its
    // own size (the view's zoom scales both): tabs and line breaks as arrows
    // two points smaller, paragraph ends, spaces and no-break spaces in the
    // character's font, and a page break as a band across the whole width.
    void paintSymbols(QPainter *painter, const QRectF &exposed, QWidget *widget)
    {
        QTextDocument *doc = document();
        QAbstractTextDocumentLayout *layout = doc->documentLayout();
        const QTextCursor sel = textCursor();
        const QPalette pal = widget ? widget->palette() : QPalette();
        const QColor selected = pal.color(QPalette::HighlightedText);
        const QColor windowText = pal.color(QPalette::WindowText);
        painter->save();
        // Same block walk as forBlocksInView, written out here because the loop body needs the
        // palette and the selection.
        const int firstPos = layout->hitTest(exposed.topLeft(), Qt::FuzzyHit);
        for (QTextBlock b = firstPos >= 0 ? doc->findBlock(firstPos) : doc->begin(); b.isValid(); b = b.next()) {
            const QRectF br = layout->blockBoundingRect(b);
            if (br.top() > exposed.bottom() || br.isNull())
                break;
            if (br.bottom() < exposed.top())
                continue;
            const QString text = b.text();
            // The selection is half-open: its end position is not inside.
            auto inSelection = [&](int pos) { return pos >= sel.selectionStart() && pos < sel.selectionEnd(); };
            auto draw = [&](int offset, const QString &symbol, double x, const TBlockLayout::Line &line, int smaller) {
                QTextCursor at(doc);
                // QTextCursor::charFormat is the format of the character before the position, so
                // offset + 1 reads the character at offset. The clamp to length - 1 makes the
                // paragraph mark (offset = text size) read the last character's format.
                at.setPosition(b.position() + qMin(offset + 1, b.length() - 1));
                const QTextCharFormat cf = at.charFormat();
                QFont f = cf.font();
                // Only fonts above 4 points shrink; fonts sized in pixels report a point size of
                // -1 and keep their size.
                if (smaller && f.pointSizeF() > 4)
                    f.setPointSizeF(f.pointSizeF() - smaller);
                painter->setFont(f);
                QColor ink = cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color() : windowText;
                if (inSelection(b.position() + offset))
                    ink = selected;
                painter->setPen(ink);
                painter->drawText(QPointF(br.left() + x, br.top() + line.y() + line.line.ascent()), symbol);
            };
            // Only the lines in view: a paragraph may hold a megabyte.
            const auto [firstLine, lastLine] = linesIn(b, br, exposed);
            for (int li = firstLine; li <= lastLine; ++li) {
                const TBlockLayout::Line line = TBlockLayout::lineAt(b, li);
                // The second bound keeps the index inside the text when a line reaches past it
                // (the paragraph end).
                for (int i = line.start(); i < line.start() + line.length() && i < text.size(); ++i) {
                    const QChar c = text.at(i);
                    if (c != u'\t' && c != QChar::LineSeparator && c != u' ' && c != QChar::Nbsp)
                        continue;
                    const double x = line.cursorToX(i);
                    if (c == u'\t')
                        draw(i, QStringLiteral("\u2192"), x, line, 2);
                    else if (c == QChar::LineSeparator)
                        draw(i, QStringLiteral("\u21b5"), x, line, 2);
                    else if (c == u' ')
                        draw(i, QStringLiteral("\u00b7"), x, line, 0);
                    else
                        draw(i, QStringLiteral("\u00b0"), x, line, 0);
                }
                if (line.isLast(b))
                    draw(int(text.size()), QStringLiteral("\u00b6"), line.line.naturalTextWidth() + line.line.x(), line, 0);
            }
            // A page break before the paragraph is shown only with the symbols on, as the band.
            if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                paintPageBreak(painter, br, b, pal);
        }
        painter->restore();
    }

public:
    // The font and height of the "Page Break" band, in document units.
    static QFont pageBreakFont()
    {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(8);
        return f;
    }

protected:
    void paintPageBreak(QPainter *painter, const QRectF &block, const QTextBlock &b, const QPalette &pal)
    {
        const QFont f = pageBreakFont();
        painter->setFont(f);
        const QString label = QStringLiteral("Page Break");
        // The metrics use the painter's device, so the band's height matches what is drawn there.
        const QFontMetricsF fm(f, painter->device());
        const double width = boundingRect().width();
        const double h = fm.height();
        // Our layout leaves the band room above the paragraph; Qt's does not,
        // and the band is drawn just above it.
        auto *blockLayout = qobject_cast<TBlockLayout *>(document()->documentLayout());
        // Without reserved space the band sits h above the paragraph, but never above the top of
        // the document.
        const double y = blockLayout && blockLayout->pageBreakSpace() > 0 ? block.top() : qMax(0.0, block.top() - h);
        const double tw = fm.horizontalAdvance(label);
        // The label is centred on the item's width; the rule is drawn on both sides of it, 4 units
        // clear of the text.
        const double tx = (width - tw) / 2;
        const QTextCursor sel = textCursor();
        // The band counts as selected when the paragraph's first position lies in the selection.
        const bool selected = b.position() >= sel.selectionStart() && b.position() < sel.selectionEnd();
        if (selected)
            painter->fillRect(QRectF(0, y, width, h), pal.color(QPalette::Highlight));
        painter->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText));
        painter->drawLine(QPointF(0, y + h / 2), QPointF(tx - 4, y + h / 2));
        painter->drawLine(QPointF(tx + tw + 4, y + h / 2), QPointF(width, y + h / 2));
        painter->drawText(QPointF(tx, y + fm.ascent()), label);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Undo and redo go through the editor so the action kinds move with them.
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
            if (event->matches(QKeySequence::Undo))
                m_editor->undo();
            else
                m_editor->redo();
            m_editor->noteSelection();
            event->accept();
            return;
        }
        const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Insert toggles overwrite only without Shift, Control or Alt.
        if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            m_editor->setOverwriteMode(!m_editor->m_overwrite);
            event->accept();
            return;
        }
        // Overwriting: a typed character replaces the one after the caret,
        // never the paragraph mark.
        const QTextCursor before = textCursor();
        // For a printable character typed with no selection and not at a paragraph end, the next
        // character is selected, so the typed text replaces it.
        if (m_editor->m_overwrite && !event->text().isEmpty() && event->text().at(0).isPrint()
            && !(event->modifiers() & Qt::ControlModifier) && !before.hasSelection() && !before.atBlockEnd()) {
            QTextCursor over = before;
            over.setPosition(textmoves::move(*document(), before.position(), QTextCursor::NextCharacter),
                             QTextCursor::KeepAnchor);
            setTextCursor(over);
        }
        // Typed into an empty cell, text takes the caret's format, not the cell's.
        if (!event->text().isEmpty()) {
            QTextCursor typing = textCursor();
            // The cursor is put back only when keepOutOfTyping changed it.
            if (cellformat::keepOutOfTyping(typing))
                setTextCursor(typing);
        }
        const bool edits = !event->text().isEmpty() || event->key() == Qt::Key_Backspace
                           || event->key() == Qt::Key_Delete || event->key() == Qt::Key_Return
                           || event->key() == Qt::Key_Enter || event->matches(QKeySequence::Cut)
                           || event->matches(QKeySequence::Paste);
        // Control with no text (arrows, Home and the like) is navigation even when the key would
        // otherwise count as an edit; cut and paste stay edits.
        const bool navigation = event->modifiers() & Qt::ControlModifier && event->text().isEmpty()
                                && !event->matches(QKeySequence::Cut) && !event->matches(QKeySequence::Paste);
        if (edits && !navigation && m_editor->touchesProtected()) {
            // With no handler, or a handler that refuses, the cursor goes back to before (dropping
            // any overwrite selection) and the key is swallowed.
            if (!m_editor->onProtectChange || !m_editor->onProtectChange()) {
                setTextCursor(before);
                event->accept();
                return;
            }
        }
        // The kind must be set before the edit: undoCommandAdded records m_nextKind when the edit
        // pushes its command.
        if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
            m_editor->setNextActionKind(TUndoKind::Delete);
        else if (event->matches(QKeySequence::Cut))
            m_editor->setNextActionKind(TUndoKind::Cut);
        else if (event->matches(QKeySequence::Paste))
            m_editor->setNextActionKind(TUndoKind::Paste);
        if (event->matches(QKeySequence::Paste) && (textInteractionFlags() & Qt::TextEditable)) {
            // Our own paste: rich text as RTF, and all of it one edit.
            m_editor->paste();
            event->accept();
        } else if (event->matches(QKeySequence::Copy)
                   || (event->matches(QKeySequence::Cut) && (textInteractionFlags() & Qt::TextEditable))) {
            // Our own copy, as the Edit menu's: the clipboard gets the RTF
            // other documents and programs paste formatted, not Qt's HTML.
            m_editor->copy();
            // The cut copies before it deletes, so the clipboard holds the selected text.
            if (event->matches(QKeySequence::Cut)) {
                QTextCursor c = textCursor();
                c.removeSelectedText();
                setTextCursor(c);
            }
            event->accept();
        } else if (!longParagraphKey(event)) {
            QGraphicsTextItem::keyPressEvent(event);
        }
        // Whatever happened, the next action defaults back to typing.
        m_editor->setNextActionKind(TUndoKind::Typing);
        m_editor->noteSelection();
    }

    // The edits a key makes, as runs that join one undo step.
    enum class EditRun { None, Typing, Backspace, Delete, Other };
    static EditRun runOf(const QKeyEvent *event)
    {
        const bool control = event->modifiers() & Qt::ControlModifier;
        // The line-separator test comes after the paragraph-separator test, so only the sequence
        // for a line break inside a paragraph counts as typing.
        if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::DeleteEndOfWord)
            || event->matches(QKeySequence::DeleteStartOfWord))
            return EditRun::Other;
        if (event->matches(QKeySequence::InsertLineSeparator))
            return EditRun::Typing;
        if (event->key() == Qt::Key_Backspace && !control)
            return EditRun::Backspace;
        if (event->matches(QKeySequence::Delete))
            return EditRun::Delete;
        const QString text = event->text();
        // Tab counts as typing; other control characters and Control chords do not.
        if (!control && !text.isEmpty() && (text.at(0).isPrint() || text == QLatin1String("\t")))
            return EditRun::Typing;
        return EditRun::None;
    }

    // Edits in a long paragraph, made on a copy of the caret inside an edit
    // block: QTextCursor then skips placing the caret by the paragraph's own
    // layout (an analysis of the whole paragraph), and Qt's caret follows the
    // text by itself. Runs of typing, of Backspace and of Delete join one
    // undo step, as Qt's own typing does.
    bool editLongParagraph(QKeyEvent *event)
    {
        const EditRun run = runOf(event);
        if (run == EditRun::None)
            return false;
        QTextDocument *doc = document();
        QTextCursor c = textCursor();
        // The edit joins the previous step only when it has the same kind (never Other), there is
        // no selection, the caret is where the last edit left it and no change came in between.
        // Example: typing "a" at 10 saves 11, and "b" typed at 11 joins.
        const bool join = run != EditRun::Other && run == m_lastRun && !c.hasSelection()
                          && c.position() == m_lastPosition && m_editor->m_edits == m_lastEdits;
        // While set, undoCommandAdded records no new kind, so a joined edit and its predecessor
        // undo as one action.
        m_editor->m_joinedEdit = join;
        if (join)
            c.joinPreviousEditBlock();
        else
            c.beginEditBlock();
        switch (run) {
        case EditRun::Typing:
            c.insertText(event->matches(QKeySequence::InsertLineSeparator) ? QString(QChar::LineSeparator)
                                                                              : event->text());
            break;
        case EditRun::Backspace:
            if (c.hasSelection())
                c.removeSelectedText();
            else
                c.deletePreviousChar();
            break;
        case EditRun::Delete:
            if (!c.hasSelection())
                c.setPosition(textmoves::move(*doc, c.position(), QTextCursor::NextCharacter), QTextCursor::KeepAnchor);
            c.removeSelectedText();
            break;
        default:
            if (event->matches(QKeySequence::InsertParagraphSeparator)) {
                c.insertBlock();
            } else {
                // Word deletions without a selection reach to the next word's start or the
                // previous word's start.
                if (!c.hasSelection())
                    c.setPosition(textmoves::move(*doc, c.position(), event->matches(QKeySequence::DeleteEndOfWord)
                                                                         ? QTextCursor::NextWord
                                                                         : QTextCursor::PreviousWord),
                                  QTextCursor::KeepAnchor);
                c.removeSelectedText();
            }
            break;
        }
        c.endEditBlock();
        m_editor->m_joinedEdit = false;
        m_lastRun = run;
        m_lastPosition = c.position();
        // m_edits already counts this edit, so the next key joins only if nothing else changed the
        // document in between.
        m_lastEdits = m_editor->m_edits;
        // Both are called directly, since the control's own caret updates use the paragraph's
        // empty layout.
        m_editor->revealCaret();
        m_editor->refreshCaret();
        event->accept();
        return true;
    }

    // Keys Qt's text control answers from the paragraph's own layout: a long
    // paragraph keeps its lines elsewhere (that layout stays empty), and its
    // character analysis would cost the whole paragraph after every change.
    // They are answered here from the document layout's lines and the text
    // around the caret.
    bool longParagraphKey(QKeyEvent *event)
    {
        using K = QKeySequence;
        QTextCursor c = textCursor();
        const QTextBlock block = c.block();
        const bool inLong = TBlockLayout::keepsOwnLines(block);
        const bool vertical = event->matches(K::MoveToNextLine) || event->matches(K::SelectNextLine)
                              || event->matches(K::MoveToPreviousLine) || event->matches(K::SelectPreviousLine)
                              || event->matches(K::MoveToNextPage) || event->matches(K::SelectNextPage)
                              || event->matches(K::MoveToPreviousPage) || event->matches(K::SelectPreviousPage);
        // Any other key forgets the goal column, so a run of up and down moves keeps the x where
        // it began.
        if (!vertical)
            m_goalX = -1;
        const QTextCursor::MoveMode mode =
            event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
        auto moveTo = [&](int position) {
            c.setPosition(position, mode);
            m_editor->setTextCursor(c);
            event->accept();
            return true;
        };
        const QTextDocument &doc = *document();
        if (vertical) {
            const bool down = event->matches(K::MoveToNextLine) || event->matches(K::SelectNextLine)
                              || event->matches(K::MoveToNextPage) || event->matches(K::SelectNextPage);
            const bool page = event->matches(K::MoveToNextPage) || event->matches(K::SelectNextPage)
                              || event->matches(K::MoveToPreviousPage) || event->matches(K::SelectPreviousPage);
            const QTextBlock neighbour = down ? block.next() : block.previous();
            // Vertical moves are handled here when the caret's paragraph or the one the move
            // enters keeps its own lines.
            if (!inLong && !(neighbour.isValid() && TBlockLayout::keepsOwnLines(neighbour)))
                return false;
            const QRectF caret = m_editor->caretRect(c.position());
            if (m_goalX < 0)
                m_goalX = caret.left();
            QAbstractTextDocumentLayout *layout = doc.documentLayout();
            const QRectF br = layout->blockBoundingRect(block);
            const TBlockLayout::Line line = TBlockLayout::lineForPosition(block, c.position() - block.position());
            int target = -1;
            if (page) {
                // The step is the viewport's height in document units. Example: 600 pixels at zoom
                // 2 give 300 units above or below the caret's centre.
                const double step = m_editor->viewport()->height() / m_editor->zoomFactor();
                QScrollBar *bar = m_editor->verticalScrollBar();
                bar->setValue(bar->value() + (down ? 1 : -1) * bar->pageStep());
                target = layout->hitTest(QPointF(m_goalX, caret.center().y() + (down ? step : -step)), Qt::FuzzyHit);
            } else if (line.isValid() && (down ? !line.isLast(block) : line.number > 0)) {
                const TBlockLayout::Line next = TBlockLayout::lineAt(block, line.number + (down ? 1 : -1));
                // Within the paragraph, the next line turns the goal x (made relative to the
                // block) into a cursor position, and the line's text offset places it in the
                // document.
                target = block.position() + next.textOffset + next.line.xToCursor(m_goalX - br.left());
            } else if (neighbour.isValid()) {
                const QRectF nr = layout->blockBoundingRect(neighbour);
                // Entering the neighbouring paragraph hits half a unit inside its top (going down)
                // or its bottom (going up).
                target = layout->hitTest(QPointF(m_goalX, down ? nr.top() + 0.5 : nr.bottom() - 0.5), Qt::FuzzyHit);
            } else {
                target = c.position(); // first or last line: nowhere to go
            }
            // The goal x is saved around the move and put back, so the next vertical key aims at
            // the same column.
            const double goal = m_goalX;
            moveTo(qMax(0, target));
            m_goalX = goal;
            return true;
        }
        if (!inLong)
            return false;
        if (editLongParagraph(event))
            return true;
        const bool hasSelection = c.hasSelection();
        if (event->matches(K::MoveToNextChar) || event->matches(K::MoveToPreviousChar)) {
            const bool next = event->matches(K::MoveToNextChar);
            // With a selection, left and right collapse it to its start or end instead of moving.
            if (hasSelection)
                return moveTo(next ? c.selectionEnd() : c.selectionStart());
            return moveTo(textmoves::move(doc, c.position(), next ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter));
        }
        if (event->matches(K::SelectNextChar) || event->matches(K::SelectPreviousChar))
            return moveTo(textmoves::move(doc, c.position(), event->matches(K::SelectNextChar) ? QTextCursor::NextCharacter
                                                                                             : QTextCursor::PreviousCharacter));
        if (event->matches(K::MoveToNextWord) || event->matches(K::SelectNextWord))
            return moveTo(textmoves::move(doc, c.position(), QTextCursor::NextWord));
        if (event->matches(K::MoveToPreviousWord) || event->matches(K::SelectPreviousWord))
            return moveTo(textmoves::move(doc, c.position(), QTextCursor::PreviousWord));
        if (event->matches(K::MoveToStartOfLine) || event->matches(K::SelectStartOfLine)
            || event->matches(K::MoveToEndOfLine) || event->matches(K::SelectEndOfLine)) {
            const TBlockLayout::Line line = TBlockLayout::lineForPosition(block, c.position() - block.position());
            if (!line.isValid())
                return false;
            if (event->matches(K::MoveToStartOfLine) || event->matches(K::SelectStartOfLine))
                return moveTo(block.position() + line.start());
            // The end of the line is its start plus its length, before the trim below.
            int end = line.start() + line.length();
            // A wrapped line ends before the space it broke at.
            if (!line.isLast(block) && end > line.start()
                && doc.characterAt(block.position() + end - 1).isSpace())
                --end;
            // The clamp keeps the caret before the paragraph mark.
            return moveTo(block.position() + qMin(end, block.length() - 1));
        }
        return false;
    }

    int positionAt(const QPointF &itemPos) const
    {
        // ExactHit gives -1 when the point is not on text, so clicks beside the text find no link.
        return document()->documentLayout()->hitTest(itemPos, Qt::ExactHit);
    }

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        m_goalX = -1;
        const int pos = positionAt(event->pos());
        // The link under the press is kept until release, where a click counts only over the same
        // link.
        m_editor->m_pressedLink = pos >= 0 ? m_editor->linkAt(pos) : QString();
        // A right click beside the selection first puts the caret where it
        // was made, so that the pop-up menu is about the word clicked.
        if (event->button() == Qt::RightButton) {
            const int clicked = document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit);
            const QTextCursor c = textCursor();
            // A click inside the selection, its end included, keeps the selection; anywhere else
            // collapses the caret to the clicked position first.
            if (clicked >= 0 && (!c.hasSelection() || clicked < c.selectionStart() || clicked > c.selectionEnd()))
                m_editor->setSelection(clicked, 0);
        }
        QGraphicsTextItem::mousePressEvent(event);
        m_editor->noteSelection();
    }

    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override
    {
        const int pos = positionAt(event->pos());
        const QString link = pos >= 0 ? m_editor->linkAt(pos) : QString();
        if (!link.isEmpty()) {
            m_editor->m_pressedLink.clear();
            Q_EMIT m_editor->linkDoubleClicked(link, event->modifiers());
        }
        QGraphicsTextItem::mouseDoubleClickEvent(event);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        QGraphicsTextItem::mouseMoveEvent(event);
        if ((event->buttons() & Qt::LeftButton) && m_editor->wordSelection())
            extendToWords();
        m_editor->noteSelection();
    }

    // A selection that reaches past the word it started in takes whole
    // words at both ends.
    void extendToWords()
    {
        QTextCursor c = textCursor();
        if (!c.hasSelection())
            return;
        const QTextDocument &doc = *document();
        const auto [wordStart, wordEnd] = textmoves::select(doc, c.anchor(), QTextCursor::WordUnderCursor);
        // While the caret is still in the word the drag started in, the selection stays by
        // character.
        if (c.position() >= wordStart && c.position() <= wordEnd)
            return; // still inside the first word
        const bool forward = c.position() > c.anchor();
        // Dragging forward snaps the anchor to its word's start and the caret to its word's end;
        // dragging backward does the opposite.
        const int a = textmoves::move(doc, c.anchor(), forward ? QTextCursor::StartOfWord : QTextCursor::EndOfWord);
        const int p = textmoves::move(doc, c.position(), forward ? QTextCursor::EndOfWord : QTextCursor::StartOfWord);
        QTextCursor words(document());
        words.setPosition(a);
        words.setPosition(p, QTextCursor::KeepAnchor);
        setTextCursor(words);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        const int pos = positionAt(event->pos());
        const QString link = pos >= 0 ? m_editor->linkAt(pos) : QString();
        const QString pressed = m_editor->m_pressedLink;
        m_editor->m_pressedLink.clear();
        QGraphicsTextItem::mouseReleaseEvent(event);
        m_editor->noteSelection();
        // A click on a link: released over the same link it was pressed on.
        if (!link.isEmpty() && link == pressed)
            Q_EMIT m_editor->linkClicked(link, event->button(), event->modifiers());
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        QGraphicsTextItem::inputMethodEvent(event);
        m_editor->noteSelection();
    }

    void dropEvent(QGraphicsSceneDragDropEvent *event) override
    {
        // The drop's undo step is tagged as drag and drop, then the kind goes back to typing.
        m_editor->setNextActionKind(TUndoKind::DragDrop);
        QGraphicsTextItem::dropEvent(event);
        m_editor->setNextActionKind(TUndoKind::Typing);
    }

private:
    TRichEditPro *m_editor;
    // -1 means no goal: the next vertical move takes the caret's current x.
    double m_goalX = -1; // where vertical moves aim, while they follow each other
    // The last edit of a long paragraph, to join the next one of its kind.
    EditRun m_lastRun = EditRun::None;
    int m_lastPosition = -1;
    quint64 m_lastEdits = 0;
};

TRichEditPro::TRichEditPro(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
    , m_item(new TEditorTextItem(this))
{
    setScene(m_scene);
    m_scene->addItem(m_item);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(palette().color(QPalette::Base));
    // The item is the document's parent, so the document lives as long as the item.
    auto *doc = new QTextDocument(m_item);
    doc->setUndoRedoEnabled(true);
    m_item->setDocument(doc);
    m_formatting = TTextFormatting(doc);
    m_item->watchControl();
    m_item->setFocus();
    connect(doc, &QTextDocument::undoCommandAdded, this, [this] {
        // An edit joined to the previous action is no action of its own.
        if (m_joinedEdit)
            return;
        // Each command the document pushes gets the kind set for it, and a new action drops the
        // redo list.
        m_undoKinds << m_nextKind;
        // The history offers the last 100 actions; older ones cannot be undone.
        while (m_undoKinds.size() > kUndoLimit)
            m_undoKinds.removeFirst();
        m_redoKinds.clear();
    });
    // The size signal belongs to the current layout, so it is connected again whenever the
    // document gets a new layout, and once here for the one chooseLayout leaves.
    auto watchLayout = [this, doc] {
        connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { updateSceneRect(); });
    };
    connect(doc, &QTextDocument::documentLayoutChanged, this, watchLayout);
    chooseLayout();
    watchLayout();
    connect(doc, &QTextDocument::contentsChange, this, [this, doc](int from, int, int added) {
        // The count grows on every content change; the join test for long-paragraph edits compares
        // it.
        ++m_edits;
        // Our layout masks hidden text as it lays blocks out; Qt's lays out
        // what the blocks' layouts were given before it.
        if (qobject_cast<TBlockLayout *>(doc->documentLayout()))
            return;
        // Under Qt's layout the masks are reapplied to each block from the change's start through
        // the block holding its end.
        const QTextBlock end = doc->findBlock(from + added).next();
        for (QTextBlock b = doc->findBlock(from); b.isValid() && b != end; b = b.next())
            hiddentext::applyMasks(b, m_symbols);
    });
    connect(doc, &QTextDocument::contentsChanged, this, [this] {
        // During undo and redo the kinds are not yet moved: listeners asking
        // for them would read the old ones, so the news waits until they are.
        if (m_inUndoRedo)
            m_changedDuringUndoRedo = true;
        else if (m_notify)
            Q_EMIT changed();
    });

    // The first width and position follow the viewport before anything is shown.
    updateLayoutWidth();
}

TRichEditPro::~TRichEditPro() = default;

QTextDocument *TRichEditPro::document() const
{
    return m_item->document();
}

QTextCursor TRichEditPro::textCursor() const
{
    return m_item->textCursor();
}

void TRichEditPro::setTextCursor(const QTextCursor &cursor)
{
    m_item->setTextCursor(cursor);
    // The caret's line, not its whole paragraph (which may be taller than the window).
    ensureVisible(m_item->mapRectToScene(caretRect(cursor.position()).adjusted(-5, 0, 5, 0)), 0, 0);
    noteSelection();
}

void TRichEditPro::revealCaret()
{
    // Nothing scrolls while the item lacks focus.
    if (m_item->hasFocus())
        m_item->ensureVisible(caretRect(textCursor().position()).adjusted(-5, 0, 5, 0), 0, 0);
}

void TRichEditPro::refreshCaret()
{
    // Qt repaints the caret where the paragraph's own layout puts it; in a
    // long paragraph that is its top, so the caret's real place (and the
    // one it left) is repainted here.
    const QTextCursor c = textCursor();
    // Outside a long paragraph, with no earlier caret of ours drawn, Qt's own caret painting is
    // enough.
    if (!TBlockLayout::keepsOwnLines(c.block()) && m_caretShown.isNull())
        return;
    if (!m_caretShown.isNull())
        m_item->update(m_caretShown);
    // A caret beyond the lines made so far is not on screen yet (lines are
    // made as far as they are shown); placing it would make them all.
    const TParagraphLines *lines = TBlockLayout::keepsOwnLines(c.block()) ? TBlockLayout::paragraphLines(c.block()) : nullptr;
    m_caretShown = lines && lines->reaches(c.position() - c.block().position())
                       ? caretRect(c.position()).adjusted(-4, -1, 4, 1)
                       : QRectF();
    if (!m_caretShown.isNull())
        m_item->update(m_caretShown);
}

void TRichEditPro::noteSelection()
{
    const QTextCursor c = m_item->textCursor();
    // Selection signals go out only when the anchor or the position really moved.
    if (c.anchor() == m_lastAnchor && c.position() == m_lastPosition)
        return;
    m_lastAnchor = c.anchor();
    m_lastPosition = c.position();
    if (m_notify)
        Q_EMIT selectionChanged();
}

// ---- content

void TRichEditPro::clear()
{
    document()->clear();
    chooseLayout();
    // A cleared document starts with no undo history and unmodified.
    emptyUndoBuffer();
    document()->setModified(false);
}

QString TRichEditPro::text() const
{
    return plaintext::documentText(*document());
}

void TRichEditPro::setText(const QString &text)
{
    // Text that starts with "{\rtf" is read as RTF through its Latin-1 bytes; anything else is
    // plain text.
    if (text.startsWith(QLatin1String("{\\rtf")))
        RtfReader().read(text.toLatin1(), *document());
    else
        plaintext::importText(*document(), text);
    chooseLayout();
    emptyUndoBuffer();
}

// ---- streams

bool TRichEditPro::loadFromData(const QByteArray &data, StreamFormat format, int mode, QString *error)
{
    // SFF_UNICODE forces UTF-16; otherwise the editor's encoding setting decides.
    const int encoding = mode & SFF_UNICODE ? plaintext::Unicode : m_textEncoding;
    // With SF_RTF an empty stream counts as RTF too; otherwise the bytes themselves must look like
    // RTF.
    const bool rtf = format == SF_RTF ? RtfReader::looksLikeRtf(data) || data.isEmpty() : RtfReader::looksLikeRtf(data);
    m_loadEndedEarly = false;
    if (mode & SFF_SELECTION) {
        QTextCursor c = textCursor();
        if (rtf) {
            RtfReader reader;
            reader.setProgress([this](qint64 done, qint64 total) { Q_EMIT loadProgress(done, total); });
            if (!reader.insert(data, c)) {
                if (error)
                    *error = QStringLiteral("Failed to Load Stream");
                return false;
            }
        } else {
            // Plain text inserted into the selection has its CR LF pairs made single line feeds.
            c.insertText(plaintext::decode(data, encoding).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        }
        chooseLayout();
        setTextCursor(c);
        return true;
    }
    QTextDocument *doc = document();
    // No layout work while the document is read in: it is laid out once after.
    auto *blockLayout = qobject_cast<TBlockLayout *>(doc->documentLayout());
    // suspend and resume bracket the read, whether it succeeds or not.
    if (blockLayout)
        blockLayout->suspend();
    bool ok = true;
    if (rtf) {
        RtfReader reader;
        reader.setProgress([this](qint64 done, qint64 total) { Q_EMIT loadProgress(done, total); });
        ok = reader.read(data, *doc);
        // endedEarly is read only after a successful read.
        m_loadEndedEarly = ok && reader.endedEarly();
    } else {
        plaintext::importText(*doc, plaintext::decode(data, encoding));
        Q_EMIT loadProgress(data.size(), data.size());
    }
    if (blockLayout)
        blockLayout->resume();
    // The layout is chosen even after a failed read, since the document may already hold part of
    // the data.
    chooseLayout();
    if (!ok) {
        if (error)
            *error = QStringLiteral("Failed to Load Stream");
        return false;
    }
    emptyUndoBuffer();
    // After reading, the selection is at the start of the text.
    QTextCursor start(doc);
    setTextCursor(start);
    return true;
}

QByteArray TRichEditPro::saveToData(StreamFormat format, int mode) const
{
    const int encoding = mode & SFF_UNICODE ? plaintext::Unicode : m_textEncoding;
    const QTextCursor c = textCursor();
    if (mode & SFF_SELECTION) {
        // A selection is saved as RTF over its range, or as its text in the encoding.
        if (format == SF_RTF)
            return RtfWriter().write(*document(), c.selectionStart(), c.selectionEnd());
        return plaintext::encode(selText(), encoding);
    }
    return docstream::save(*document(), format == SF_RTF ? docstream::Format::Rtf : docstream::Format::Text,
                           encoding);
}

bool TRichEditPro::loadFromFile(const QString &path, StreamFormat format, int mode, QString *error)
{
    QByteArray data;
    if (!byteio::readFile(path, data)) {
        if (error)
            *error = QStringLiteral("Failed to Load Stream");
        return false;
    }
    return loadFromData(data, format, mode, error);
}

bool TRichEditPro::saveToFile(const QString &path, StreamFormat format, int mode, QString *error) const
{
    // The whole data is built before the write, and a failed write reports the stream error.
    if (!byteio::writeFileAtomically(path, saveToData(format, mode))) {
        if (error)
            *error = QStringLiteral("Failed to Save Stream");
        return false;
    }
    return true;
}

QRectF TRichEditPro::caretRect(int position) const
{
    // Out-of-range positions are clamped to the text, so the end of the document is a valid caret
    // place.
    position = qBound(0, position, textLength());
    // Blocks, never cursors: this is also asked while the layout tells of a change.
    const QTextBlock b = document()->findBlock(position);
    const QRectF br = document()->documentLayout()->blockBoundingRect(b);
    const TBlockLayout::Line line = TBlockLayout::lineForPosition(b, position - b.position());
    if (!line.isValid())
        return QRectF(br.topLeft(), QSizeF(1, qMin(br.height(), 20.0)));
    return QRectF(br.left() + line.cursorToX(position - b.position()), br.top() + line.y(), 1, line.line.height());
}

QPoint TRichEditPro::posFromChar(int position) const
{
    const QPointF p = caretRect(position).topLeft();
    // Item to scene to viewport, then shifted by the viewport's offset inside the widget.
    return mapFromScene(m_item->mapToScene(p)) + viewport()->pos();
}

int TRichEditPro::charFromPos(const QPoint &point) const
{
    const QPointF inItem = m_item->mapFromScene(mapToScene(point - viewport()->pos()));
    // A miss (-1) becomes position 0.
    return qMax(0, document()->documentLayout()->hitTest(inItem, Qt::FuzzyHit));
}

void TRichEditPro::insertRtf(const QByteArray &rtf)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    if (!RtfReader().insert(rtf, c))
        c.insertText(QString::fromLatin1(rtf));
    chooseLayout();
    // The caret returns to where the insertion began.
    c.setPosition(start);
    setTextCursor(c);
}

// ---- lines and words

namespace {

// Display lines in document order: (block, line number within it).
struct LineRef
{
    QTextBlock block;
    int line = -1;
};

} // namespace

static LineRef lineAt(const QTextDocument *doc, int n)
{
    if (n < 0)
        return {};
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const int count = qMax(1, TBlockLayout::lineCount(b));
        if (n < count)
            return {b, n};
        n -= count;
    }
    return {};
}

int TRichEditPro::lineCount() const
{
    int n = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        n += qMax(1, TBlockLayout::lineCount(b));
    return n;
}

int TRichEditPro::lineFromChar(int position) const
{
    int n = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (position < b.position() + b.length()) {
            const TBlockLayout::Line line = TBlockLayout::lineForPosition(b, qMax(0, position - b.position()));
            return n + (line.isValid() ? line.number : 0);
        }
        n += qMax(1, TBlockLayout::lineCount(b));
    }
    // A position past the last block falls on the document's last line.
    return qMax(0, n - 1);
}

int TRichEditPro::lineIndex(int line) const
{
    const LineRef r = lineAt(document(), line);
    if (!r.block.isValid())
        return -1;
    const TBlockLayout::Line l = TBlockLayout::lineAt(r.block, r.line);
    return r.block.position() + (l.isValid() ? l.start() : 0);
}

int TRichEditPro::lineLength(int line) const
{
    const LineRef r = lineAt(document(), line);
    if (!r.block.isValid())
        return 0;
    const TBlockLayout::Line l = TBlockLayout::lineAt(r.block, r.line);
    // Without a made line the length is the whole paragraph's text, its mark excluded.
    return l.isValid() ? l.length() : r.block.length() - 1;
}

QString TRichEditPro::lineText(int line) const
{
    const int start = lineIndex(line);
    return start < 0 ? QString() : textRange(start, start + lineLength(line));
}

QStringList TRichEditPro::displayLines() const
{
    QStringList lines;
    auto add = [&lines](QString text) {
        text.remove(QChar::ObjectReplacementCharacter);
        text.remove(QChar::LineSeparator);
        lines += text;
    };
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        const int count = TBlockLayout::lineCount(b);
        int covered = 0;
        for (int i = 0; i < count; ++i) {
            const TBlockLayout::Line l = TBlockLayout::lineAt(b, i);
            // Lines are taken only while each starts where the previous one ended; the text after
            // them is split at line separators. Example: made lines covering 0..80 of 200
            // characters leave 80..200 to be split.
            if (!l.isValid() || l.start() != covered)
                break;
            add(text.mid(l.start(), l.length()));
            covered = l.start() + l.length();
        }
        if (covered < text.size() || count == 0)
            for (QStringView rest : QStringView(text).mid(covered).split(QChar::LineSeparator))
                add(rest.toString());
    }
    return lines;
}

int TRichEditPro::firstVisibleLine() const
{
    const QPointF top = m_item->mapFromScene(mapToScene(QPoint(0, 0)));
    // The character under the viewport's top left decides the line.
    return lineFromChar(qMax(0, document()->documentLayout()->hitTest(top, Qt::FuzzyHit)));
}

int TRichEditPro::textLength() const
{
    // characterCount includes the closing paragraph separator, hence the -1; an empty document
    // gives 0.
    return qMax(0, document()->characterCount() - 1);
}

QString TRichEditPro::textRange(int start, int end) const
{
    // The quiet guard keeps these cursor moves from laying out a long paragraph.
    const TQuietCursors quiet(document());
    QTextCursor c(document());
    const int last = textLength();
    c.setPosition(qBound(0, start, last));
    c.setPosition(qBound(0, end, last), QTextCursor::KeepAnchor);
    QString t = c.selectedText();
    // Paragraph separators come back as CR LF, the line end the callers see.
    t.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return t;
}

QString TRichEditPro::wordAtCaret() const
{
    const auto [start, end] = textmoves::select(*document(), textCursor().position(), QTextCursor::WordUnderCursor);
    return textRange(start, end).trimmed();
}

int TRichEditPro::moveWordLeft(int position) const
{
    return textmoves::move(*document(), position, QTextCursor::PreviousWord);
}

int TRichEditPro::wordLeftEdge(int position) const
{
    return textmoves::move(*document(), position, QTextCursor::StartOfWord);
}

int TRichEditPro::wordRightEdge(int position) const
{
    return textmoves::move(*document(), position, QTextCursor::EndOfWord);
}

// ---- notifications

void TRichEditPro::freeze()
{
    // freeze nests: updates stop at the first call and start again only when the last unfreeze
    // brings the count to 0; unfreeze with no freeze does nothing.
    if (m_freeze++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void TRichEditPro::unfreeze()
{
    if (m_freeze > 0 && --m_freeze == 0) {
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

bool TRichEditPro::setChangeNotifications(bool on)
{
    // Returns the old setting so callers can restore it.
    const bool was = m_notify;
    m_notify = on;
    return was;
}

// ---- selection

int TRichEditPro::selStart() const
{
    return textCursor().selectionStart();
}

int TRichEditPro::selLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TRichEditPro::setSelection(int start, int length)
{
    const TQuietCursors quiet(document());
    QTextCursor c(document());
    const int end = qMax(0, document()->characterCount() - 1);
    c.setPosition(qBound(0, start, end));
    // Both ends are clamped; a negative length leaves the caret before the anchor, a backward
    // selection.
    c.setPosition(qBound(0, start + length, end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TRichEditPro::selText() const
{
    QString t = textCursor().selectedText();
    t.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return t;
}

// Text handed in with any line ends, as the document keeps them.
static QString withDocumentLineEnds(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

void TRichEditPro::insertText(const QString &text)
{
    QTextCursor c = textCursor();
    // An empty cell keeps its own format out of the typed text, and the insertion is one undo
    // step.
    cellformat::keepOutOfTyping(c);
    c.beginEditBlock();
    c.insertText(withDocumentLineEnds(text));
    c.endEditBlock();
    setTextCursor(c);
}

void TRichEditPro::replaceSelection(const QString &text)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const QString t = withDocumentLineEnds(text);
    c.beginEditBlock();
    c.insertText(t);
    c.endEditBlock();
    {
        // The inserted text is selected again under the quiet guard, from its start to start plus
        // its length after line ends were converted.
        const TQuietCursors quiet(document());
        c.setPosition(start);
        c.setPosition(start + int(t.size()), QTextCursor::KeepAnchor);
    }
    setTextCursor(c);
}

// ---- formatting

QTextCharFormat TRichEditPro::currentAttributes() const
{
    return m_formatting.currentAttributes(textCursor());
}

void TRichEditPro::mergeCurrentAttributes(const QTextCharFormat &format)
{
    m_formatting.mergeCurrentAttributes(textCursor(), format);
}

TCharAttributes TRichEditPro::selAttributes() const
{
    return m_formatting.selAttributes(textCursor());
}

void TRichEditPro::setSelAttributes(const TCharAttributes &a)
{
    QTextCursor c = textCursor();
    m_formatting.setSelAttributes(c, a);
    // With no selection the attributes are those of what is typed next.
    if (!c.hasSelection())
        m_item->setTextCursor(c);
}

TCharAttributes TRichEditPro::defAttributes() const
{
    return m_formatting.defAttributes();
}

void TRichEditPro::setDefAttributes(const TCharAttributes &a)
{
    m_formatting.setDefAttributes(a);
    // Without a valid colour, the default text colour is the palette's.
    m_item->setDefaultTextColor(a.color.isValid() ? a.color : palette().color(QPalette::Text));
}

TCharAttributes TRichEditPro::wordAttributes() const
{
    return m_formatting.wordAttributes(textCursor());
}

void TRichEditPro::setWordAttributes(const TCharAttributes &a)
{
    m_formatting.setWordAttributes(textCursor(), a);
}

// ---- format range

int TRichEditPro::formatRange(QSizeF textRectTwips, int first, int last, QPainter *painter, int dpi)
{
    // A negative first page drops the cached page layout.
    if (first < 0) {
        m_pages.reset();
        return -1;
    }
    // The page layout is built again only when the rectangle or the resolution changes.
    if (!m_pages || m_pagesRect != textRectTwips || m_pagesDpi != dpi) {
        m_pages = std::make_unique<TPageLayout>(*document(), textRectTwips, dpi);
        m_pagesRect = textRectTwips;
        m_pagesDpi = dpi;
    }
    return m_pages->formatRange(first, last, painter);
}

// ---- paragraphs

TParaAttributes TRichEditPro::paraAttributes() const
{
    return m_formatting.paraAttributes(textCursor());
}

void TRichEditPro::setParaAttributes(const TParaAttributes &a)
{
    m_formatting.setParaAttributes(textCursor(), a);
}

void TRichEditPro::setParaLayout(const TParaAttributes &a, bool joinLastStep)
{
    // While set, the undoCommandAdded handler records no new kind, so the layout change joins the
    // previous step.
    m_joinedEdit = joinLastStep;
    m_formatting.setParaLayout(textCursor(), a, joinLastStep);
    m_joinedEdit = false;
}

void TRichEditPro::setParaTabs(const QList<TTabStop> &tabs)
{
    m_formatting.setParaTabs(textCursor(), tabs);
}

void TRichEditPro::setDefaultTabWidth(double points)
{
    m_formatting.setDefaultTabWidth(points);
}

double TRichEditPro::defaultTabWidth() const
{
    return m_formatting.defaultTabWidth();
}

// ---- clipboard

namespace {
const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlt = QStringLiteral("application/rtf");
const QString kRichText = QStringLiteral("Rich Text Format");
const QString kRichTextNoObjects = QStringLiteral("Rich Text Format Without Objects");
const QString kUnformatted = QStringLiteral("Unformatted text");
const QString kBitmap = QStringLiteral("Windows Bitmap");

QByteArray clipboardRtf(const QMimeData *m)
{
    if (!m)
        return QByteArray();
    // The first of the two RTF mime types found wins.
    if (m->hasFormat(kRtfMime))
        return m->data(kRtfMime);
    if (m->hasFormat(kRtfMimeAlt))
        return m->data(kRtfMimeAlt);
    return QByteArray();
}
} // namespace

void TRichEditPro::copy()
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    // The clipboard takes ownership of the mime data; both RTF types carry the same bytes, beside
    // the plain text.
    auto *m = new QMimeData;
    const QByteArray rtf = RtfWriter().write(*document(), c.selectionStart(), c.selectionEnd());
    m->setData(kRtfMime, rtf);
    m->setData(kRtfMimeAlt, rtf);
    m->setText(selText());
    QGuiApplication::clipboard()->setMimeData(m);
}

void TRichEditPro::cut()
{
    // Nothing is cut when the selection touches protected text.
    if (!textCursor().hasSelection() || touchesProtected())
        return;
    copy();
    setNextActionKind(TUndoKind::Cut);
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setNextActionKind(TUndoKind::Typing);
    setTextCursor(c);
}

bool TRichEditPro::canPaste() const
{
    return !pasteSpecialFormats().isEmpty();
}

QStringList TRichEditPro::pasteSpecialFormats() const
{
    const QMimeData *m = QGuiApplication::clipboard()->mimeData();
    QStringList formats;
    if (!m)
        return formats;
    // The order sets what a plain paste uses: rich text first, then plain text, then an image.
    if (!clipboardRtf(m).isEmpty())
        formats << kRichText << kRichTextNoObjects;
    if (m->hasText())
        formats << kUnformatted;
    if (m->hasImage())
        formats << kBitmap;
    return formats;
}

void TRichEditPro::paste()
{
    const QStringList formats = pasteSpecialFormats();
    if (!formats.isEmpty())
        pasteSpecial(formats.first());
}

bool TRichEditPro::pasteSpecial(const QString &format)
{
    const QMimeData *m = QGuiApplication::clipboard()->mimeData();
    // Only a format the clipboard offers now is pasted.
    if (!m || !pasteSpecialFormats().contains(format))
        return false;
    setNextActionKind(TUndoKind::Paste);
    QTextCursor c = textCursor();
    c.beginEditBlock();
    if (format == kRichText || format == kRichTextNoObjects) {
        // Read straight into the document: a copy through a document of its
        // own would cost three passes over a big paste instead of one.
        const int start = c.selectionStart();
        RtfReader reader;
        // The clipboard's last paragraph mark is not inserted, so pasting into a line does not
        // split it.
        reader.setDropLastParagraphMark(true);
        reader.insert(clipboardRtf(m), c);
        if (format == kRichTextNoObjects) {
            // Pictures are the objects rich text can carry here.
            QTextCursor scan(document());
            scan.setPosition(start);
            // Each object character from the paste's start up to the cursor's end is removed. The
            // cursor follows the removals, and the loop stops at the first match past it or when
            // none is left.
            while (!(scan = document()->find(QString(QChar::ObjectReplacementCharacter), scan)).isNull()
                   && scan.selectionEnd() <= c.position())
                scan.removeSelectedText();
        }
    } else if (format == kUnformatted) {
        // CR LF pairs become line feeds.
        c.insertText(m->text().replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } else if (format == kBitmap) {
        insertImageAt(c, qvariant_cast<QImage>(m->imageData()));
    }
    c.endEditBlock();
    setNextActionKind(TUndoKind::Typing);
    chooseLayout();
    setTextCursor(c);
    return true;
}

QRect TRichEditPro::selectionScreenRect() const
{
    const QTextCursor c = textCursor();
    auto pointAt = [&](int pos, bool bottom) {
        const QRectF caret = caretRect(pos);
        const QPointF p = bottom ? caret.bottomLeft() : caret.topLeft();
        return viewport()->mapToGlobal(mapFromScene(m_item->mapToScene(p)));
    };
    // normalized() keeps the rectangle positive when the selection's end is drawn above or left of
    // its start.
    return QRect(pointAt(c.selectionStart(), false), pointAt(c.selectionEnd(), true)).normalized();
}

// ---- undo

bool TRichEditPro::canUndo() const
{
    // Both the document and the kind list must have a step, so a history emptied by
    // emptyUndoBuffer reports none.
    return document()->isUndoAvailable() && !m_undoKinds.isEmpty();
}

bool TRichEditPro::canRedo() const
{
    return document()->isRedoAvailable() && !m_redoKinds.isEmpty();
}

TUndoKind TRichEditPro::undoKind() const
{
    return canUndo() && !m_undoKinds.isEmpty() ? m_undoKinds.last() : TUndoKind::None;
}

TUndoKind TRichEditPro::redoKind() const
{
    return canRedo() && !m_redoKinds.isEmpty() ? m_redoKinds.last() : TUndoKind::None;
}

void TRichEditPro::undo()
{
    if (!canUndo())
        return;
    m_inUndoRedo = true;
    m_changedDuringUndoRedo = false;
    document()->undo(nullptr);
    if (!m_undoKinds.isEmpty())
        m_redoKinds << m_undoKinds.takeLast();
    finishUndoRedo();
}

void TRichEditPro::finishUndoRedo()
{
    m_inUndoRedo = false;
    // One change signal goes out after the kinds have moved, and only if the document changed.
    if (m_changedDuringUndoRedo && m_notify)
        Q_EMIT changed();
    m_changedDuringUndoRedo = false;
}

void TRichEditPro::setOverwriteMode(bool on)
{
    if (m_overwrite == on)
        return;
    m_overwrite = on;
    Q_EMIT overwriteModeChanged(on);
}

void TRichEditPro::redo()
{
    if (!canRedo())
        return;
    // Redoing re-adds no command; the kind moves back by hand.
    const QList<TUndoKind> redoKinds = m_redoKinds;
    m_inUndoRedo = true;
    m_changedDuringUndoRedo = false;
    document()->redo(nullptr);
    m_redoKinds = redoKinds;
    if (!m_redoKinds.isEmpty())
        m_undoKinds << m_redoKinds.takeLast();
    finishUndoRedo();
}

void TRichEditPro::emptyUndoBuffer()
{
    document()->clearUndoRedoStacks();
    m_undoKinds.clear();
    m_redoKinds.clear();
}

void TRichEditPro::applyUnrecorded(const std::function<void()> &change)
{
    QTextDocument *doc = document();
    const bool modified = doc->isModified();
    // The history is emptied first: undoing older steps after an unrecorded change would apply
    // them to different text. The modified flag is restored afterwards.
    emptyUndoBuffer();
    doc->setUndoRedoEnabled(false);
    change();
    doc->setUndoRedoEnabled(true);
    doc->setModified(modified);
}

bool TRichEditPro::touchesProtected() const
{
    const QTextCursor c = textCursor();
    auto isProtected = [](const QTextCharFormat &f) { return f.property(textprop::Protected).toBool(); };
    if (c.hasSelection()) {
        // Fragment by fragment: a whole long document selected is quick to check.
        const int from = c.selectionStart(), to = c.selectionEnd();
        for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.position() < to && f.position() + f.length() > from && isProtected(f.charFormat()))
                    return true;
            }
        return false;
    }
    // A caret between two protected characters is inside protected text.
    const int pos = c.position();
    if (pos == 0)
        return false;
    const TQuietCursors quiet(document());
    QTextCursor probe(document());
    probe.setPosition(pos);
    const bool before = isProtected(probe.charFormat());
    probe.setPosition(qMin(pos + 1, document()->characterCount() - 1));
    // The character after must exist: at the end the probe cannot pass pos, so a caret there is
    // never inside protected text.
    const bool after = isProtected(probe.charFormat()) && probe.position() > pos;
    return before && after;
}

// ---- view

double TRichEditPro::zoomFactor() const
{
    // 0/0 (or any non-positive part) means no zoom, a factor of 1.
    return m_zoomNum > 0 && m_zoomDen > 0 ? double(m_zoomNum) / m_zoomDen : 1.0;
}

bool TRichEditPro::setZoom(int numerator, int denominator)
{
    // 0/0 resets the zoom; any other pair needs both parts positive and a ratio from 1/64 to 64.
    if (!(numerator == 0 && denominator == 0)) {
        if (numerator <= 0 || denominator <= 0)
            return false;
        const double ratio = double(numerator) / denominator;
        if (ratio < 1.0 / 64 || ratio > 64)
            return false;
    }
    m_zoomNum = numerator;
    m_zoomDen = denominator;
    resetTransform();
    scale(zoomFactor(), zoomFactor());
    updateLayoutWidth();
    return true;
}

void TRichEditPro::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    updateLayoutWidth();
}

void TRichEditPro::setBackgroundColor(const QColor &color)
{
    setBackgroundBrush(color);
}

void TRichEditPro::setAutoUrlDetect(bool on)
{
    m_urls = on;
    m_item->update();
}

QString TRichEditPro::linkAt(int position) const
{
    QTextCursor c(document());
    c.setPosition(qBound(0, position, textLength()));
    const QTextBlock b = c.block();
    // A hyperlink of the document: the character after the position.
    QTextCursor probe(document());
    probe.setPosition(qMin(position + 1, textLength()));
    const QTextCharFormat f = probe.charFormat();
    // Only a real next character counts: at the end the probe stays at the position.
    if (f.isAnchor() && !f.anchorHref().isEmpty() && probe.position() > position)
        return f.anchorHref();
    if (!m_urls)
        return QString();
    const linkdetect::Link l = linkdetect::at(b.text(), position - b.position());
    // Otherwise the link is found by detection in the paragraph's text, when detection is on.
    return l.length ? b.text().mid(l.start, l.length) : QString();
}

QList<QPair<int, int>> TRichEditPro::wavyMarks() const
{
    QList<QPair<int, int>> out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        if (const TBlockMarks *marks = TBlockMarks::of(b))
            for (const TBlockMarks::Range &r : marks->wavy)
                out << qMakePair(b.position() + r.start, r.length);
    return out;
}

QPair<int, int> TRichEditPro::visibleRange() const
{
    const QRect shown = viewport()->geometry();
    // The characters under the viewport's top-left and bottom-right corners.
    return {charFromPos(shown.topLeft()), charFromPos(shown.bottomRight())};
}

void TRichEditPro::setShowSpecialSymbols(bool show)
{
    m_symbols = show;
    if (auto *blockLayout = qobject_cast<TBlockLayout *>(document()->documentLayout())) {
        // With the symbols shown, the layout reserves a band of the page-break font's height above
        // each page-break paragraph.
        blockLayout->setPageBreakSpace(show ? QFontMetricsF(TEditorTextItem::pageBreakFont()).height() : 0);
        blockLayout->setShowHidden(show);
    } else {
        // Under Qt's layout, hidden text is masked in the blocks themselves.
        maskHiddenText();
    }
    m_item->update();
}

void TRichEditPro::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    updateLayoutWidth();
}

void TRichEditPro::updateLayoutWidth()
{
    // Text wraps at the width of the formatting rectangle (the window's, by
    // default) in document units, so a zoomed view shows the same lines, larger.
    const QRect area = formattingRect();
    m_item->setPos(area.left() / zoomFactor(), area.top() / zoomFactor());
    // Position and width are divided by the zoom. Example: an 800-pixel area at zoom 2 wraps at
    // 400 units; -1 turns wrapping off.
    m_item->setTextWidth(m_wordWrap ? qMax(1.0, area.width() / zoomFactor()) : -1);
    updateSceneRect();
}

QRect TRichEditPro::formattingRect() const
{
    // An empty formatting rectangle means the viewport's.
    return m_formatRect.isEmpty() ? viewport()->rect() : m_formatRect;
}

void TRichEditPro::setFormattingRect(const QRect &rect)
{
    m_formatRect = rect;
    updateLayoutWidth();
}

QPoint TRichEditPro::scrollPosition() const
{
    return mapToScene(QPoint(0, 0)).toPoint();
}

void TRichEditPro::setScrollPosition(const QPoint &position)
{
    // Scroll so that the document point comes to the control's top left.
    const double z = zoomFactor();
    // A document point is scaled by the zoom into scroll values. Example: (100, 50) at zoom 1.5
    // gives (150, 75).
    horizontalScrollBar()->setValue(int(std::lround(position.x() * z)));
    verticalScrollBar()->setValue(int(std::lround(position.y() * z)));
}

void TRichEditPro::chooseLayout()
{
    QTextDocument *doc = document();
    // The block layout is installed only once; later calls just refresh the scene rectangle.
    if (!qobject_cast<TBlockLayout *>(doc->documentLayout())) {
        auto *layout = new TBlockLayout(doc);
        if (m_symbols)
            layout->setPageBreakSpace(QFontMetricsF(TEditorTextItem::pageBreakFont()).height());
        layout->setShowHidden(m_symbols);
        doc->setDocumentLayout(layout);
    }
    updateSceneRect();
}

void TRichEditPro::maskHiddenText()
{
    QTextDocument *doc = document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (hiddentext::applyMasks(b, m_symbols))
            doc->markContentsDirty(b.position(), b.length());
}

void TRichEditPro::updateSceneRect()
{
    // The scene rectangle is kept at least 1 by 1 unit.
    m_scene->setSceneRect(m_item->mapRectToScene(m_item->boundingRect()).united(QRectF(0, 0, 1, 1)));
}

void TRichEditPro::insertImageAt(QTextCursor &cursor, const QImage &image)
{
    static int inserted = 0;
    // The counter gives each picture a unique resource name for the life of the program; the
    // image's pixel size becomes its size in the text.
    const QString name = QStringLiteral("quillora-picture:%1").arg(++inserted);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(image.width());
    f.setHeight(image.height());
    cursor.insertImage(f);
}

void TRichEditPro::insertPicture(const QImage &image)
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    insertImageAt(c, image);
    c.endEditBlock();
    chooseLayout();
    setTextCursor(c);
}
