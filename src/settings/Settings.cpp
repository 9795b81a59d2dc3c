#include "Settings.h"

#include "DataFolders.h"
#include "SettingsStore.h"

namespace settings {

const char *const PlaceholderName = "YourName";
const char *const PlaceholderAddress = "yourname@example.com";

namespace {

using K = SettingKind;
using S = TSettings;

const SettingRow<S> kOptionRows[] = {
    {"Options", "WindowState", K::Integer, &S::WindowState, 0},
    {"Options", "Height", K::Integer, &S::Height, 470},
    {"Options", "Width", K::Integer, &S::Width, 640},
    {"Options", "Left", K::Integer, &S::Left, 0},
    {"Options", "Top", K::Integer, &S::Top, 0},
    {"Options", "ShowSplash", K::Boolean, &S::ShowSplash, true},
    {"Options", "MultipleInstances", K::Boolean, &S::MultipleInstances, false},
    {"Options", "StayOnTop", K::Boolean, &S::StayOnTop, false},
    {"Options", "Tray", K::Boolean, &S::Tray, false},
    {"Options", "EscAction", K::Integer, &S::EscAction, 0},
    {"Options", "StatusBar", K::Boolean, &S::StatusBar, true},
    {"Options", "Ruler", K::Boolean, &S::Ruler, true},
    {"Options", "Background", K::Colour, &S::Background, clWindow},
    {"Options", "Wrap", K::Boolean, &S::Wrap, true},
    {"Options", "ShowSpecialSymbols", K::Boolean, &S::ShowSpecialSymbols, false},
    {"Options", "URL", K::Boolean, &S::URL, true},
    {"Options", "InPlace", K::Boolean, &S::InPlace, true},
    {"Options", "WordSelection", K::Boolean, &S::WordSelection, true},
    {"Options", "AutoKeyboardLayout", K::Boolean, &S::AutoKeyboardLayout, true},
    {"Options", "BlockSelection", K::Boolean, &S::BlockSelection, true},
    {"Options", "FontName", K::String, &S::FontName, "Courier New"},
    {"Options", "FontSize", K::Integer, &S::FontSize, 10},
    {"Options", "FontColor", K::Colour, &S::FontColor, clWindowText},
    {"Options", "FontBold", K::Boolean, &S::FontBold, false},
    {"Options", "FontItalic", K::Boolean, &S::FontItalic, false},
    {"Options", "FontUnderline", K::Boolean, &S::FontUnderline, false},
    {"Options", "FontPreview", K::Boolean, &S::FontPreview, true},
    {"Options", "ShowPageCount", K::Boolean, &S::ShowPageCount, true},
    {"Options", "Theme", K::String, &S::Theme, "OfficeXP"},
    {"Options", "RecentFiles", K::Integer, &S::RecentFiles, 4},
    {"Options", "Encoding", K::Integer, &S::Encoding, EncodingUtf8},
    {"Options", "DocumentFolder", K::String, &S::DocumentFolder, ""},
    {"Options", "DefaultExt", K::String, &S::DefaultExt, "rtf"},
    {"Options", "Backup", K::Integer, &S::Backup, 0},
    {"Options", "BackupFolder", K::String, &S::BackupFolder, ""},
    {"Options", "AutoSaveInterval", K::Integer, &S::AutoSaveInterval, 0},
    {"Options", "DefaultCatalog", K::String, &S::DefaultCatalog, ""},
    {"Options", "AddSignature", K::Boolean, &S::AddSignature, true},
    {"Options", "SignatureLocation", K::String, &S::SignatureLocation, ""},
    {"Options", "SpellLanguage", K::Integer, &S::SpellLanguage, 1033},

    {"Spelling", "SuggestFromUserDict", K::Boolean, &S::SuggestFromUserDict, true},
    {"Spelling", "IgnoreAllCaps", K::Boolean, &S::IgnoreAllCaps, true},
    {"Spelling", "IgnoreMixedDigits", K::Boolean, &S::IgnoreMixedDigits, true},
    {"Spelling", "IgnoreRomanNumerals", K::Boolean, &S::IgnoreRomanNumerals, true},
    {"Spelling", "AutoSuggest", K::Boolean, &S::AutoSuggest, true},
    {"Spelling", "IgnoreMarkupLangs", K::Boolean, &S::IgnoreMarkupLangs, true},

    {"Mail", "Host", K::String, &S::MailHost, ""},
    {"Mail", "Name", K::String, &S::MailName, PlaceholderName},
    {"Mail", "Address", K::String, &S::MailAddress, PlaceholderAddress},
    {"Mail", "ExternalMailer", K::Boolean, &S::ExternalMailer, false},

    {"Docking", "CharacterMap", K::Boolean, &S::DockCharacterMap, false},
    {"Docking", "ClipboardManager", K::Boolean, &S::DockClipboardManager, false},
    {"Docking", "Snippets", K::Boolean, &S::DockSnippets, false},
    {"Docking", "Catalog", K::Boolean, &S::DockCatalog, false},
    {"Docking", "WebBrowserPreview", K::Boolean, &S::DockWebBrowserPreview, false},

    {"ZoredeRidiz", "Enabled", K::Boolean, &S::ZoredeRidizEnabled, false},
    {"ZoredeRidiz", "Location", K::String, &S::ZoredeRidizLocation, ""},
};

const SettingRow<S> kWindowsRows[] = {
    {"Windows", "CharacterMap", K::Boolean, &S::OpenCharacterMap, false},
    {"Windows", "ClipboardManager", K::Boolean, &S::OpenClipboardManager, false},
    {"Windows", "WebBrowserPreview", K::Boolean, &S::OpenWebBrowserPreview, false},
    {"Windows", "Snippets", K::Boolean, &S::OpenSnippets, false},
    {"Windows", "Catalog", K::Boolean, &S::OpenCatalog, false},
    {"Windows", "SidePanelWidth", K::Integer, &S::SidePanelWidth, 0},
};

// The six data folders: value name and the member that holds the folder.
const std::pair<const char *, QString S::*> kDirectories[] = {
    {"Plugins", &S::PluginsFolder},   {"Snippets", &S::SnippetsFolder}, {"Catalogs", &S::CatalogsFolder},
    {"Templates", &S::TemplatesFolder}, {"Contacts", &S::ContactsFolder}, {"Highlighting", &S::HighlighterFolder},
};

using P = TPrintSettings;
const SettingRow<P> kPrintRows[] = {
    {"Print", "MarginLeft", K::Double, &P::MarginLeft, 1440.0},
    {"Print", "MarginTop", K::Double, &P::MarginTop, 1440.0},
    {"Print", "MarginBottom", K::Double, &P::MarginBottom, 1440.0},
    {"Print", "MarginRight", K::Double, &P::MarginRight, 1440.0},
    {"Print", "MeasureUnit", K::Integer, &P::MeasureUnit, 0},
    {"Print", "Orientation", K::Integer, &P::Orientation, 0},
    {"Print", "Header", K::String, &P::Header, ""},
    {"Print", "Footer", K::String, &P::Footer, ""},
    {"Print", "HeaderFormat", K::String, &P::HeaderFormat, ""},
    {"Print", "FooterFormat", K::String, &P::FooterFormat, ""},
    {"Print", "FirstPageHeader", K::Boolean, &P::FirstPageHeader, true},
    {"Print", "FirstPageFooter", K::Boolean, &P::FirstPageFooter, true},
    {"Print", "BorderLeft", K::Boolean, &P::BorderLeft, false},
    {"Print", "BorderTop", K::Boolean, &P::BorderTop, false},
    {"Print", "BorderRight", K::Boolean, &P::BorderRight, false},
    {"Print", "BorderBottom", K::Boolean, &P::BorderBottom, false},
    {"Print", "PageNumberOffset", K::Integer, &P::PageNumberOffset, 0},
    {"Print", "DateFormat", K::String, &P::DateFormat, "ddddd"},
    {"Print", "TimeFormat", K::String, &P::TimeFormat, "tt"},
    {"Print", "PageNumberFormat", K::Integer, &P::PageNumberFormat, 0},
    {"Print", "ShowPrintableArea", K::Boolean, &P::ShowPrintableArea, false},
};

using F = TPrintFontSettings;
const SettingRow<F> kPrintFontRows[] = {
    {"", "Name", K::String, &F::Name, "Times New Roman"},
    {"", "Size", K::Integer, &F::Size, 12},
    {"", "Color", K::Colour, &F::Color, 0},
    {"", "Bold", K::Boolean, &F::Bold, false},
    {"", "Italic", K::Boolean, &F::Italic, false},
    {"", "Underline", K::Boolean, &F::Underline, false},
    {"", "StrikeOut", K::Boolean, &F::StrikeOut, false},
};

const QString kHeaderFont = QStringLiteral("Print/HeaderFont");
const QString kFooterFont = QStringLiteral("Print/FooterFont");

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

