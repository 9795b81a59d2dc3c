#pragma once

#include "SpellLanguages.h"
#include "UserDictionary.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// One language's checker: the Hunspell dictionary, the user's own words and
// the option bits. Every call may come from any thread (the underline
// marking asks from its worker while a dialog asks from the window).
class TSpellChecker
{
public:
    TSpellChecker();
    ~TSpellChecker();
    TSpellChecker(const TSpellChecker &) = delete;
    TSpellChecker &operator=(const TSpellChecker &) = delete;

    // Loads the dictionary and the user's words of its language (a user file
    // that cannot be read leaves the list empty and is said in error).
    bool open(const spelllanguages::TDictionary &dictionary, const QString &userDictionaryPath,
              QString *error = nullptr);
    // The same, but the files are read by the first call that needs them,
    // on whichever thread makes it (a dictionary takes a while to read).
    void openLater(const spelllanguages::TDictionary &dictionary, const QString &userDictionaryPath);
    // Reads the files now unless that was done; false when the dictionary
    // cannot be used, the reason in error (also said for an unreadable
    // user file, with true).
    bool load(QString *error = nullptr);
    bool isOpen() const;
    spelllanguages::TDictionary dictionary() const;

    void setOptions(int bits);
    int options() const;

    // False only for a word to report: one the option bits do not skip,
    // not among the user's words and unknown to the dictionary.
    bool isCorrect(const QString &word) const;
    // The dictionary's suggestions; the user's words among them only when
    // the options say so.
    QStringList suggest(const QString &word) const;
    // Into the user's file and the running dictionary.
    bool addToUserDictionary(const QString &word, QString *error = nullptr);
    QStringList userWords() const;

    // Words longer than this are reported without asking the dictionary,
    // which gives up on them anyway.
    static constexpr int kMaxWordLength = 100;

private:
    // With the lock held.
    bool loadLocked(QString *error) const;
    std::string encode(const QString &word, bool *ok) const;
    QString decode(const std::string &bytes) const;

    mutable QMutex m_mutex;
    // Read on first use, from a const call too.
    mutable std::unique_ptr<Hunspell> m_hunspell;
    mutable bool m_loaded = false;
    mutable QString m_loadError;
    mutable bool m_usable = false;
    spelllanguages::TDictionary m_dictionary;
    mutable TUserDictionary m_user;
    mutable QByteArray m_encoding; // the dictionary's, as Qt names it
    int m_options = 0;
};
