#pragma once

#include <QGraphicsView>
#include <QList>
#include <QColor>
#include <QTextCharFormat>

#include <memory>

#include "TextFormatting.h"
#include "TextSearch.h"

#include <functional>

class QImage;
class QPainter;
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

    // Stream-in and stream-out: rich text or plain text, optionally only the
    // selection (reading replaces it), plain text optionally UTF-16 with its
    // mark. Reading falls back to the other format; "Failed to Load Stream"
    // and "Failed to Save Stream" are the errors.
    enum StreamFormat { SF_RTF, SF_TEXT };
    enum StreamMode { SFF_SELECTION = 1, SFF_PLAINRTF = 2, SFF_NOOBJECTS = 4, SFF_UNICODE = 8 };
    bool loadFromData(const QByteArray &data, StreamFormat format, int mode = 0, QString *error = nullptr);
    QByteArray saveToData(StreamFormat format, int mode = 0) const;
    // The same with files; saving writes the new file completely before it
    // replaces the old one. On failure the error is "Failed to Load Stream"
    // or "Failed to Save Stream".
    bool loadFromFile(const QString &path, StreamFormat format, int mode = 0, QString *error = nullptr);
    bool saveToFile(const QString &path, StreamFormat format, int mode = 0, QString *error = nullptr) const;
    // Whether the last load met the end of its data inside the document (RTF
    // cut short): the editor then holds only part of what was written.
    bool lastLoadEndedEarly() const { return m_loadEndedEarly; }
    // Streams RTF in at the selection, then puts the caret back where the selection began.
    void insertRtf(const QByteArray &rtf);
    // An embedded picture at the selection, at its own pixel size.
    void insertPicture(const QImage &image);
    // The 8-bit code page of plain text outside Unicode mode ("Encoding").
    void setTextEncoding(int encoding) { m_textEncoding = encoding; }

    // ---- lines (display lines: word wrap makes more of them than paragraphs)
    int lineCount() const;
    int lineFromChar(int position) const;
    int lineIndex(int line) const;   // first position of the line, -1 past the end
    int lineLength(int line) const;
    QString lineText(int line) const;
    // Every display line's text at once (no pictures; line breaks end
    // lines). Text past the lines made so far of a long paragraph follows
    // as its unwrapped lines, so nothing is left out.
    QStringList displayLines() const;
    int firstVisibleLine() const;
    int textLength() const;
    QString textRange(int start, int end) const;

    // ---- positions on the screen (the control's coordinates)
    QPoint posFromChar(int position) const;
    int charFromPos(const QPoint &point) const;

    // ---- words
    QString wordAtCaret() const;
    int moveWordLeft(int position) const; // the break one word to the left
    int wordLeftEdge(int position) const;
    int wordRightEdge(int position) const;

    // ---- notifications
    // Nestable: the display repaints again when every freeze is undone.
    void freeze();
    void unfreeze();
    // Returns the previous setting.
    bool setChangeNotifications(bool on);

    // ---- selection
    int selStart() const;
    int selLength() const;
    void setSelection(int start, int length);
    QString selText() const;
    // Replaces the selection as one undoable action and selects the new text.
    void replaceSelection(const QString &text);
    // Replaces the selection as one undoable action, the caret after the new text.
    void insertText(const QString &text);

    // ---- formatting: the current text attributes are the selection's, or
    // with no selection those of the whole word under the caret.
    QTextCharFormat currentAttributes() const;
    void mergeCurrentAttributes(const QTextCharFormat &format);

    // The three views of character attributes: the selection, the document
    // default (new text and empty documents) and the word at the caret.
    TCharAttributes selAttributes() const;
    void setSelAttributes(const TCharAttributes &attributes);
    TCharAttributes defAttributes() const;
    void setDefAttributes(const TCharAttributes &attributes);
    TCharAttributes wordAttributes() const;
    void setWordAttributes(const TCharAttributes &attributes);

    // Format range: lays out the page of the given text rectangle (twips)
    // that starts at `first` and draws it when a painter is given; returns the
    // first position of the next page or -1. Called with first < 0 it only
    // drops the cached layout.
    int formatRange(QSizeF textRectTwips, int first, int last, QPainter *painter = nullptr, int dpi = 1200);

    // The paragraphs touched by the selection: read from the first, written to all.
    TParaAttributes paraAttributes() const;
    void setParaAttributes(const TParaAttributes &attributes);
    // Alignment, indents and spacing of the selected paragraphs; with
    // `joinLastStep` the change joins the last undo step instead of making one
    // (a dialog that applies as the user types stays one step).
    void setParaLayout(const TParaAttributes &attributes, bool joinLastStep = false);
    // The tab stops of the selected paragraphs, as one undo step; their indents stay.
    void setParaTabs(const QList<TTabStop> &tabs);
    void setDefaultTabWidth(double points);
    double defaultTabWidth() const;

    // ---- clipboard: rich text, plain text and pictures
    void cut();
    void copy();
    void paste();
    bool canPaste() const;
    // What Paste Special offers for the clipboard's content, in order:
    // "Rich Text Format", "Rich Text Format Without Objects", "Unformatted text", "Windows Bitmap".
    QStringList pasteSpecialFormats() const;
    bool pasteSpecial(const QString &format);

    // ---- find and replace
    TTextSearch &search() { return m_search; }
    // The selection's rectangle on the screen (global coordinates).
    QRect selectionScreenRect() const;

    // ---- undo: a history of at most kUndoLimit actions
    static constexpr int kUndoLimit = 100;
    bool canUndo() const;
    bool canRedo() const;
    // Overwrite mode, toggled by the Insert key: typed characters replace
    // the ones after the caret.
    bool overwriteMode() const { return m_overwrite; }
    void setOverwriteMode(bool on);

    TUndoKind undoKind() const;
    TUndoKind redoKind() const;
    void undo();
    void redo();
    void emptyUndoBuffer();
    // A change that is no edit of the user's (a highlighter's colours): it
    // is neither undone by Undo nor marks the document modified. The history
    // before it ends there, since Qt's cannot step over a change it lacks.
    void applyUnrecorded(const std::function<void()> &change);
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
    // Automatic detection of web and mail addresses ("URL"): shown underlined
    // in the link colour and reported by the link events.
    void setAutoUrlDetect(bool on);
    bool autoUrlDetect() const { return m_urls; }
    // The link at a character position: a detected address, or the target
    // of a hyperlink; empty when there is none.
    QString linkAt(int position) const;

    // The area inside the control where text is laid out (control pixels);
    // an empty rectangle means the whole control.
    QRect formattingRect() const;
    void setFormattingRect(const QRect &rect);
    // The scroll position: the document point at the control's top left.
    QPoint scrollPosition() const;
    void setScrollPosition(const QPoint &position);

    // Embedded objects do not exist on Linux: none is ever selected or held.
    bool selectionIsObject() const { return false; }
    int objectCount() const { return 0; }

    // Word-wise selection ("WordSelection"): a selection dragged across a
    // word boundary takes whole words.
    void setWordSelection(bool on) { m_wordSelection = on; }
    bool wordSelection() const { return m_wordSelection; }

    // The wavy underlines the view draws under marked ranges (misspelt
    // words, TBlockMarks): document positions and lengths. They are never
    // part of the document.
    QList<QPair<int, int>> wavyMarks() const;
    // The first and the last position the control shows.
    QPair<int, int> visibleRange() const;

    // Non-printing symbols painted over the text.
    void setShowSpecialSymbols(bool show);
    bool showSpecialSymbols() const { return m_symbols; }

    // Asked before typing changes protected text; true lets it through.
    std::function<bool()> onProtectChange;

