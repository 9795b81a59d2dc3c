/*
 * Walks the words of a range of one document, asks the ask callback what to do with each misspelt
 * one and carries out the answer. Change-all and skip-all answers are remembered for the rest of
 * the run. The scanner reads a snapshot of the text, and shift turns its positions into the live
 * document's positions after replacements. run returns whether any misspelt word was found, and
 * Stop ends it early with m_stopped set.
 */
#include "SpellSession.h"

#include "SpellChecker.h"
#include "SpellWords.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

TSpellSession::TSpellSession(QTextDocument *document, const TSpellChecker &checker)
    : m_document(document)
    , m_checker(checker)
{
}

bool TSpellSession::run(int start, int end)
{
    // The remembered answers last one run only.
    m_changeAll.clear();
    m_skipAll.clear();
    m_stopped = false;
    // A negative end means to the end of the document.
    if (end < 0)
        end = std::numeric_limits<int>::max();

    // A snapshot of the text: positions in it are the document's until a
    // replacement moves the words after it by `shift`.
    const QString text = m_document->toRawText();
    // Markup never spans a line, so the walk may begin at the start of the
    // paragraph that holds the range's start.
    const QTextBlock first = m_document->findBlock(qMax(0, start));
    spellwords::TWordScanner scanner(text, first.isValid() ? first.position() : 0);
    int shift = 0;
    bool found = false;
    spellwords::TWord w;
    while (scanner.next(w)) {
        // Replacing a 4-letter word with 6 letters makes shift 2, so a word at 50 in the snapshot
        // is at 52 in the document.
        const int position = w.start + shift;
        if (position >= end)
            break;
        // Words of the first paragraph that come before start are passed over here.
        if (position < start || (m_ignoreMarkup && w.inMarkup))
            continue;
        // Skip-all matches the exact text, case included.
        if (m_skipAll.contains(w.text) || m_checker.isCorrect(w.text))
            continue;
        found = true;
        if (select)
            select(position, w.length);
        Answer answer;
        // A word answered with change-all earlier is replaced without asking again.
        const auto known = m_changeAll.constFind(w.text);
        if (known != m_changeAll.cend())
            answer = {Action::Replace, *known};
        else if (ask)
            answer = ask(w.text, position);
        switch (answer.action) {
        case Action::ReplaceAll:
            m_changeAll.insert(w.text, answer.replacement);
            [[fallthrough]];
        case Action::Replace: {
            // Given the callback, the caller makes the edit; otherwise a cursor replaces the word
            // directly.
            if (replace) {
                replace(position, w.length, answer.replacement);
            } else {
                QTextCursor c(m_document);
                c.setPosition(position);
                c.setPosition(position + w.length, QTextCursor::KeepAnchor);
                c.insertText(answer.replacement);
            }
            const int delta = int(answer.replacement.size()) - w.length;
            shift += delta;
            // Only a finite end moves, so the maximum is never pushed past.
            if (end != std::numeric_limits<int>::max())
                end += delta;
            break;
        }
        case Action::SkipAll:
            m_skipAll.insert(w.text);
            break;
        case Action::Skip:
            break;
        case Action::Stop:
            m_stopped = true;
            // found is true here, since this word was misspelt.
            return found;
        }
    }
    return found;
}
