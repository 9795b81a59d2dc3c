#include "SearchThread.h"

#include <QElapsedTimer>

TSearchThread::TSearchThread(const QString &text, quint8 options, QList<TSearchDocument> documents, QObject *parent)
    : QThread(parent)
    , m_finder(text, options)
    , m_documents(std::move(documents))
    , m_skip(std::make_unique<std::atomic<bool>[]>(std::size_t(m_documents.size())))
{
    qRegisterMetaType<QList<TSearchRow>>();
}

TSearchThread::~TSearchThread()
{
    Stop();
    wait();
}

void TSearchThread::skipDocument(int index)
{
    if (index >= 0 && index < m_documents.size())
        m_skip[index] = true;
}

void TSearchThread::run()
{
    QList<TSearchRow> batch;
    bool first = true;
    QElapsedTimer sinceHandOver;
    sinceHandOver.start();
    auto handOver = [&] {
        // Rows of a document closed meanwhile are dropped.
        batch.removeIf([this](const TSearchRow &row) { return skipped(row.document); });
        if (!batch.isEmpty() && !m_stop) {
            emit rowsFound(batch);
            first = false;
        }
        batch.clear();
        sinceHandOver.restart();
    };
    // The first rows go as soon as their document is done, so that the user
    // sees a result at once; after that a batch goes when it is full or has
    // waited a moment. Every hand-over costs the list a relayout, so fewer
    // and larger batches keep a search of many rows fast.
    for (int d = 0; d < m_documents.size() && !m_stop; ++d) {
        m_finder.each(m_documents[d].text, [&](qsizetype at) {
            if (m_stop || skipped(d))
                return false;
            batch.append({d, int(at + 1)});
            if (batch.size() >= kBatchRows || ((batch.size() & 255) == 0 && sinceHandOver.elapsed() >= kBatchMs))
                handOver();
            return true;
        });
        if (first || sinceHandOver.elapsed() >= kBatchMs)
            handOver();
    }
    handOver();
}
