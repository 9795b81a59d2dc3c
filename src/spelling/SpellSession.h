#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

class QTextDocument;
class TSpellChecker;

// One run of the spelling check over a document: walks the words of a range
// in order, asks about each misspelt one, and carries out the answer.
// "Replace All" and "Skip All" hold for the rest of the run only.
class TSpellSession
{
public:
    enum class Action { Replace, ReplaceAll, Skip, SkipAll, Stop };
    struct Answer
    {
        Action action = Action::Skip;
        QString replacement;
    };

    TSpellSession(QTextDocument *document, const TSpellChecker &checker);

    // Words between "<" and ">" on one line are left alone.
    void setIgnoreMarkup(bool on) { m_ignoreMarkup = on; }

    // Asked about a misspelt word after it was selected.
    std::function<Answer(const QString &word, int position)> ask;
    // Selects the word in the view (by default nothing is shown).
    std::function<void(int position, int length)> select;
    // Replaces [position, position + length) with the text as one undoable
    // edit; by default the document is edited directly.
    std::function<void(int position, int length, const QString &text)> replace;

    // Checks the words that start in [start, end) (end < 0: to the end of
    // the document). Returns whether any misspelt word was met.
    bool run(int start = 0, int end = -1);
    // Whether the last run was stopped by the user.
    bool stopped() const { return m_stopped; }

    const QHash<QString, QString> &changeAll() const { return m_changeAll; }
    const QSet<QString> &skipAll() const { return m_skipAll; }

private:
    QTextDocument *m_document;
    const TSpellChecker &m_checker;
    bool m_ignoreMarkup = false;
    bool m_stopped = false;
    QHash<QString, QString> m_changeAll;
    QSet<QString> m_skipAll;
};
