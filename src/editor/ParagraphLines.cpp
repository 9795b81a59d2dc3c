#include "ParagraphLines.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// Characters a window starts with: a few dozen lines of ordinary text. A
// window whose lines are too long to leave two spare ones grows.
constexpr int kWindow = 4096;

// How far below an edit its lines are made again at once when they do not
// fall back onto the lines of before (text of one width throughout, where a
// character more shifts every line after it): a screen or so. The lines
// beyond are made when shown, asked for, or in the background.
constexpr double kEditReach = 2000;

// Whether a window of text may break a line anywhere but at its end. A line
// inside a run without such a place breaks where the width is full; Qt finds
// that out only after measuring the run to its end, for every line, so such
// windows are broken anywhere from the start, which gives the same lines.
bool breaksInside(const QString &text)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    const qsizetype next = breaks.toNextBoundary();
    return next > 0 && next < text.size();
}

} // namespace

QList<QTextLayout::FormatRange> TParagraphLines::formatsIn(const QList<QTextLayout::FormatRange> &all, int from, int to)
{
    QList<QTextLayout::FormatRange> out;
    auto it = std::upper_bound(all.begin(), all.end(), from, [](int pos, const QTextLayout::FormatRange &r) {
        return pos < r.start + r.length;
    });
    for (; it != all.end() && it->start < to; ++it) {
        const int s = qMax(from, it->start), e = qMin(to, it->start + it->length);
        if (e > s)
            out << QTextLayout::FormatRange{s - from, e - s, it->format};
    }
    return out;
}

void TParagraphLines::layout(const QString &text, const Style &style, double untilY)
{
    m_text = text;
    m_style = style;
    m_pieces.clear();
    m_frontier = 0;
    m_made = 0;
    m_firstMade = 0;
    m_changedTop = style.top;
    m_restHeight = -1;
    breakFrom(style.top, Stop{0, untilY, -1}, 0, nullptr, 0, 0);
    finish();
}

void TParagraphLines::relayout(const QString &text, const Style &style, TParagraphLines *before, int editStart,
                               int editEnd, TParagraphLines *after, int validFrom, int shift)
{
    m_text = text;
    m_style = style;
    m_pieces.clear();
    m_frontier = 0;
    m_made = 0;
    double y = style.top;
    m_changedTop = y;
    m_restHeight = -1;
    // Where the donors' lines ended, in the new text: breaking goes no
    // further (past the edit at least).
    int reach = int(text.size());
    if (before && !before->complete() && before->m_frontier < editStart)
        reach = before->m_frontier;
    else if (after && !after->complete())
        reach = after->m_frontier >= validFrom ? after->m_frontier + shift : editEnd;
    if (before && !before->m_pieces.empty()) {
        // Lines before the edit stand, except the one just before the
        // edited line: a shortened word may now fit at its end. Breaking
        // starts again at the piece that holds it.
        const Line edited = before->lineForPosition(qMin(editStart, before->m_frontier));
        const Line previous = before->lineAt(qMax(0, edited.number - 1));
        const int again = before->pieceAt(previous.start());
        // Lines above it stay as they were, on screen too.
        if (previous.line.isValid())
            m_changedTop = previous.top + previous.line.y();
        for (int i = 0; i < again; ++i)
            m_pieces.push_back(std::move(before->m_pieces[size_t(i)]));
        m_frontier = before->m_pieces[size_t(again)].start;
        y = before->m_pieces[size_t(again)].top;
    }
    m_firstMade = int(m_pieces.size());
    breakFrom(y, Stop{editEnd, m_changedTop + kEditReach, -1, qMax(reach - 1, 0)}, editEnd, after, validFrom, shift);
    if (m_restHeight < 0 && !complete() && after && m_frontier - shift >= validFrom) {
        // The text beyond is the text that followed the edit before: its height too.
        m_restHeight = after->heightFrom(m_frontier - shift);
        m_restFrom = m_frontier;
    }
    finish();
}

bool TParagraphLines::extendToY(double y)
{
    if (complete() || madeHeight() > y)
        return false;
    breakFrom(madeHeight(), Stop{0, y, -1}, 0, nullptr, 0, 0);
    finish();
    return true;
}

bool TParagraphLines::extendToPosition(int position)
{
    if (complete() || m_frontier > position)
        return false;
    breakFrom(madeHeight(), Stop{position, -1, -1}, 0, nullptr, 0, 0);
    finish();
    return true;
}

