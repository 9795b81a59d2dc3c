/*
 * Parses the texts of os-release and /proc/meminfo into the about box's lines. Two private helpers
 * each pull one key out of a text, and the public functions combine them. readAll gives empty
 * bytes for a file it cannot open, which the parsers treat as unknown and answer with an empty
 * string.
 */
#include "SystemInfo.h"

#include <QFile>
#include <QLocale>
#include <QSysInfo>

#include <cmath>

namespace systeminfo {

namespace {

// A value of os-release: KEY=value, the value possibly quoted.
QString osValue(const QByteArray &text, const char *key)
{
    const QByteArray prefix = QByteArray(key) + '=';
    // Only the first line with the key counts.
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.startsWith(prefix))
            continue;
        QByteArray value = line.mid(prefix.size());
        // Outer quotes are stripped only when both ends carry the same kind.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        QByteArray out;
        // A backslash is dropped and the character after it kept, so a\"b gives a"b; a backslash
        // at the very end stays.
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            out += value[i];
        }
        return QString::fromUtf8(out);
    }
    return {};
}

// A figure of /proc/meminfo in KiB, or -1.
qint64 meminfoValue(const QByteArray &text, const char *key)
{
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        bool ok = false;
        // From "MemTotal:   16318480 kB" the rest is trimmed to "16318480 kB" and its first word
        // is read; no number gives -1.
        const qint64 n = line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? n : -1;
    }
    return -1;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QString osLine(const QByteArray &osRelease, const QString &kernelRelease)
{
    QString name = osValue(osRelease, "PRETTY_NAME");
    const QString version = osValue(osRelease, "VERSION");
    if (name.isEmpty()) {
        name = osValue(osRelease, "NAME");
        if (!version.isEmpty())
            name += u' ' + version;
    } else if (!version.isEmpty() && !name.contains(version)) {
        name += u' ' + version;
    }
    name = name.trimmed();
    if (name.isEmpty())
        return {};
    return kernelRelease.isEmpty() ? name : QStringLiteral("%1 (Build %2)").arg(name, kernelRelease);
}

QString physicalMemory(const QByteArray &meminfo)
{
    const qint64 total = meminfoValue(meminfo, "MemTotal");
    if (total < 0)
        return {};
    return QLocale().toString(total) + QStringLiteral(" KB");
}

QString memoryInUse(const QByteArray &meminfo)
{
    const qint64 total = meminfoValue(meminfo, "MemTotal");
    const qint64 available = meminfoValue(meminfo, "MemAvailable");
    if (total <= 0 || available < 0)
        return {};
    // min keeps a MemAvailable above MemTotal from going negative: total 8000 and available 2000
    // give 6000 × 100 / 8000 = 75 %.
    const double share = double(total - std::min(available, total)) * 100.0 / double(total);
    return QStringLiteral("%1 %").arg(qint64(std::nearbyint(share)));
}

QByteArray readOsRelease()
{
    QByteArray text = readAll(QStringLiteral("/etc/os-release"));
    // /usr/lib/os-release is read only when /etc/os-release gives nothing.
    return text.isEmpty() ? readAll(QStringLiteral("/usr/lib/os-release")) : text;
}

QByteArray readMeminfo() { return readAll(QStringLiteral("/proc/meminfo")); }

QString kernelRelease() { return QSysInfo::kernelVersion(); }

} // namespace systeminfo
