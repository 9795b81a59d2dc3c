/*
 * Keeps one language's user words in a file and in memory: an ordered list for writing the file
 * back and a set for lookups, both filled together by load and add.
 */
#include "UserDictionary.h"

#include "common/ByteIO.h"

#include <QDir>
#include <QFileInfo>

TUserDictionary::TUserDictionary(const QString &path)
    : m_path(path)
{
}

QString TUserDictionary::pathFor(const QString &dataFolderBase, const QString &locale)
{
    // The base is joined without a separator, so it must end with one: "/data/" and "en_US" give
    // "/data/Spelling/en_US.txt".
    return dataFolderBase + QStringLiteral("Spelling/") + locale + QStringLiteral(".txt");
}

bool TUserDictionary::load(QString *error)
{
    // Clearing first means a failed read leaves the dictionary empty.
    m_words.clear();
    m_set.clear();
    if (!QFileInfo::exists(m_path))
        return true;
    QByteArray bytes;
    if (!byteio::readFile(m_path, bytes, error))
        return false;
    // Trimming each line also drops the "\r" of CR LF line ends.
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString word = line.trimmed();
        if (word.isEmpty() || m_set.contains(word))
            continue;
        m_set.insert(word);
        m_words << word;
    }
    return true;
}

bool TUserDictionary::add(const QString &word, QString *error)
{
    const QString w = word.trimmed();
    // Blank words, words holding a line break and known words return success without writing
    // anything.
    if (w.isEmpty() || w.contains(QLatin1Char('\n')) || m_set.contains(w))
        return true;
    QByteArray bytes;
    for (const QString &known : std::as_const(m_words))
        bytes += known.toUtf8() + '\n';
    bytes += w.toUtf8() + '\n';
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (!byteio::writeFileAtomically(m_path, bytes, error))
        return false;
    m_words << w;
    m_set.insert(w);
    return true;
}