bool TParagraphLines::extendToLine(int number)
{
    bool made = false;
    while (!complete() && m_lineCount <= number) {
        breakFrom(madeHeight(), Stop{-1, -1, 8}, 0, nullptr, 0, 0);
        finish();
        made = true;
    }
    return made;
}

bool TParagraphLines::extend(int pieces)
{
    if (complete())
        return false;
    breakFrom(madeHeight(), Stop{-1, -1, pieces}, 0, nullptr, 0, 0);
    finish();
    return true;
}

double TParagraphLines::madeHeight() const
{
    return m_pieces.empty() ? m_style.top : m_pieces.back().top + m_pieces.back().height;
}

void TParagraphLines::breakFrom(double y, const Stop &stop, int editEnd, TParagraphLines *after, int validFrom,
                                int shift)
{
    const QString &text = m_text;
    const Style &style = m_style;
    const int n = int(text.size());
    int pos = m_frontier;
    // The first of the donor's pieces a new line could meet.
    size_t candidate = after ? after->m_pieces.size() : 0;
    if (after)
        for (size_t i = 0; i < after->m_pieces.size(); ++i) {
            const Piece &p = after->m_pieces[i];
            // Never the paragraph's first piece: its first line has the
            // first-line indent.
            if (p.start > 0 && p.start >= validFrom && p.start + shift >= editEnd) {
                candidate = i;
                break;
            }
        }
    int window = kWindow;
    int made = 0;
    while (pos < n) {
        const int end = qMin(n, pos + window);
        const bool reachesEnd = end == n;
        auto tl = std::make_unique<QTextLayout>(text.mid(pos, end - pos), style.font);
        if (style.option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere && !breaksInside(tl->text())) {
            QTextOption anywhere = style.option;
            anywhere.setWrapMode(QTextOption::WrapAnywhere);
            tl->setTextOption(anywhere);
        } else {
            tl->setTextOption(style.option);
        }
        tl->setFormats(formatsIn(style.formats, pos, end));
        // The glyphs shaped while breaking are kept for drawing.
        tl->setCacheEnabled(true);
        std::vector<QTextLine> lines;
        std::vector<double> tops;
        double ly = 0;
        tl->beginLayout();
        for (;;) {
            QTextLine line = tl->createLine();
            if (!line.isValid())
                break;
            const double indent = pos == 0 && lines.empty() ? style.firstIndent : 0;
            line.setLineWidth(qMax(1.0, style.width - style.left - style.right - indent));
            line.setPosition(QPointF(style.x + style.left + indent, ly));
            tops.push_back(ly);
            ly += style.lineHeight ? style.lineHeight(line) : line.height();
            lines.push_back(line);
        }
        tl->endLayout();
        // The last two lines of a window that stops inside the text may
        // break otherwise once the text goes on: they belong to the next.
        const int trusted = reachesEnd ? int(lines.size()) : int(lines.size()) - 2;
        if (trusted <= 0) {
            window *= 2;
            continue;
        }
        tops.push_back(ly);
        placeRunLines(*tl, pos, lines, tops);
        int keep = trusted;
        bool aligned = false;
        if (after && candidate < after->m_pieces.size()) {
            const int last = reachesEnd ? trusted - 1 : trusted;
            for (int i = 1; i <= last; ++i) {
                const int s = pos + lines[size_t(i)].textStart();
                if (s < editEnd)
                    continue;
                while (candidate < after->m_pieces.size() && after->m_pieces[candidate].start + shift < s)
                    ++candidate;
                if (candidate < after->m_pieces.size() && after->m_pieces[candidate].start + shift == s) {
                    keep = i;
                    aligned = true;
                    break;
                }
            }
        }
        for (size_t i = size_t(keep); i < lines.size(); ++i)
            lines[i].setPosition(QPointF(lines[i].x(), OutOfSight + double(i)));
        Piece piece;
        piece.start = pos;
        piece.length = keep < int(lines.size()) ? lines[size_t(keep)].textStart()
                                                : lines.back().textStart() + lines.back().textLength();
        piece.lines = keep;
        piece.top = y;
        piece.height = tops[size_t(keep)];
        piece.layout = std::move(tl);
        y += piece.height;
        pos += piece.length;
        m_pieces.push_back(std::move(piece));
        ++m_made;
        ++made;
        if (aligned) {
            // From here on the lines are those of before the edit.
            const double dy = y - after->m_pieces[candidate].top;
            for (size_t i = candidate; i < after->m_pieces.size(); ++i) {
                Piece &p = after->m_pieces[i];
                p.start += shift;
                p.top += dy;
                m_pieces.push_back(std::move(p));
            }
            m_frontier = after->complete() ? n : after->m_frontier + shift;
            if (!after->complete()) {
                m_restHeight = after->m_height - after->madeHeight();
                m_restFrom = m_frontier;
            }
            return;
        }
        if (reachesEnd)
            break;
        const bool aimed = stop.position >= 0 || stop.y >= 0;
        if (aimed && (stop.position < 0 || pos > stop.position) && (stop.y < 0 || y > stop.y))
            break;
        if (stop.limit >= 0 && pos > stop.limit)
            break;
        if (stop.pieces >= 0 && made >= stop.pieces)
            break;
        window = kWindow;
    }
    m_frontier = pos >= n ? n : pos;
}

