#include "ConversionQueue.h"

namespace converters {

TConversionQueue::TConversionQueue(QObject *parent)
    : QObject(parent)
{
}

TConversionQueue::~TConversionQueue()
{
    // Nobody is left to tell.
    const QList<Entry> entries = std::exchange(m_entries, {});
    for (const Entry &e : entries) {
        e.conversion->disconnect(this);
        delete e.conversion; // stops it
    }
}

TConversion *TConversionQueue::current() const
{
    return m_entries.isEmpty() ? nullptr : m_entries.first().conversion;
}

bool TConversionQueue::contains(TConversion::Direction direction, const QString &path) const
{
    for (const Entry &e : m_entries)
        if (e.conversion->direction() == direction && e.conversion->path() == path)
            return true;
    return false;
}

void TConversionQueue::add(TConversion *conversion, Done done)
{
    conversion->setParent(this);
    // Queued: a conversion that cannot start ends inside start(), and its
    // continuation must not run inside add().
    connect(conversion, &TConversion::finished, this, [this, conversion] { finish(conversion); }, Qt::QueuedConnection);
    m_entries.append({conversion, std::move(done)});
    if (m_entries.size() == 1)
        startNext();
    emit changed();
}

void TConversionQueue::startNext()
{
    if (!m_entries.isEmpty())
        m_entries.first().conversion->start();
}

void TConversionQueue::finish(TConversion *conversion)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].conversion == conversion)
            at = i;
    if (at < 0)
        return;
    const Entry entry = m_entries.takeAt(at);
    // The next one works while this one's continuation asks or reports.
    if (at == 0)
        startNext();
    emit changed();
    if (entry.done)
        entry.done(*conversion);
    conversion->deleteLater();
    emit ended();
}

void TConversionQueue::cancelCurrent()
{
    if (TConversion *c = current())
        c->cancel();
}

void TConversionQueue::cancelAll(std::optional<TConversion::Direction> only)
{
    // Those waiting first, so that cancelling the current one starts none of
    // them.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        TConversion *c = m_entries[i].conversion;
        if (!only || c->direction() == *only)
            c->cancel();
    }
}

} // namespace converters