    if (s.MailName.isEmpty() || s.MailAddress.isEmpty()) {
        s.MailName = QString::fromUtf8(PlaceholderName);
        s.MailAddress = QString::fromUtf8(PlaceholderAddress);
    }

    // Each stored font is added as the most recent one, Font1 first, so the
    // order of the list survives.
    s.MRUFonts.clear();
    for (int i = 1; i <= MaxMRUFonts; ++i) {
        const QString name = store.readString(QStringLiteral("MRUFonts"), QStringLiteral("Font%1").arg(i), QString());
        if (name.isEmpty())
            break;
        addRecentFont(s.MRUFonts, name);
    }

    s.DataFolderBase = datafolders::dataFolderBase(dataHome);
    datafolders::ensureFolder(s.DataFolderBase);
    for (const auto &[name, member] : kDirectories) {
        const QString def = s.DataFolderBase + QLatin1String(name) + u'/';
        s.*member = withSeparator(store.readString(QStringLiteral("Directories"), QLatin1String(name), def));
    }

    s.ExtensionMap.clear();
    const QString hl = QStringLiteral("Highlighting");
    for (const QString &ext : store.valueNames(hl))
        s.ExtensionMap.insert(ext, store.readString(hl, ext, QString()));
}

void SaveOptions(TSettingsStore &store, const TSettings &s)
{
    using namespace settings;
    settingstable::save(store, optionRows(), s);

    const QString mru = QStringLiteral("MRUFonts");
    store.deleteKey(mru);
    // The oldest entry becomes Font1, the most recent the highest number.
    for (int i = 0; i < s.MRUFonts.size() && i < MaxMRUFonts; ++i)
        store.writeString(mru, QStringLiteral("Font%1").arg(i + 1), s.MRUFonts.at(s.MRUFonts.size() - 1 - i));

    for (const auto &[name, member] : kDirectories)
        store.writeString(QStringLiteral("Directories"), QLatin1String(name), s.*member);

    const QString hl = QStringLiteral("Highlighting");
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
    if (s.WindowState == 2) {
        p.restored = QRect(0, 0, 640, 470);
        p.keepPosition = false;
        p.maximised = true;
        return p;
    }
    p.restored = QRect(s.Left, s.Top, s.Width, s.Height);
    p.keepPosition = s.Left != 0 || s.Top != 0;
    p.maximised = false;
    return p;
}
