/*
 * Finds and replaces text in the document's raw text, whose indices are document positions. search
 * chooses a range from the selection and the series state (m_start, m_wrapped), asks match for the
 * first or last hit in it, and wraps once before failing; a failure resets the series.
 * replaceSelected keeps m_start in step with each edit, so replace and replaceAll can search
 * between edits. replaceAll puts all its edits in one edit block.
 */
#include "TextSearch.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

void TTextSearch::resetSeries()
{
    // An m_start of -1 marks no series; the next search takes the caret as its start.
    m_start = -1;
    m_wrapped = false;
}

int TTextSearch::match(const QString &raw, const QString &text, const TFindOptions &options, int low, int high)
{
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int len = int(text.size());
    // An empty find text, or a range shorter than it, has no match.
    if (len == 0 || high - low < len)
        return -1;
    const QStringView range = QStringView(raw).mid(low, high - low);
    auto whole = [&](int at) {
        if (!options.wholeWord)
            return true;
        // Whole-word checks read the characters of raw beside the hit, even outside [low, high),
        // so a word character just past the range still rejects the hit.
        const bool before = at > 0 && isWordChar(raw.at(at - 1));
        const bool after = at + len < raw.size() && isWordChar(raw.at(at + len));
        return !before && !after;
    };
    if (options.down) {
        for (qsizetype i = range.indexOf(text, 0, cs); i >= 0; i = range.indexOf(text, i + 1, cs))
            if (whole(low + int(i)))
                return low + int(i);
    } else {
        // Starting at range.size() - len keeps every upward hit wholly inside the range; each
        // retry starts one before the last hit and stops after index 0.
        for (qsizetype i = range.lastIndexOf(text, range.size() - len, cs); i >= 0;
             i = i > 0 ? range.lastIndexOf(text, i - 1, cs) : -1)
            if (whole(low + int(i)))
                return low + int(i);
    }
    return -1;
}

bool TTextSearch::search(QTextCursor &cursor, const QString &text, const TFindOptions &options, bool notify)
{
    QTextDocument *doc = cursor.document();
    if (!doc || text.isEmpty())
        return false;
    // Positions of the raw text are the document's positions.
    const QString raw = doc->toRawText();
    const int end = int(raw.size());
    // The first search of a series remembers the caret as the place where the wrapped part ends.
    if (m_start < 0) {
        m_start = cursor.position();
        m_wrapped = false;
    }
    const int selStart = cursor.selectionStart(), selEnd = cursor.selectionEnd();
    int at = -1;
    // Down searches start at the selection's end, so the current match is skipped. Example: with
    // the caret at 50 in 200 characters, the first search covers 50..200, the wrap covers 0..50,
    // and later searches cover selEnd..50.
    if (options.down)
        at = match(raw, text, options, selEnd, m_wrapped ? m_start : end);
    else
        at = match(raw, text, options, m_wrapped ? m_start : 0, selStart);
    // Each series wraps only once; a second miss ends it.
    if (at < 0 && !m_wrapped) {
        m_wrapped = true;
        at = options.down ? match(raw, text, options, 0, m_start) : match(raw, text, options, m_start, end);
    }
    if (at < 0) {
        if (notify && onTextNotFound)
            onTextNotFound(text);
        resetSeries();
        return false;
    }
    cursor.setPosition(at);
    cursor.setPosition(at + int(text.size()), QTextCursor::KeepAnchor);
    return true;
}

bool TTextSearch::findNext(QTextCursor &cursor, const QString &text, const TFindOptions &options)
{
    return search(cursor, text, options, true);
}

void TTextSearch::replaceSelected(QTextCursor &cursor, const QString &text, const QString &with)
{
    const int start = cursor.selectionStart();
    cursor.insertText(with);
    // A replacement before the remembered start moves it, so the wrapped
    // part of the series still ends where it began.
    if (m_start > start)
        m_start += int(with.size() - text.size());
    // Selecting the replacement makes the next downward search start after it and the next upward
    // one end before it, so a replacement containing the find text is not matched again.
    cursor.setPosition(start);
    cursor.setPosition(start + int(with.size()), QTextCursor::KeepAnchor);
}

bool TTextSearch::selectionMatches(const QTextCursor &cursor, const QString &text)
{
    // Case is ignored here whatever matchCase says.
    return cursor.hasSelection() && cursor.selectedText().compare(text, Qt::CaseInsensitive) == 0;
}

bool TTextSearch::replace(QTextCursor &cursor, const QString &text, const QString &with, const TFindOptions &options)
{
    if (selectionMatches(cursor, text))
        replaceSelected(cursor, text, with);
    return findNext(cursor, text, options);
}

int TTextSearch::replaceAll(QTextCursor &cursor, const QString &text, const QString &with, const TFindOptions &options)
{
    int count = 0;
    cursor.beginEditBlock();
    if (selectionMatches(cursor, text)) {
        replaceSelected(cursor, text, with);
        ++count;
    }
    // These searches pass notify as false, so at most one not-found is raised, after the loop. The
    // loop ends when search fails, which also resets the series.
    while (search(cursor, text, options, false)) {
        replaceSelected(cursor, text, with);
        ++count;
    }
    cursor.endEditBlock();
    if (count > 0) {
        if (onReplaceCount)
            onReplaceCount(count);
    } else if (onTextNotFound) {
        onTextNotFound(text);
    }
    return count;
}
