#pragma once

#include "OccurrenceFinder.h"
#include "SearchText.h"

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

// One document as a search sees it: its text taken on the user-interface
// thread before the search starts (the editor itself is never touched
// here), with paragraph breaks as one character each.
struct TSearchDocument
{
    TSearchText text;
};

// One occurrence: the document's index in the list the search was given and
// the 1-based position of the occurrence in that document.
struct TSearchRow
{
    int document = 0;
    int position = 0;
};

// Finds every occurrence of a text in a list of documents, document after
// document, each in ascending position; overlapping occurrences all count
// ("aa" in "aaa" at 1 and 2). Rows are handed over in batches through
// rowsFound, which the receiver connects blocking: the worker waits until
// a batch was taken, then looks at its stop flag, so after Stop no new
// batch is made. The first batch is the first document's rows that has any.
class TSearchThread : public QThread
{
    Q_OBJECT
public:
    TSearchThread(const QString &text, quint8 options, QList<TSearchDocument> documents, QObject *parent = nullptr);
    ~TSearchThread() override;

    void Stop() { m_stop = true; }
    bool isStopped() const { return m_stop; }
    // A document that closed while the search runs: it is not searched any
    // further, and rows of it not yet handed over are dropped.
    void skipDocument(int index);

    // Rows are handed over at the latest after this many, or this long.
    static constexpr int kBatchRows = 65536;
    static constexpr int kBatchMs = 100;

signals:
    void rowsFound(const QList<TSearchRow> &rows);

protected:
    void run() override;

private:
    bool skipped(int index) const { return m_skip[index].load(std::memory_order_relaxed); }

    const TOccurrenceFinder m_finder;
    const QList<TSearchDocument> m_documents;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<std::atomic<bool>[]> m_skip;
};

Q_DECLARE_METATYPE(TSearchRow)
