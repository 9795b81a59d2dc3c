/*
 * Maps locale names to the numeric identifiers and captions of a fixed table, and finds the
 * Hunspell dictionaries installed. dictionaryFolders gives the folders to search.
 * installedDictionaries first collects each .dic that has a readable .aff next to it, keyed by
 * locale so that a later folder replaces an earlier one. It then groups the entries whose .dic
 * resolves to the same file and keeps one per group. The result is sorted by the text of the
 * identifiers.
 */
#include "SpellLanguages.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QStandardPaths>

#include <algorithm>

namespace spelllanguages {

namespace {

// One row of the table: identifier, file locale and menu caption.
struct Language
{
    int id;
    const char *locale;
    const char *name;
};

// Language identifiers as the settings have always stored them, with the
// English names the menu shows.
const Language kLanguages[] = {
    {1026, "bg_BG", "Bulgarian"},
    {1027, "ca_ES", "Catalan"},
    {1029, "cs_CZ", "Czech"},
    {1030, "da_DK", "Danish"},
    {1031, "de_DE", "German"},
    {1032, "el_GR", "Greek"},
    {1033, "en_US", "English (US)"},
    {1035, "fi_FI", "Finnish"},
    {1036, "fr_FR", "French"},
    {1037, "he_IL", "Hebrew"},
    {1038, "hu_HU", "Hungarian"},
    {1039, "is_IS", "Icelandic"},
    {1040, "it_IT", "Italian"},
    {1043, "nl_NL", "Dutch"},
    {1044, "nb_NO", "Norwegian (Bokmal)"},
    {1045, "pl_PL", "Polish"},
    {1046, "pt_BR", "Portuguese (Brazil)"},
    {1048, "ro_RO", "Romanian"},
    {1049, "ru_RU", "Russian"},
    {1050, "hr_HR", "Croatian"},
    {1051, "sk_SK", "Slovak"},
    {1053, "sv_SE", "Swedish"},
    {1055, "tr_TR", "Turkish"},
    {1057, "id_ID", "Indonesian"},
    {1058, "uk_UA", "Ukrainian"},
    {1060, "sl_SI", "Slovenian"},
    {1061, "et_EE", "Estonian"},
    {1062, "lv_LV", "Latvian"},
    {1063, "lt_LT", "Lithuanian"},
    {1066, "vi_VN", "Vietnamese"},
    {1069, "eu_ES", "Basque"},
    {1071, "mk_MK", "Macedonian"},
    {1081, "hi_IN", "Hindi"},
    {1106, "cy_GB", "Welsh"},
    {1110, "gl_ES", "Galician"},
    {2055, "de_CH", "German (Switzerland)"},
    {2057, "en_GB", "English (UK)"},
    {2058, "es_MX", "Spanish (Mexico)"},
    {2060, "fr_BE", "French (Belgium)"},
    {2067, "nl_BE", "Dutch (Belgium)"},
    {2068, "nn_NO", "Norwegian (Nynorsk)"},
    {2070, "pt_PT", "Portuguese"},
    {2108, "ga_IE", "Irish"},
    {3079, "de_AT", "German (Austria)"},
    {3081, "en_AU", "English (AU)"},
    {3082, "es_ES", "Spanish"},
    {3084, "fr_CA", "French (Canada)"},
    {4105, "en_CA", "English (Canada)"},
    {4108, "fr_CH", "French (Switzerland)"},
    {5129, "en_NZ", "English (New Zealand)"},
    {6153, "en_IE", "English (Ireland)"},
    {7177, "en_ZA", "English (South Africa)"},
};

// A linear search with an exact, case-sensitive match; nullptr for a locale outside the table.
const Language *byLocale(const QString &locale)
{
    for (const Language &l : kLanguages)
        if (locale == QLatin1String(l.locale))
            return &l;
    return nullptr;
}

// Empty parts are dropped, so "a::b:" gives just "a" and "b".
QStringList splitPath(const QString &list)
{
    QStringList out;
    for (const QString &p : list.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        out << p;
    return out;
}

} // namespace

int languageOfLocale(const QString &locale)
{
    if (const Language *l = byLocale(locale))
        return l->id;
    // Above every real identifier (they are 16-bit), stable across runs.
    const QByteArray name = locale.toUtf8();
    // qChecksum yields 16 bits; OR-ing in 0x10000 puts the result in 0x10000..0x1FFFF, clear of
    // every identifier in the table, whose largest is 7177.
    return 0x10000 | qChecksum(QByteArrayView(name));
}

// Identifiers made by languageOfLocale from a checksum are not in the table, so they give an empty
// locale here.
QString localeOfLanguage(int language)
{
    for (const Language &l : kLanguages)
        if (l.id == language)
            return QLatin1String(l.locale);
    return {};
}

QString captionOf(const QString &locale)
{
    if (const Language *l = byLocale(locale))
        return QLatin1String(l->name);
    return locale;
}

QStringList dictionaryFolders()
{
    QStringList folders;
    const QString dicPath = qEnvironmentVariable("DICPATH");
    // isNull, not isEmpty: a DICPATH that is set but empty adds no folder at all, leaving only the
    // user's folder.
    if (!dicPath.isNull())
        folders << splitPath(dicPath);
    else
        folders << QStringLiteral("/usr/share/hunspell");
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated as unset, and the home folder's default is used.
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    folders << dataHome + QStringLiteral("/hunspell");
    return folders;
}

QList<TDictionary> installedDictionaries(const QStringList &folders)
{
    QMap<QString, TDictionary> byName; // a later folder replaces an earlier one's locale
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // Only readable files, in name order, so within one folder the scan order is alphabetical.
        const QStringList dics = dir.entryList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &dic : dics) {
            // "en_US.dic" gives "en_US"; a file named just ".dic" gives an empty locale and is
            // skipped.
            const QString locale = dic.chopped(4);
            const QString aff = dir.filePath(locale + QStringLiteral(".aff"));
            if (locale.isEmpty() || !QFileInfo(aff).isReadable())
                continue;
            TDictionary d;
            d.locale = locale;
            d.language = languageOfLocale(locale);
            d.caption = captionOf(locale);
            d.affPath = aff;
            d.dicPath = dir.filePath(dic);
            byName.insert(locale, d);
        }
    }

