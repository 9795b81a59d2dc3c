#pragma once

#include "Conversion.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace converters {

// The program's conversions, run one after another (they share one
// LibreOffice profile) while the windows stay in use. Each is reported to its
// own continuation when it ends, whatever the end.
class TConversionQueue : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const TConversion &)>;

    explicit TConversionQueue(QObject *parent = nullptr);
    // Stops the one running; those waiting never start.
    ~TConversionQueue() override;

    // Takes the conversion and starts it once those before it have ended.
    // `done` is called once with it when it has ended (done, failed or
    // cancelled); it is deleted afterwards.
    void add(TConversion *conversion, Done done);

    TConversion *current() const;
    // Behind the current one.
    int waiting() const { return int(m_entries.size()) - (m_entries.isEmpty() ? 0 : 1); }
    bool isBusy() const { return !m_entries.isEmpty(); }
    // Whether a conversion of this direction for this path is queued or runs.
    bool contains(TConversion::Direction direction, const QString &path) const;

    // Stops the current conversion; the next one starts.
    void cancelCurrent();
    // Stops the current one and drops those waiting (or only those of one
    // direction), each reported as cancelled.
    void cancelAll(std::optional<TConversion::Direction> only = std::nullopt);

signals:
    // The current conversion or the number waiting changed.
    void changed();
    // A conversion's continuation has run.
    void ended();

private:
    struct Entry
    {
        TConversion *conversion;
        Done done;
    };
    void startNext();
    void finish(TConversion *conversion);

    QList<Entry> m_entries; // the first one runs
};

} // namespace converters
