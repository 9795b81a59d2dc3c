#pragma once

#include <QString>

#include <functional>

class QTextCursor;
class QTextDocument;

struct TFindOptions
{
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
};

// Find and replace over a document as the editor does it. A series of
// searches remembers where its first search started (the caret then) and
// whether it has wrapped: searching down runs from the selection's end to
// the end of the text, then once from the start up to the remembered place;
// searching up runs the other way. A failed search raises text-not-found and
// ends the series.
class TTextSearch
{
public:
    std::function<void(const QString &)> onTextNotFound;
    std::function<void(int)> onReplaceCount;

    // A new series, as opening the find or replace dialog starts one.
    void resetSeries();
    bool inSeries() const { return m_start >= 0; }

    // Selects the next match; false (and text-not-found) when there is none.
    bool findNext(QTextCursor &cursor, const QString &text, const TFindOptions &options);
    // Replaces the selection when it equals the find text (ignoring case),
    // then finds the next match.
    bool replace(QTextCursor &cursor, const QString &text, const QString &with, const TFindOptions &options);
    // Replaces the selection when it equals the find text, then every match
    // of the series, as one undoable action. Returns the count; raises
    // replace-count when it is above 0, text-not-found otherwise.
    int replaceAll(QTextCursor &cursor, const QString &text, const QString &with, const TFindOptions &options);

private:
    // The match in the text between low and high, searching in the given
    // direction; -1 when none.
    static int match(const QString &raw, const QString &text, const TFindOptions &options, int low, int high);
    bool search(QTextCursor &cursor, const QString &text, const TFindOptions &options, bool notify);
    // Replaces the selected match and selects the replacement.
    void replaceSelected(QTextCursor &cursor, const QString &text, const QString &with);
    // The selection equals the find text, whatever the case.
    static bool selectionMatches(const QTextCursor &cursor, const QString &text);

    int m_start = -1;
    bool m_wrapped = false;
};
