/*
 * Defines the tables that tie each settings member to a store section, a value name and a default,
 * and the load and save functions built on them. The constructors, LoadOptions and SaveOptions
 * walk the same tables, so one row per setting drives defaulting, reading and writing alike.
 * LoadOptions and SaveOptions also handle what a table row cannot: the recent-font list, the six
 * data folders and the extension map. The Windows section and the print settings have their own
 * load and save pairs. No function here syncs the store, so every write stays pending until the
 * caller syncs.
 */
#include "Settings.h"

#include "DataFolders.h"
#include "SettingsStore.h"

namespace settings {

// Both placeholders are the row defaults of Mail/Name and Mail/Address, and LoadOptions writes
// both back whenever either stored value is empty.
const char *const PlaceholderName = "YourName";
const char *const PlaceholderAddress = "yourname@example.com";

namespace {

using S = TSettings;

// Each row gives the section, the value name, the member and the default. A setting added here is
// defaulted, read and written without any other change.
const SettingRow<S> kOptionRows[] = {
    {"Options", "WindowState", &S::WindowState, 0},
    {"Options", "Height", &S::Height, 470},
    {"Options", "Width", &S::Width, 640},
    {"Options", "Left", &S::Left, 0},
    {"Options", "Top", &S::Top, 0},
    {"Options", "ShowSplash", &S::ShowSplash, true},
    {"Options", "MultipleInstances", &S::MultipleInstances, false},
    {"Options", "StayOnTop", &S::StayOnTop, false},
    {"Options", "Tray", &S::Tray, false},
    {"Options", "EscAction", &S::EscAction, 0},
    {"Options", "StatusBar", &S::StatusBar, true},
    {"Options", "Ruler", &S::Ruler, true},
    {"Options", "Background", &S::Background, clWindow},
    {"Options", "Wrap", &S::Wrap, true},
    {"Options", "ShowSpecialSymbols", &S::ShowSpecialSymbols, false},
    {"Options", "URL", &S::URL, true},
    {"Options", "InPlace", &S::InPlace, true},
    {"Options", "WordSelection", &S::WordSelection, true},
    {"Options", "AutoKeyboardLayout", &S::AutoKeyboardLayout, true},
    {"Options", "BlockSelection", &S::BlockSelection, true},
    {"Options", "FontName", &S::FontName, "Courier New"},
    {"Options", "FontSize", &S::FontSize, 10},
    {"Options", "FontColor", &S::FontColor, clWindowText},
    {"Options", "FontBold", &S::FontBold, false},
    {"Options", "FontItalic", &S::FontItalic, false},
    {"Options", "FontUnderline", &S::FontUnderline, false},
    {"Options", "FontPreview", &S::FontPreview, true},
    {"Options", "ShowPageCount", &S::ShowPageCount, true},
    {"Options", "Theme", &S::Theme, "OfficeXP"},
    {"Options", "RecentFiles", &S::RecentFiles, 4},
    {"Options", "Encoding", &S::Encoding, EncodingUtf8},
    {"Options", "DocumentFolder", &S::DocumentFolder, ""},
    {"Options", "DefaultExt", &S::DefaultExt, "rtf"},
    {"Options", "Backup", &S::Backup, 0},
    {"Options", "BackupFolder", &S::BackupFolder, ""},
    {"Options", "AutoSaveInterval", &S::AutoSaveInterval, 0},
    {"Options", "DefaultCatalog", &S::DefaultCatalog, ""},
    {"Options", "AddSignature", &S::AddSignature, true},
    {"Options", "SignatureLocation", &S::SignatureLocation, ""},
    {"Options", "SpellLanguage", &S::SpellLanguage, 1033},

    {"Spelling", "SuggestFromUserDict", &S::SuggestFromUserDict, true},
    {"Spelling", "IgnoreAllCaps", &S::IgnoreAllCaps, true},
    {"Spelling", "IgnoreMixedDigits", &S::IgnoreMixedDigits, true},
    {"Spelling", "IgnoreRomanNumerals", &S::IgnoreRomanNumerals, true},
    {"Spelling", "AutoSuggest", &S::AutoSuggest, true},
    {"Spelling", "IgnoreMarkupLangs", &S::IgnoreMarkupLangs, true},
    {"Spelling", "MarkMisspellings", &S::MarkMisspellings, true},

    {"Mail", "Host", &S::MailHost, ""},
    {"Mail", "Name", &S::MailName, PlaceholderName},
    {"Mail", "Address", &S::MailAddress, PlaceholderAddress},
    {"Mail", "ExternalMailer", &S::ExternalMailer, false},

    {"Docking", "CharacterMap", &S::DockCharacterMap, false},
    {"Docking", "ClipboardManager", &S::DockClipboardManager, false},
    {"Docking", "Snippets", &S::DockSnippets, false},
    {"Docking", "Catalog", &S::DockCatalog, false},
    {"Docking", "WebBrowserPreview", &S::DockWebBrowserPreview, false},

    {"ZoredeRidiz", "Enabled", &S::ZoredeRidizEnabled, false},
    {"ZoredeRidiz", "Location", &S::ZoredeRidizLocation, ""},
};

// Kept apart from kOptionRows so LoadOptions and SaveOptions leave these values alone; only
// LoadWindowsSection and SaveWindowsSection read and write them, though the TSettings constructor
// defaults both tables.
const SettingRow<S> kWindowsRows[] = {
    {"Windows", "CharacterMap", &S::OpenCharacterMap, false},
    {"Windows", "ClipboardManager", &S::OpenClipboardManager, false},
    {"Windows", "WebBrowserPreview", &S::OpenWebBrowserPreview, false},
    {"Windows", "Snippets", &S::OpenSnippets, false},
    {"Windows", "Catalog", &S::OpenCatalog, false},
    {"Windows", "SidePanelWidth", &S::SidePanelWidth, 0},
};

// The six data folders: value name and the member that holds the folder.
const std::pair<const char *, QString S::*> kDirectories[] = {
    {"Plugins", &S::PluginsFolder},   {"Snippets", &S::SnippetsFolder}, {"Catalogs", &S::CatalogsFolder},
    {"Templates", &S::TemplatesFolder}, {"Contacts", &S::ContactsFolder}, {"Highlighting", &S::HighlighterFolder},
};

using P = TPrintSettings;
const SettingRow<P> kPrintRows[] = {
    {"Print", "MarginLeft", &P::MarginLeft, 1440.0},
    {"Print", "MarginTop", &P::MarginTop, 1440.0},
    {"Print", "MarginBottom", &P::MarginBottom, 1440.0},
    {"Print", "MarginRight", &P::MarginRight, 1440.0},
    {"Print", "MeasureUnit", &P::MeasureUnit, 0},
    {"Print", "Orientation", &P::Orientation, 0},
    {"Print", "Header", &P::Header, ""},
    {"Print", "Footer", &P::Footer, ""},
    {"Print", "HeaderFormat", &P::HeaderFormat, ""},
    {"Print", "FooterFormat", &P::FooterFormat, ""},
    {"Print", "FirstPageHeader", &P::FirstPageHeader, true},
    {"Print", "FirstPageFooter", &P::FirstPageFooter, true},
    {"Print", "BorderLeft", &P::BorderLeft, false},
    {"Print", "BorderTop", &P::BorderTop, false},
    {"Print", "BorderRight", &P::BorderRight, false},
    {"Print", "BorderBottom", &P::BorderBottom, false},
    {"Print", "PageNumberOffset", &P::PageNumberOffset, 0},
    {"Print", "DateFormat", &P::DateFormat, "ddddd"},
    {"Print", "TimeFormat", &P::TimeFormat, "tt"},
    {"Print", "PageNumberFormat", &P::PageNumberFormat, 0},
    {"Print", "ShowPrintableArea", &P::ShowPrintableArea, false},
};

using F = TPrintFontSettings;
// The section is empty because these rows describe two fonts: loading and saving pass kHeaderFont
// or kFooterFont as the key, and the constructor defaults each font from the same rows.
const SettingRow<F> kPrintFontRows[] = {
    {"", "Name", &F::Name, "Times New Roman"},
    {"", "Size", &F::Size, 12},
    {"", "Color", &F::Color, 0},
    {"", "Bold", &F::Bold, false},
    {"", "Italic", &F::Italic, false},
    {"", "Underline", &F::Underline, false},
    {"", "StrikeOut", &F::StrikeOut, false},
};

const QString kHeaderFont = QStringLiteral("Print/HeaderFont");
const QString kFooterFont = QStringLiteral("Print/FooterFont");

// Appends a slash only when it is missing, so "Plugins" becomes "Plugins/" while "Plugins/" is
// unchanged; an empty string becomes "/".
QString withSeparator(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

std::span<const SettingRow<TSettings>> optionRows() { return kOptionRows; }
std::span<const SettingRow<TSettings>> windowsRows() { return kWindowsRows; }
std::span<const SettingRow<TPrintSettings>> printRows() { return kPrintRows; }
std::span<const SettingRow<TPrintFontSettings>> printFontRows() { return kPrintFontRows; }

// Example with a full list A to G: adding C removes it and puts it first (C, A, B, D, E, F, G);
// adding H puts H first and drops G, the oldest. An empty name leaves the list as it is.
void addRecentFont(QStringList &mruFonts, const QString &name)
{
    if (name.isEmpty())
        return;
    mruFonts.removeAll(name);
    mruFonts.prepend(name);
    while (mruFonts.size() > MaxMRUFonts)
        mruFonts.removeLast();
}

} // namespace settings

TSettings::TSettings()
{
    // Every member named in either table gets its row default. Members outside the tables (the six
    // folders, MRUFonts, ExtensionMap and DataFolderBase) start empty and are filled only by
    // LoadOptions.
    settingstable::applyDefaults(settings::optionRows(), *this);
    settingstable::applyDefaults(settings::windowsRows(), *this);
}

TPrintSettings::TPrintSettings()
{
    settingstable::applyDefaults(settings::printRows(), *this);
    settingstable::applyDefaults(settings::printFontRows(), HeaderFont);
    settingstable::applyDefaults(settings::printFontRows(), FooterFont);
}

void LoadOptions(const TSettingsStore &store, TSettings &s, const QString &dataHome)
{
    using namespace settings;
    settingstable::load(store, optionRows(), s);

    // Name and address are reset together, so a stored name is never paired with the placeholder
    // address, or the reverse.
    if (s.MailName.isEmpty() || s.MailAddress.isEmpty()) {
        s.MailName = QString::fromUtf8(PlaceholderName);
        s.MailAddress = QString::fromUtf8(PlaceholderAddress);
    }

    // Each stored font is added as the most recent one, Font1 first, so the
    // order of the list survives.
    s.MRUFonts.clear();
    // Trace: for the list X, Y, Z, SaveOptions wrote Font1 = Z, Font2 = Y and Font3 = X; adding Z,
    // then Y, then X rebuilds X, Y, Z. Reading stops at the first missing or empty entry, and
    // addRecentFont drops duplicates and caps the list at MaxMRUFonts.
    for (int i = 1; i <= MaxMRUFonts; ++i) {
        const QString name = store.readString(QStringLiteral("MRUFonts"), QStringLiteral("Font%1").arg(i), QString());
        if (name.isEmpty())
            break;
        addRecentFont(s.MRUFonts, name);
    }

    s.DataFolderBase = datafolders::dataFolderBase(dataHome);
    datafolders::ensureFolder(s.DataFolderBase);
    for (const auto &[name, member] : kDirectories) {
        // When the value is absent, the default is the base, the value name and a slash, for
        // example base + "Snippets/". A stored path goes through withSeparator, so every folder
        // member ends in a slash.
        const QString def = s.DataFolderBase + QLatin1String(name) + u'/';
        s.*member = withSeparator(store.readString(QStringLiteral("Directories"), QLatin1String(name), def));
    }

    // Cleared first so that extensions removed from the store do not survive from an earlier load.
    // Each value name under Highlighting becomes an extension mapped to its stored text.
    s.ExtensionMap.clear();
    const QString hl = QStringLiteral("Highlighting");
    for (const QString &ext : store.valueNames(hl))
        s.ExtensionMap.insert(ext, store.readString(hl, ext, QString()));
}

void SaveOptions(TSettingsStore &store, const TSettings &s)
{
    using namespace settings;
    // SaveOptions never calls sync, so all of these writes stay pending in the store until the
    // caller syncs it.
    settingstable::save(store, optionRows(), s);

    const QString mru = QStringLiteral("MRUFonts");
    store.deleteKey(mru);
    // The oldest entry becomes Font1, the most recent the highest number.
    for (int i = 0; i < s.MRUFonts.size() && i < MaxMRUFonts; ++i)
        store.writeString(mru, QStringLiteral("Font%1").arg(i + 1), s.MRUFonts.at(s.MRUFonts.size() - 1 - i));

    // Folders are written even when they equal their defaults, so after the first save the stored
    // path no longer follows DataFolderBase.
    for (const auto &[name, member] : kDirectories)
        store.writeString(QStringLiteral("Directories"), QLatin1String(name), s.*member);

    const QString hl = QStringLiteral("Highlighting");
    // Deleting the key first makes the stored section match ExtensionMap exactly, dropping
    // mappings removed since the last load.
    store.deleteKey(hl);
    for (auto it = s.ExtensionMap.cbegin(); it != s.ExtensionMap.cend(); ++it)
        store.writeString(hl, it.key(), it.value());
}

void LoadWindowsSection(const TSettingsStore &store, TSettings &s)
{
    settingstable::load(store, settings::windowsRows(), s);
}

void SaveWindowsSection(TSettingsStore &store, const TSettings &s)
{
    settingstable::save(store, settings::windowsRows(), s);
}

void LoadPrintSettings(const TSettingsStore &store, TPrintSettings &p)
{
    settingstable::load(store, settings::printRows(), p);
    // The last argument supplies the key: Print/HeaderFont here and Print/FooterFont below, so
    // both fonts share one set of value names.
    settingstable::load(store, settings::printFontRows(), p.HeaderFont, settings::kHeaderFont);
    settingstable::load(store, settings::printFontRows(), p.FooterFont, settings::kFooterFont);
}

void SavePrintSettings(TSettingsStore &store, const TPrintSettings &p)
{
    settingstable::save(store, settings::printRows(), p);
    settingstable::save(store, settings::printFontRows(), p.HeaderFont, settings::kHeaderFont);
    settingstable::save(store, settings::printFontRows(), p.FooterFont, settings::kFooterFont);
}

TMainWindowPlacement mainWindowPlacement(const TSettings &s)
{
    TMainWindowPlacement p;
    // WindowState 2 is the only value treated as maximised. It ignores the stored rectangle, uses
    // a fixed 640 by 470 restored size at the origin, and sets keepPosition to false.
    if (s.WindowState == 2) {
        p.restored = QRect(0, 0, 640, 470);
        p.keepPosition = false;
        p.maximised = true;
        return p;
    }
    p.restored = QRect(s.Left, s.Top, s.Width, s.Height);
    // Example: Left 0 and Top 0 leave the position to the platform while Width and Height are
    // still used; Left 0 and Top 15 keep the stored position.
    p.keepPosition = s.Left != 0 || s.Top != 0;
    p.maximised = false;
    return p;
}