// Qt gives a line broken inside a run without break opportunities the
// height of everything it measured of the run, up to the end of the window:
// with fonts that vary along the run that height would depend on where the
// window ended. Such lines take the height of their own text instead.
void TParagraphLines::placeRunLines(const QTextLayout &layout, int pos, std::vector<QTextLine> &lines,
                                    std::vector<double> &tops) const
{
    const QList<QTextLayout::FormatRange> formats = layout.formats();
    bool fontsVary = false;
    for (qsizetype i = 0; i < formats.size() && !fontsVary; ++i)
        fontsVary = formats[i].format.font().resolve(m_style.font) != m_style.font
                    || (i > 0 && formats[i].format.font() != formats[i - 1].format.font());
    if (!fontsVary)
        return;
    const QString text = layout.text();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    double y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        QTextLine &line = lines[i];
        const int end = line.textStart() + line.textLength();
        double h = m_style.lineHeight ? m_style.lineHeight(line) : line.height();
        breaks.setPosition(end);
        if (end < text.size() && !breaks.isAtBoundary()) {
            QTextLayout own(text.mid(line.textStart(), line.textLength()), m_style.font);
            QTextOption option = m_style.option;
            option.setWrapMode(QTextOption::NoWrap);
            own.setTextOption(option);
            own.setFormats(formatsIn(m_style.formats, pos + line.textStart(), pos + end));
            own.beginLayout();
            QTextLine alone = own.createLine();
            own.endLayout();
            if (alone.isValid())
                h = m_style.lineHeight ? m_style.lineHeight(alone) : alone.height();
        }
        line.setPosition(QPointF(line.x(), y));
        tops[i] = y;
        y += h;
    }
    tops.back() = y;
}

void TParagraphLines::finish()
{
    int lines = 0;
    for (Piece &p : m_pieces) {
        p.firstLine = lines;
        lines += p.lines;
    }
    m_lineCount = lines;
    const double made = madeHeight();
    m_height = made;
    const int rest = int(m_text.size()) - m_frontier;
    if (rest > 0) {
        if (m_restHeight >= 0 && m_restFrom < m_text.size()) {
            // The estimate taken over, for what is still left of its text.
            m_height += m_restHeight * rest / (int(m_text.size()) - m_restFrom);
        } else if (m_frontier > 0 && made > m_style.top) {
            // The text beyond the frontier, at the density of the lines so far.
            m_height += (made - m_style.top) * rest / m_frontier;
        } else {
            const QFontMetricsF fm(m_style.font);
            const double room = qMax(1.0, m_style.width - m_style.left - m_style.right);
            m_height += std::ceil(rest * fm.averageCharWidth() / room) * fm.lineSpacing();
        }
    }
}

double TParagraphLines::heightFrom(int position) const
{
    const int n = int(m_text.size());
    if (position >= m_frontier)
        return n > m_frontier ? (m_height - madeHeight()) * (n - position) / (n - m_frontier) : 0;
    const Line l = lineForPosition(position);
    return l.line.isValid() ? m_height - (l.top + l.line.y()) : m_height - madeHeight();
}

