#include "MimeAppsList.h"

#include "common/ByteIO.h"

#include <QStandardPaths>

namespace {
const QString kDefaults = QStringLiteral("Default Applications");

bool isSectionHeader(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']');
}
} // namespace

TMimeAppsList::TMimeAppsList(const QString &path)
    : m_path(path)
{
    QByteArray data;
    if (byteio::readFile(path, data) && !data.isEmpty()) {
        m_lines = QString::fromUtf8(data).split(u'\n');
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
    }
}

QString TMimeAppsList::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list");
}

int TMimeAppsList::findSection(const QString &name) const
{
    const QString header = u'[' + name + u']';
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines.at(i).trimmed() == header)
            return i;
    return -1;
}

int TMimeAppsList::findEntry(int section, const QString &key) const
{
    for (int i = section + 1; i < m_lines.size() && !isSectionHeader(m_lines.at(i)); ++i) {
        const QString line = m_lines.at(i);
        const int eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed() == key)
            return i;
    }
    return -1;
}

QString TMimeAppsList::defaultFor(const QString &mimeType) const
{
    const int section = findSection(kDefaults);
    if (section < 0)
        return QString();
    const int entry = findEntry(section, mimeType);
    if (entry < 0)
        return QString();
    const QString value = m_lines.at(entry).mid(m_lines.at(entry).indexOf(u'=') + 1).trimmed();
    return value.split(u';', Qt::SkipEmptyParts).value(0);
}

void TMimeAppsList::setDefault(const QString &mimeType, const QString &desktopId)
{
    int section = findSection(kDefaults);
    if (section < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << u'[' + kDefaults + u']';
        section = int(m_lines.size()) - 1;
    }
    const QString line = mimeType + u'=' + desktopId + u';';
    const int entry = findEntry(section, mimeType);
    if (entry >= 0) {
        m_lines[entry] = line;
        return;
    }
    int end = section + 1;
    while (end < m_lines.size() && !isSectionHeader(m_lines.at(end)))
        ++end;
    // Keep a blank line that separates sections after the new entry.
    while (end > section + 1 && m_lines.at(end - 1).trimmed().isEmpty())
        --end;
    m_lines.insert(end, line);
}

void TMimeAppsList::removeDefault(const QString &mimeType)
{
    const int section = findSection(kDefaults);
    if (section < 0)
        return;
    const int entry = findEntry(section, mimeType);
    if (entry >= 0)
        m_lines.removeAt(entry);
}

bool TMimeAppsList::save() const
{
    QString text = m_lines.join(u'\n');
    if (!text.isEmpty())
        text += u'\n';
    return byteio::writeFileAtomically(m_path, text.toUtf8());
}