Q_SIGNALS:
    void changed();
    void selectionChanged();
    void overwriteModeChanged(bool overwrite);
    // A button released over the link it was pressed on, or a double click on a link.
    void linkClicked(const QString &link, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void linkDoubleClicked(const QString &link, Qt::KeyboardModifiers modifiers);
    // While a file is read: bytes read so far, and the total.
    void loadProgress(qint64 done, qint64 total);

protected:
    void resizeEvent(QResizeEvent *event) override;

private Q_SLOTS:
    // Scrolls the caret into view, where the document layout puts it.
    void revealCaret();
    // Repaints the caret of a long paragraph, and where it was.
    void refreshCaret();
    // Tab is typed into the text, not used to move the focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    friend class TEditorTextItem;
    TTextFormatting m_formatting{nullptr}; // over the document, once it is made
    // The caret at a position: a line-high sliver in the text item's coordinates.
    QRectF caretRect(int position) const;
    QRectF m_caretShown; // where refreshCaret last had the caret painted
    bool m_joinedEdit = false; // the edit being made joins the last undo step
    quint64 m_edits = 0;       // changes of the text so far
    bool touchesProtected() const;
    void insertImageAt(QTextCursor &cursor, const QImage &image);
    void noteSelection();
    int m_lastAnchor = 0, m_lastPosition = 0;
    void updateLayoutWidth();
    void updateSceneRect();
    // Our block layout, put back should anything have replaced it.
    void chooseLayout();
    // With Qt's own layout: hidden text masked (or marked) in every block.
    void maskHiddenText();

    QGraphicsScene *m_scene;
    TEditorTextItem *m_item;
    int m_zoomNum = 0, m_zoomDen = 0;
    bool m_overwrite = false;
    bool m_inUndoRedo = false, m_changedDuringUndoRedo = false;
    void finishUndoRedo();
    bool m_wordWrap = true;
    bool m_symbols = false;
    bool m_urls = true;
    bool m_wordSelection = true;
    QRect m_formatRect;
    QString m_pressedLink;
    int m_textEncoding = 4;
    bool m_loadEndedEarly = false;
    int m_freeze = 0;
    bool m_notify = true;
    TUndoKind m_nextKind = TUndoKind::Typing;
    QList<TUndoKind> m_undoKinds, m_redoKinds;
    TTextSearch m_search;
    std::unique_ptr<class TPageLayout> m_pages;
    QSizeF m_pagesRect;
    int m_pagesDpi = 0;
};
