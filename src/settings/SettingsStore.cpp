/*
 * Keeps the whole INI file in memory as a tree of escaped key paths and escaped value names, read
 * once when the store is built. Every write or delete is escaped, applied to that tree at once so
 * later reads see it, and logged as a pending change. sync re-reads the file, replays the log over
 * it, replaces the file atomically and then adopts the merged tree. parse and serialize convert
 * between the tree and INI text, escaping values so that each stays on one line.
 */
#include "SettingsStore.h"

#include "common/ByteIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names and key components are percent-encoded where they could be taken for
// INI syntax or a path separator; everything else, letters of any script
// included, stays readable.
QString escapeName(const QString &name)
{
    // Examples: "50%" becomes "50%25", "a/b" becomes "a%2Fb", and a leading ";" becomes "%3B".
    // Only characters below 0x80 are escaped, so each escape has exactly two hex digits, the width
    // unescapeName reads.
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool edgeSpace = c == u' ' && (i == 0 || i == name.size() - 1);
        const bool lineStart = i == 0 && (c == u';' || c == u'#');
        if (c == u'%' || c == u'/' || c == u'\\' || c == u'=' || c == u'[' || c == u']' || c.unicode() < 0x20
            || c.unicode() == 0x7F || edgeSpace || lineStart)
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString unescapeName(const QString &name)
{
    // Names without a percent sign need no work. A "%" not followed by two hex digits is kept as
    // it is.
    if (!name.contains(u'%'))
        return name;
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        bool ok = false;
        const uint code = name.at(i) == u'%' && i + 2 < name.size() ? QStringView(name).mid(i + 1, 2).toUInt(&ok, 16) : 0;
        if (ok) {
            out += QChar(char16_t(code));
            i += 2;
        } else {
            out += name.at(i);
        }
    }
    return out;
}

// Key paths are written by the program with "/" between subkeys; a backslash
// inside a component stands for a "/" of the name (see child()), since
// registry key names never hold a backslash themselves.
QString escapeKey(const QString &key)
{
    // Empty parts are dropped, so "/Options/" and "Options" name the same key. Trace:
    // child("Bookmarks", "a/b") gives "Bookmarks/a\b"; that becomes "Bookmarks/a%2Fb" here, and
    // subkeys lists it as "a/b" again.
    QStringList parts = key.split(u'/', Qt::SkipEmptyParts);
    for (QString &p : parts)
        p = escapeName(QString(p).replace(u'\\', u'/'));
    return parts.join(u'/');
}

QString escapeValue(const QString &value)
{
    // Backslash, LF and CR are escaped so a value never breaks its line: x, CR, LF, y is written
    // as x\r\ny on one line.
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeValue(QStringView value)
{
    // A backslash before any other character yields that character, so a doubled backslash reads
    // back as one; a lone trailing backslash is kept.
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\\' && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            out += value.at(i);
        }
    }
    return out;
}

bool lessIgnoringCase(const QString &a, const QString &b)
{
    // Ties under the case-insensitive compare fall back to the exact compare, so "abc" and "ABC"
    // still get a fixed order and std::sort gets a strict ordering.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

TSettingsStore::TSettingsStore()
    : TSettingsStore(defaultPath())
{
}

TSettingsStore::TSettingsStore(const QString &iniPath)
    : m_path(iniPath)
{
    // A missing or unreadable file gives an empty tree, so every read then returns its default.
    m_tree = readFile();
}

TSettingsStore::~TSettingsStore() = default;

QString TSettingsStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Velloran/Quillora.ini");
}

QString TSettingsStore::child(const QString &key, const QString &name)
{
    return key + u'/' + QString(name).replace(u'/', u'\\');
}

TSettingsStore::Tree TSettingsStore::readFile() const
{
    QByteArray text;
    if (!byteio::readFile(m_path, text))
        return {};
    return parse(text);
}

TSettingsStore::Tree TSettingsStore::parse(const QByteArray &text)
{
    Tree tree;
    QString section;
    const QString all = QString::fromUtf8(text);
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Blank and comment lines are skipped. Lines before any section header go into the section
        // with an empty name.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).toString();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line with no "=", or with "=" first, has no name and is dropped. Only the first "="
        // splits the line, and a later duplicate name replaces the earlier value.
        if (eq <= 0)
            continue;
        tree[section].insert(line.left(eq).toString(), unescapeValue(line.mid(eq + 1)));
    }
    return tree;
}

QByteArray TSettingsStore::serialize(const Tree &tree)
{
    // Sections and names are sorted ignoring case, so the same tree always gives the same text.
    // Empty sections are left out, and a blank line separates the others.
    QStringList sections = tree.keys();
    std::sort(sections.begin(), sections.end(), lessIgnoringCase);
    QString out;
    for (const QString &section : sections) {
        const QMap<QString, QString> &values = tree.value(section);
        if (values.isEmpty())
            continue;
        if (!out.isEmpty())
            out += u'\n';
        out += u'[' + section + QStringLiteral("]\n");
        QStringList names = values.keys();
        std::sort(names.begin(), names.end(), lessIgnoringCase);
        for (const QString &name : names)
            out += name + u'=' + escapeValue(values.value(name)) + u'\n';
    }
    return out.toUtf8();
}

