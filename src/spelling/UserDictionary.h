#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The user's own words of one language: a UTF-8 file, one word a line, kept
// in the program's data folder. Adding a word writes the whole file anew
// beside the old one and only then puts it in place.
class TUserDictionary
{
public:
    TUserDictionary() = default;
    explicit TUserDictionary(const QString &path);

    // "<data folder>Spelling/<locale>.txt"
    static QString pathFor(const QString &dataFolderBase, const QString &locale);

    const QString &path() const { return m_path; }
    // Reads the file; a missing file is an empty list. Blank lines and
    // surrounding white space are dropped, the first of repeated words kept.
    bool load(QString *error = nullptr);
    const QStringList &words() const { return m_words; }
    bool contains(const QString &word) const { return m_set.contains(word); }
    // Adds the word (once) and writes the file; on failure the list and the
    // file stay as they were.
    bool add(const QString &word, QString *error = nullptr);

private:
    QString m_path;
    QStringList m_words;
    QSet<QString> m_set;
};
