#include "LineSort.h"

#include "TextConversions.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <thread>

namespace linesort {

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

void sort(QStringList &lines, const Options &options)
{
    // The "C" locale has no collation of its own (Qt compares code points
    // there and ignores the case setting): take the common one then.
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // One key per line, made once: comparing keys is far cheaper than
    // collating the strings again at every comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(lines.size()));
    for (const QString &line : std::as_const(lines))
        keys.push_back(collator.sortKey(line));
    std::vector<int> order(size_t(lines.size()));
    std::iota(order.begin(), order.end(), 0);
    const bool descending = options.descending;
    const auto before = [&keys, descending](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)]);
        return descending ? c > 0 : c < 0;
    };
    // Two halves on two threads, then one merge: long lists sort in about
    // half the time on a machine with more than one core.
    const size_t n = order.size();
    if (n > 50000 && std::thread::hardware_concurrency() > 1) {
        const auto middle = order.begin() + std::ptrdiff_t(n / 2);
        std::thread first([&] { std::sort(order.begin(), middle, before); });
        std::sort(middle, order.end(), before);
        first.join();
        std::vector<int> merged(n);
        std::merge(order.begin(), middle, middle, order.end(), merged.begin(), before);
        order = std::move(merged);
    } else {
        std::sort(order.begin(), order.end(), before);
    }
    QStringList sorted;
    sorted.reserve(lines.size());
    for (int i : order)
        sorted << std::move(lines[i]);
    lines = std::move(sorted);
}

bool filter(QStringList &lines, const Options &options, const std::function<bool(int percent)> &progress)
{
    QStringList kept;
    kept.reserve(lines.size());
    const qsizetype total = lines.size();
    int lastPercent = -1;
    for (qsizetype i = 0; i < total; ++i) {
        const QString &line = lines.at(i);
        // The order of the rules matters: duplicates and emptiness are judged
        // before trimming. A removed line lets the next one be compared with
        // its own successor, as deleting from the list in place would.
        if (options.removeDuplicates && i + 1 < total && line == lines.at(i + 1))
            continue;
        if (options.removeEmpty && line.isEmpty())
            continue;
        if (options.removeIfContains && !options.contains.isEmpty() && line.contains(options.contains))
            continue;
        if (options.removeIfNotContains && (options.notContains.isEmpty() || !line.contains(options.notContains)))
            continue;
        kept << (options.trim ? textconv::trimLow(line) : line);
        if (progress) {
            // The window repaints when the figure changes, not on every line.
            const int percent = int(qRound64(double(i) * 100.0 / double(total)));
            if (percent != lastPercent) {
                lastPercent = percent;
                if (!progress(percent))
                    return false;
            }
        }
    }
    lines = std::move(kept);
    return true;
}

QString join(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

bool run(const QString &text, const Options &options, QString *result, const std::function<bool(int percent)> &progress)
{
    QStringList lines = splitLines(text);
    sort(lines, options);
    if (!filter(lines, options, progress))
        return false;
    *result = join(lines);
    return true;
}

} // namespace linesort
