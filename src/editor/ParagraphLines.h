#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QTextLayout>
#include <QTextOption>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

// The display lines of one long paragraph. One QTextLayout over a whole
// paragraph of a megabyte costs time in proportion to its length on every
// change (Qt analyses and shapes the whole text again), so the lines are kept
// in pieces instead: each piece is a QTextLayout over a window of the text
// that holds a few dozen lines. An edit breaks lines again from the line
// before it and stops as soon as a line starts where a piece started before
// the edit; the pieces after it are kept, only moved. Breaking never depends
// on where a window began, so the lines are those a fresh layout makes.
//
// Lines are made from the start as far as they are asked for (the frontier);
// the height of the text beyond is estimated from the lines made so far, and
// the rest is made when asked for or bit by bit (extend()).
class TParagraphLines
{
public:
    // How the paragraph's lines are made: everything but the text.
    struct Style
    {
        QFont font;
        QTextOption option;
        QList<QTextLayout::FormatRange> formats; // over the whole paragraph
        double x = 0;          // left edge of every line before indents
        double width = 0;      // room for a line, before indents
        double left = 0, right = 0, firstIndent = 0;
        double top = 0;        // y of the first line (space above the paragraph)
        // The height a line takes, by the paragraph's line spacing.
        std::function<double(const QTextLine &)> lineHeight;
    };

    // A window of text laid out as lines: `lines` of them belong to the
    // piece; the layout may hold two more, moved far below, never drawn.
    struct Piece
    {
        int start = 0;   // paragraph position of the first character
        int length = 0;  // characters on its lines
        int lines = 0;
        int firstLine = 0; // lines of the paragraph before it
        double top = 0;  // y of the layout's origin, relative to the paragraph
        double height = 0;
        std::unique_ptr<QTextLayout> layout;
    };

    // A display line and where its layout stands in the paragraph.
    struct Line
    {
        QTextLine line;
        int textOffset = 0; // paragraph position of its layout's first character
        double top = 0;     // y of its layout's origin, relative to the paragraph
        int number = -1;    // within the paragraph
        int start() const { return textOffset + line.textStart(); }
    };

    // Paragraphs longer than this (in characters) are kept in pieces.
    static constexpr int LongParagraph = 4096;
    // Y given to the lines a piece's layout holds beyond its own: below
    // every clip, so QTextLayout::draw stops before them.
    static constexpr double OutOfSight = 1.0e7;

    // The formats of [from, to) of a paragraph, relative to `from`.
    static QList<QTextLayout::FormatRange> formatsIn(const QList<QTextLayout::FormatRange> &all, int from, int to);

    // Lays out the text afresh, at least down to `untilY` (relative to the paragraph).
    void layout(const QString &text, const Style &style, double untilY);
    // Lays out the text again after an edit. `before` held the lines of the
    // text before the edit; its lines that end before `editStart` stand
    // (positions below it are the same in both texts). The pieces of `after`
    // at positions p >= `validFrom` now start at p + `shift`; the new text
    // after `editEnd` is theirs. Either donor may be null; pieces are taken
    // over from them (they may be the same object). Lines are made no
    // further than the donors had them.
    void relayout(const QString &text, const Style &style, TParagraphLines *before, int editStart, int editEnd,
                  TParagraphLines *after, int validFrom, int shift);

    // Makes lines further: down to a height, through a position, up to a
    // line number, or a few pieces more. True when lines were made.
    bool extendToY(double y);
    bool extendToPosition(int position);
    bool extendToLine(int number);
    bool extend(int pieces);
    bool complete() const { return m_frontier >= m_text.size(); }
    // Whether the lines made so far reach a position.
    bool reaches(int position) const { return complete() || position < m_frontier; }

    // The made lines' height plus an estimate for the text beyond them.
    double height() const { return m_height; }
    int lineCount() const { return m_lineCount; } // made so far
    int length() const { return int(m_text.size()); } // of the text
    const std::vector<Piece> &pieces() const { return m_pieces; }
    // How many pieces the last layout made afresh (the rest were kept), and
    // the heights (relative to the paragraph) of the lines in them that may
    // look different: from the line before an edit down.
    int piecesMade() const { return m_made; }
    std::pair<double, double> madeSpan() const;

    // Lookups among the lines made so far (callers extend first).
    // The piece holding a paragraph position (the end belongs to the last one).
    int pieceAt(int position) const;
    // The piece at a height relative to the paragraph (nearest one).
    int pieceAtY(double y) const;
    Line lineForPosition(int position) const;
    Line lineAt(int number) const;
    Line lineAtY(double y) const;

    // Draws the pieces that meet `clip` (paragraph coordinates shifted by
    // `offset`); selections in paragraph positions.
    void draw(QPainter *painter, const QPointF &offset, const QList<QTextLayout::FormatRange> &selections,
              const QRectF &clip) const;
    void drawCursor(QPainter *painter, const QPointF &offset, int position, int width) const;

private:
    struct Stop
    {
        int position = -1; // stop once the frontier passes this position...
        double y = -1;     // ...and this height
        int pieces = -1;   // or after this many new pieces
        int limit = -1;    // or once it passes this position, whatever else
    };
    // The height of the text from a position to the end: made lines and the estimate beyond.
    double heightFrom(int position) const;
    // Breaks lines from the frontier (a line start) at height `y`, appending
    // pieces, until `stop` is met, the text ends, or a line starts where one
    // of `after`'s pieces (moved by `shift`, at or after `validFrom`) does
    // beyond `editEnd`; then takes that piece and the rest from `after`.
    void breakFrom(double y, const Stop &stop, int editEnd, TParagraphLines *after, int validFrom, int shift);
    void placeRunLines(const QTextLayout &layout, int pos, std::vector<QTextLine> &lines,
                       std::vector<double> &tops) const;
    void finish();
    double madeHeight() const;

    QString m_text;
    Style m_style;
    std::vector<Piece> m_pieces;
    int m_frontier = 0;   // lines are made up to here
    double m_height = 0;
    int m_lineCount = 0;
    int m_made = 0;
    int m_firstMade = 0;
    double m_changedTop = 0;
    // An estimate for the text beyond the frontier taken over from the
    // lines before an edit (the same text), made when the frontier stood
    // at m_restFrom; -1 when the density of the made lines serves.
    double m_restHeight = -1;
    int m_restFrom = 0;
};
