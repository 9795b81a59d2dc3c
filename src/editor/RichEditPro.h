#pragma once

#include <QGraphicsView>
#include <QList>
#include <QTextCharFormat>

#include <functional>

class QTextDocument;
class QTextCursor;
class TEditorTextItem;

// The kinds of action the undo history records.
enum class TUndoKind { None = 0, Typing = 1, Delete = 2, DragDrop = 3, Cut = 4, Paste = 5 };

// The editor every document window holds: a view of the document's text
// item, zoomed by the view's transform so that text, indents, tab stops and
// pictures scale together while the layout (and so every line break) stays
// that of 96 dpi.
class TRichEditPro : public QGraphicsView
{
    Q_OBJECT
public:
    explicit TRichEditPro(QWidget *parent = nullptr);
    ~TRichEditPro() override;

    QTextDocument *document() const;
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);

    // ---- content
    void clear();
    // The whole text, paragraphs ending with CR LF.
    QString text() const;
    // Sets the whole text; read as RTF when it starts with the RTF header.
    void setText(const QString &text);

    // ---- selection
    int selStart() const;
    int selLength() const;
    void setSelection(int start, int length);
    QString selText() const;
    // Replaces the selection as one undoable action and selects the new text.
    void replaceSelection(const QString &text);

    // ---- formatting: the current text attributes are the selection's, or
    // with no selection those of the whole word under the caret.
    QTextCharFormat currentAttributes() const;
    void mergeCurrentAttributes(const QTextCharFormat &format);

    // ---- undo
    bool canUndo() const;
    bool canRedo() const;
    TUndoKind undoKind() const;
    TUndoKind redoKind() const;
    void undo();
    void redo();
    void emptyUndoBuffer();
    // The kind the next recorded action gets (typing unless a command says otherwise).
    void setNextActionKind(TUndoKind kind) { m_nextKind = kind; }

    // ---- view
    // numerator/denominator; 0/0 is no zoom. A ratio outside 1/64 .. 64 is
    // refused and leaves the zoom as it was.
    bool setZoom(int numerator, int denominator);
    int zoomNumerator() const { return m_zoomNum; }
    int zoomDenominator() const { return m_zoomDen; }
    double zoomFactor() const;
    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wordWrap; }
    void setBackgroundColor(const QColor &color);
    // Non-printing symbols painted over the text.
    void setShowSpecialSymbols(bool show);
    bool showSpecialSymbols() const { return m_symbols; }

    // Asked before typing changes protected text; true lets it through.
    std::function<bool()> onProtectChange;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TEditorTextItem;
    bool touchesProtected() const;
    void updateLayoutWidth();
    void updateSceneRect();

    QGraphicsScene *m_scene;
    TEditorTextItem *m_item;
    int m_zoomNum = 0, m_zoomDen = 0;
    bool m_wordWrap = true;
    bool m_symbols = false;
    TUndoKind m_nextKind = TUndoKind::Typing;
    QList<TUndoKind> m_undoKinds, m_redoKinds;
};