void TSettingsStore::applyChange(Tree &tree, const Change &change)
{
    switch (change.kind) {
    case Change::Set:
        tree[change.key].insert(change.name, change.value);
        break;
    case Change::RemoveValue: {
        auto it = tree.find(change.key);
        if (it != tree.end()) {
            it->remove(change.name);
            // A key left with no values is erased, so it is no longer listed by subkeys or written
            // to the file.
            if (it->isEmpty())
                tree.erase(it);
        }
        break;
    }
    case Change::RemoveKey: {
        // The trailing slash keeps a delete of "Print" from also removing "Printers", while
        // "Print/HeaderFont" goes with it.
        const QString prefix = change.key + u'/';
        for (auto it = tree.begin(); it != tree.end();) {
            if (it.key() == change.key || it.key().startsWith(prefix))
                it = tree.erase(it);
            else
                ++it;
        }
        break;
    }
    }
}

void TSettingsStore::record(const Change &change)
{
    applyChange(m_tree, change);
    m_pending << change;
}

bool TSettingsStore::contains(const QString &key, const QString &name) const
{
    const auto it = m_tree.constFind(escapeKey(key));
    return it != m_tree.cend() && it->contains(escapeName(name));
}

QString TSettingsStore::readString(const QString &key, const QString &name, const QString &def) const
{
    const auto it = m_tree.constFind(escapeKey(key));
    if (it == m_tree.cend())
        return def;
    const auto v = it->constFind(escapeName(name));
    return v == it->cend() ? def : *v;
}

int TSettingsStore::readInteger(const QString &key, const QString &name, int def) const
{
    // Checked first so that a missing value returns def without parsing. Example: " 12 " reads as
    // 12, while "1.5" or "abc" fail to parse and also give def.
    if (!contains(key, name))
        return def;
    bool ok = false;
    const int value = readString(key, name, QString()).trimmed().toInt(&ok, 10);
    return ok ? value : def;
}

bool TSettingsStore::readBool(const QString &key, const QString &name, bool def) const
{
    // Any non-zero integer is true; text that is not an integer returns def.
    return readInteger(key, name, def ? 1 : 0) != 0;
}

double TSettingsStore::readDouble(const QString &key, const QString &name, double def) const
{
    if (!contains(key, name))
        return def;
    bool ok = false;
    const double value = readString(key, name, QString()).trimmed().toDouble(&ok);
    return ok ? value : def;
}

void TSettingsStore::writeString(const QString &key, const QString &name, const QString &value)
{
    record({Change::Set, escapeKey(key), escapeName(name), value});
}

void TSettingsStore::writeInteger(const QString &key, const QString &name, int value)
{
    writeString(key, name, QString::number(value));
}

void TSettingsStore::writeBool(const QString &key, const QString &name, bool value)
{
    writeString(key, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettingsStore::writeDouble(const QString &key, const QString &name, double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Negative zero is forced to "-0" so that its sign bit survives the round trip through
    // readDouble.
    if (value == 0 && std::signbit(value))
        text = QStringLiteral("-0");
    writeString(key, name, text);
}

QStringList TSettingsStore::subkeys(const QString &key) const
{
    const QString k = escapeKey(key);
    // An empty key uses an empty prefix, so the first component of every key path is listed.
    // Example: with paths "Bookmarks/a", "Bookmarks/a/x" and "Bookmarks/b", listing "Bookmarks"
    // gives "a" and "b".
    const QString prefix = k.isEmpty() ? QString() : k + u'/';
    QStringList out;
    for (auto it = m_tree.cbegin(); it != m_tree.cend(); ++it) {
        if (!it.key().startsWith(prefix) || it.key().size() == prefix.size())
            continue;
        const QString first = unescapeName(it.key().mid(prefix.size()).section(u'/', 0, 0));
        if (!out.contains(first))
            out << first;
    }
    std::sort(out.begin(), out.end(), lessIgnoringCase);
    return out;
}

QStringList TSettingsStore::valueNames(const QString &key) const
{
    QStringList out;
    const auto it = m_tree.constFind(escapeKey(key));
    if (it != m_tree.cend())
        for (const QString &n : it->keys())
            out << unescapeName(n);
    std::sort(out.begin(), out.end(), lessIgnoringCase);
    return out;
}

void TSettingsStore::deleteValue(const QString &key, const QString &name)
{
    record({Change::RemoveValue, escapeKey(key), escapeName(name), QString()});
}

void TSettingsStore::deleteKey(const QString &key)
{
    record({Change::RemoveKey, escapeKey(key), QString(), QString()});
}

bool TSettingsStore::sync()
{
    // With nothing pending, the file is neither read nor written and true is returned.
    if (m_pending.isEmpty())
        return true;
    // Another copy of the program may have written since this one read the
    // file; only this copy's own changes are laid over it.
    Tree merged = readFile();
    for (const Change &c : m_pending)
        applyChange(merged, c);

    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    const QByteArray path = QFile::encodeName(m_path);
    if (!info.exists()) {
        // Created for the user alone before anything is written; a rewrite
        // keeps the mode of the file it replaces.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    } else {
        ::chmod(path.constData(), 0600);
    }
    // On failure, neither m_tree nor m_pending changes, so the next sync replays the same changes.
    if (!byteio::writeFileAtomically(m_path, serialize(merged)))
        return false;
    // Adopting the merged tree makes values written meanwhile by another copy visible to later
    // reads.
    m_tree = merged;
    m_pending.clear();
    return true;
}
