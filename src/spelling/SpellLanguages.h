#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The spelling languages the machine has: Hunspell dictionaries (an .aff and
// a .dic of one locale name) in the system's folder and the user's own, each
// with the numeric language identifier the settings keep and the caption the
// Language menu shows.
namespace spelllanguages {

struct TDictionary
{
    int language = 0;  // the identifier kept in SpellLanguage
    QString locale;    // "en_US", the name of the files
    QString caption;   // "English (US)"
    QString affPath, dicPath;
};

// The identifier of a locale ("en_US" -> 1033). A locale outside the table
// gets a stable number above 0xFFFF made from its name, so that it can be
// chosen and remembered like any other.
int languageOfLocale(const QString &locale);
// The locale of an identifier in the table, empty for any other.
QString localeOfLanguage(int language);
// The English name of the language with " (US)", " (UK)" or " (AU)" for the
// three Englishes; a locale outside the table is shown by its own name.
QString captionOf(const QString &locale);

// Where dictionaries are looked for, in order: the folders of $DICPATH (as
// the hunspell command reads it) or else /usr/share/hunspell, then the
// user's own ($XDG_DATA_HOME/hunspell, else ~/.local/share/hunspell).
QStringList dictionaryFolders();

// The dictionaries of those folders, one per locale (a later folder wins),
// without the aliases a package makes by linking one locale's files under
// another name; ordered by the decimal text of their identifiers, as the
// language list has always been ordered.
QList<TDictionary> installedDictionaries(const QStringList &folders = dictionaryFolders());

} // namespace spelllanguages