std::pair<double, double> TParagraphLines::madeSpan() const
{
    if (m_made == 0 || size_t(m_firstMade) >= m_pieces.size())
        return {0, 0};
    const Piece &first = m_pieces[size_t(m_firstMade)];
    const Piece &last = m_pieces[size_t(qMin(int(m_pieces.size()) - 1, m_firstMade + m_made - 1))];
    return {qMax(first.top, m_changedTop), last.top + last.height};
}

int TParagraphLines::pieceAt(int position) const
{
    if (m_pieces.empty())
        return -1;
    const auto it = std::upper_bound(m_pieces.begin(), m_pieces.end(), position,
                                     [](int pos, const Piece &p) { return pos < p.start; });
    return qMax(0, int(it - m_pieces.begin()) - 1);
}

int TParagraphLines::pieceAtY(double y) const
{
    if (m_pieces.empty())
        return -1;
    const auto it = std::upper_bound(m_pieces.begin(), m_pieces.end(), y,
                                     [](double v, const Piece &p) { return v < p.top; });
    return qMax(0, int(it - m_pieces.begin()) - 1);
}

TParagraphLines::Line TParagraphLines::lineForPosition(int position) const
{
    const int i = pieceAt(position);
    if (i < 0)
        return {};
    const Piece &p = m_pieces[size_t(i)];
    const int rel = qBound(0, position - p.start, p.length);
    // The last line of the piece holds its end only when no piece follows.
    int number = p.lines - 1;
    for (int k = 0; k < p.lines; ++k) {
        const QTextLine l = p.layout->lineAt(k);
        if (rel < l.textStart() + l.textLength()) {
            number = k;
            break;
        }
    }
    return Line{p.layout->lineAt(number), p.start, p.top, p.firstLine + number};
}

TParagraphLines::Line TParagraphLines::lineAt(int number) const
{
    if (m_pieces.empty() || number < 0 || number >= m_lineCount)
        return {};
    const auto it = std::upper_bound(m_pieces.begin(), m_pieces.end(), number,
                                     [](int v, const Piece &p) { return v < p.firstLine; });
    const Piece &p = *(it - 1);
    return Line{p.layout->lineAt(number - p.firstLine), p.start, p.top, number};
}

TParagraphLines::Line TParagraphLines::lineAtY(double y) const
{
    const int i = pieceAtY(y);
    if (i < 0)
        return {};
    const Piece &p = m_pieces[size_t(i)];
    const double rel = y - p.top;
    int number = p.lines - 1;
    for (int k = 0; k < p.lines; ++k) {
        const QTextLine l = p.layout->lineAt(k);
        if (rel < l.y() + l.height()) {
            number = k;
            break;
        }
    }
    return Line{p.layout->lineAt(number), p.start, p.top, p.firstLine + number};
}

void TParagraphLines::draw(QPainter *painter, const QPointF &offset, const QList<QTextLayout::FormatRange> &selections,
                           const QRectF &clip) const
{
    const double from = clip.isValid() ? clip.top() - offset.y() : 0;
    const double to = clip.isValid() ? clip.bottom() - offset.y() : m_height;
    for (int i = qMax(0, pieceAtY(from)); i < int(m_pieces.size()); ++i) {
        const Piece &p = m_pieces[size_t(i)];
        if (p.top > to)
            break;
        if (p.top + p.height < from || p.lines == 0)
            continue;
        QList<QTextLayout::FormatRange> own;
        for (const QTextLayout::FormatRange &s : selections) {
            const int a = qMax(s.start, p.start), b = qMin(s.start + s.length, p.start + p.length);
            if (b > a)
                own << QTextLayout::FormatRange{a - p.start, b - a, s.format};
        }
        // Always a clip, and never below the piece's own lines: the layout
        // holds lines beyond them that must not be drawn.
        const double top = qMax(from, p.top), bottom = qMin(to, p.top + p.height);
        const QRectF pieceClip(clip.isValid() ? clip.left() : -1e9, offset.y() + top,
                               clip.isValid() ? clip.width() : 2e9, qMax(0.001, bottom - top - 0.001));
        p.layout->draw(painter, offset + QPointF(0, p.top), own, pieceClip);
    }
}

void TParagraphLines::drawCursor(QPainter *painter, const QPointF &offset, int position, int width) const
{
    const int i = pieceAt(position);
    if (i < 0)
        return;
    const Piece &p = m_pieces[size_t(i)];
    p.layout->drawCursor(painter, offset + QPointF(0, p.top), qBound(0, position - p.start, p.length), width);
}