    // Packages offer one dictionary under several locale names by links
    // (de_BE, de_LU -> de_DE): the menu shows it once, under its own name.
    QHash<QString, QList<TDictionary>> byFile;
    // canonicalFilePath resolves links, so de_BE.dic linked to de_DE.dic falls into the same group
    // as de_DE.dic itself.
    for (const TDictionary &d : std::as_const(byName))
        byFile[QFileInfo(d.dicPath).canonicalFilePath()] << d;
    QList<TDictionary> out;
    for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
        const QList<TDictionary> &same = it.value();
        // The resolved file's own name without its suffix, e.g. "de_DE".
        const QString own = QFileInfo(it.key()).completeBaseName();
        const TDictionary *chosen = &same.first();
        // Any entry that is not a link replaces the first, and the entry named like the resolved
        // file wins outright: for [de_BE (link), de_DE] de_BE is passed over and de_DE is taken.
        // If every entry is a link and none carries that name, the first one, the smallest locale
        // since byName is ordered, stays.
        for (const TDictionary &d : same)
            if (!QFileInfo(d.dicPath).isSymLink() || d.locale == own) {
                chosen = &d;
                if (d.locale == own)
                    break;
            }
        out << *chosen;
    }
    // The comparison is of decimal text, not numbers: 65600 ("65600") comes before 7177 ("7177")
    // because '6' < '7'; equal identifiers are ordered by locale.
    std::sort(out.begin(), out.end(), [](const TDictionary &a, const TDictionary &b) {
        const QString x = QString::number(a.language), y = QString::number(b.language);
        return x != y ? x < y : a.locale < b.locale;
    });
    return out;
}

} // namespace spelllanguages
