#include "OptionsTable.h"

namespace options {

namespace {

using S = TSettings;
using P = TPrintSettings;
using K = Kind;

const PageNode kPages[PageCount] = {
    {"General", -1},          {"View", -1},          {"Toolbars", View},   {"Themes", View},
    {"Signature", -1},        {"Mail", -1},          {"Security", -1},     {"File Types", -1},
    {"Icons", FileTypes},     {"Backup and Autosave", -1}, {"Spelling", -1}, {"Folders", -1},
    {"Docking", -1},          {"Syntax Highlighting", -1}, {"Advanced", -1}, {"Default Font", Advanced},
    {"ZoredeRidiz", Advanced},
};

const Binding kBindings[] = {
    {General, "radEncoding", K::Choice, "Options", "Encoding", &S::Encoding,
     "Wind&ows (Default)|&MS-DOS (OEM)|&Unicode|&Prompt for encoding|UTF-&8", "Open/Save *.TXT files as"},
    {General, "radWrap", K::ChoiceBool, "Options", "Wrap", &S::Wrap, "&No wrap|&Wrap to ruler", "Word Wrap"},
    {General, "radMeasureUnit", K::Choice, "Print", "MeasureUnit", &P::MeasureUnit, "&Centimeters|&Inches",
     "Measurement System"},
    {General, "edDocumentFolder", K::Text, "Options", "DocumentFolder", &S::DocumentFolder, "Document &Folder:", "", 0,
     0, "", Browse::Folder, "Select default document folder:"},

    {View, "lstView#0", K::ListItem, "Options", "ShowSplash", &S::ShowSplash, "Show Quillora logo at Startup"},
    {View, "lstView#1", K::ListItem, "Options", "FontPreview", &S::FontPreview, "Preview of the font appearance"},
    {View, "lstView#2", K::ListItem, "Options", "ShowPageCount", &S::ShowPageCount, "Show page count on the status bar"},
    {View, "lstView#3", K::ListItem, "Options", "StayOnTop", &S::StayOnTop, "Stay on top of other windows"},

    {Mail, "edName", K::Text, "Mail", "Name", &S::MailName, "&Name:", "User Information", 0, 0, "", Browse::None, "",
     "chkExternalMailer", true},
    {Mail, "edAddress", K::Text, "Mail", "Address", &S::MailAddress, "E-Mail &Address:", "User Information", 0, 0, "",
     Browse::None, "", "chkExternalMailer", true},
    {Mail, "edHost", K::Text, "Mail", "Host", &S::MailHost, "&Mail Server (SMTP):", "Connection", 0, 0, "",
     Browse::None, "", "chkExternalMailer", true},
    {Mail, "chkExternalMailer", K::Check, "Mail", "ExternalMailer", &S::ExternalMailer,
     "&Use the default external mail program (MAPI)"},

    {Spelling, "chkIgnoreAllCaps", K::Check, "Spelling", "IgnoreAllCaps", &S::IgnoreAllCaps,
     "Ignore words in &UPPERCASE"},
    {Spelling, "chkIgnoreMixedDigits", K::Check, "Spelling", "IgnoreMixedDigits", &S::IgnoreMixedDigits,
     "Ignore &words with numbers"},
    {Spelling, "chkIgnoreRomanNumerals", K::Check, "Spelling", "IgnoreRomanNumerals", &S::IgnoreRomanNumerals,
     "Ignore R&oman numerals"},
    {Spelling, "chkIgnoreMarkupLangs", K::Check, "Spelling", "IgnoreMarkupLangs", &S::IgnoreMarkupLangs,
     "Ignore m&arkup languages (HTML, XML, etc.)"},
    {Spelling, "chkSuggestFromUserDict", K::Check, "Spelling", "SuggestFromUserDict", &S::SuggestFromUserDict,
     "Suggest from user &dictionary"},
    {Spelling, "chkAutoSuggest", K::Check, "Spelling", "AutoSuggest", &S::AutoSuggest,
     "Add &suggestions to the document pop-up menu"},

    {Folders, "edCatalogs", K::Folder, "Directories", "Catalogs", &S::CatalogsFolder, "&Catalogs:", "Directories", 0, 0,
     "", Browse::Folder, "Catalogs"},
    {Folders, "edContacts", K::Folder, "Directories", "Contacts", &S::ContactsFolder, "C&ontacts:", "Directories", 0, 0,
     "", Browse::Folder, "Contacts"},
    {Folders, "edPlugins", K::Folder, "Directories", "Plugins", &S::PluginsFolder, "&Plug-ins:", "Directories", 0, 0,
     "", Browse::Folder, "Plug-ins"},
    {Folders, "edSnippets", K::Folder, "Directories", "Snippets", &S::SnippetsFolder, "S&nippets:", "Directories", 0, 0,
     "", Browse::Folder, "Snippets"},
    {Folders, "edTemplates", K::Folder, "Directories", "Templates", &S::TemplatesFolder, "T&emplates:", "Directories",
     0, 0, "", Browse::Folder, "Templates"},

    {Docking, "lstDocking#0", K::ListItem, "Docking", "CharacterMap", &S::DockCharacterMap, "Character Map",
     "Enable docking for:"},
    {Docking, "lstDocking#1", K::ListItem, "Docking", "Snippets", &S::DockSnippets, "Snippets", "Enable docking for:"},
    {Docking, "lstDocking#2", K::ListItem, "Docking", "Catalog", &S::DockCatalog, "Catalog", "Enable docking for:"},
    {Docking, "lstDocking#3", K::ListItem, "Docking", "ClipboardManager", &S::DockClipboardManager,
     "Clipboard Manager", "Enable docking for:"},
    {Docking, "lstDocking#4", K::ListItem, "Docking", "WebBrowserPreview", &S::DockWebBrowserPreview,
     "Browser Preview", "Enable docking for:"},

    {Advanced, "cmbEscAction", K::Combo, "Options", "EscAction", &S::EscAction, "None|Exit|Minimize", "A&ction on ESC:"},
    {Advanced, "cmbDefaultExt", K::EditableCombo, "Options", "DefaultExt", &S::DefaultExt, "rtf|txt|doc|etf",
     "Default file &extension:"},
    {Advanced, "lstAdvanced#0", K::ListItem, "Options", "Tray", &S::Tray, "Minimize to the System Tray"},
    {Advanced, "lstAdvanced#1", K::ListItem, "Options", "MultipleInstances", &S::MultipleInstances,
     "Allow multiple instances to run"},
    {Advanced, "lstAdvanced#2", K::ListItem, "Options", "URL", &S::URL, "Automatic detection of URLs"},
    {Advanced, "lstAdvanced#3", K::ListItemInverse, "Options", "InPlace", &S::InPlace,
     "Activate OLE objects in separate windows"},
    {Advanced, "lstAdvanced#4", K::ListItem, "Options", "BlockSelection", &S::BlockSelection,
     "Enable block selection by holding Alt"},
    {Advanced, "lstAdvanced#5", K::ListItem, "Options", "WordSelection", &S::WordSelection,
     "Select whole words automatically"},
    {Advanced, "lstAdvanced#6", K::ListItem, "Options", "AutoKeyboardLayout", &S::AutoKeyboardLayout,
     "Automatic changing of the keyboard layout"},
    {Advanced, "edRecentFiles", K::Number, "Options", "RecentFiles", &S::RecentFiles, "Show in the File &menu", "", 1,
     20, "recent files"},

    {ZoredeRidiz, "chkZoredeRidiz", K::Check, "ZoredeRidiz", "Enabled", &S::ZoredeRidizEnabled,
     "Enable ZoredeRidiz Autocompletion in Quillora"},
    {ZoredeRidiz, "edUasLocation", K::Text, "ZoredeRidiz", "Location", &S::ZoredeRidizLocation, "", "Location of uas.exe:",
     0, 0, "", Browse::File, "Browse", "chkZoredeRidiz"},
};

const Theme kThemes[] = {
    {"Default", "Standard",
     "The Standard Theme replicates appearance and behavior of toolbars and menus in Microsoft Office 2000.\r\n"
     "In addition, it has a built-in support for Windows XP visual styles"},
    {"Stripes", "Stripes",
     "The Stripes Theme is inspired by the Mac version of MS Office. It has a partial support for Windows XP visual "
     "styles"},
    {"OfficeXP", "Office XP",
     "The Office XP Theme is an attempt to recreate the toolbar and menu appearance introduced in Microsoft Office XP"},
};

bool isInverse(Kind k) { return k == Kind::CheckInverse || k == Kind::ListItemInverse; }

} // namespace

std::span<const PageNode> pages() { return kPages; }
std::span<const Binding> bindings() { return kBindings; }

const Binding *binding(const QString &control)
{
    for (const Binding &b : kBindings)
        if (control == QLatin1String(b.control))
            return &b;
    return nullptr;
}

QString listOf(const Binding &b) { return QString::fromLatin1(b.control).section(u'#', 0, 0); }
int rowOf(const Binding &b) { return QString::fromLatin1(b.control).section(u'#', 1, 1).toInt(); }
QStringList captionsOf(const Binding &b) { return QString::fromUtf8(b.caption).split(u'|'); }

QVariant controlValue(const Binding &b, const TSettings &s, const TPrintSettings &p)
{
    return std::visit(
        [&](auto member) -> QVariant {
            if constexpr (std::is_same_v<decltype(member), int TPrintSettings::*>) {
                return p.*member;
            } else {
                const auto &value = s.*member;
                using V = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<V, bool>) {
                    if (b.kind == Kind::ChoiceBool)
                        return value ? 1 : 0;
                    return isInverse(b.kind) ? !value : value;
                } else {
                    return value;
                }
            }
        },
        b.member);
}

void applyValue(const Binding &b, const QVariant &value, TSettings &s, TPrintSettings &p)
{
    std::visit(
        [&](auto member) {
            if constexpr (std::is_same_v<decltype(member), int TPrintSettings::*>) {
                p.*member = value.toInt();
            } else {
                auto &target = s.*member;
                using V = std::remove_cvref_t<decltype(target)>;
                if constexpr (std::is_same_v<V, bool>) {
                    const bool on = b.kind == Kind::ChoiceBool ? value.toInt() == 1 : value.toBool();
                    target = isInverse(b.kind) ? !on : on;
                } else if constexpr (std::is_same_v<V, int>) {
                    int n = value.toInt();
                    if (b.kind == Kind::Number)
                        n = std::clamp(n, b.minimum, b.maximum);
                    target = n;
                } else {
                    target = b.kind == Kind::Folder ? withSeparator(value.toString()) : value.toString();
                }
            }
        },
        b.member);
}

QString storedText(const Binding &b, const TSettings &s, const TPrintSettings &p)
{
    return std::visit(
        [&](auto member) -> QString {
            if constexpr (std::is_same_v<decltype(member), int TPrintSettings::*>) {
                return QString::number(p.*member);
            } else {
                const auto &value = s.*member;
                using V = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<V, bool>)
                    return value ? QStringLiteral("1") : QStringLiteral("0");
                else if constexpr (std::is_same_v<V, int>)
                    return QString::number(value);
                else
                    return value;
            }
        },
        b.member);
}

QString withSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

std::span<const Theme> themes() { return kThemes; }

int themeIndex(const QString &name)
{
    for (int i = 0; i < int(std::size(kThemes)); ++i)
        if (name == QLatin1String(kThemes[i].name))
            return i;
    return 0;
}

QString themeDescription(int index)
{
    if (index < 0 || index >= int(std::size(kThemes)))
        return {};
    return QString::fromUtf8(kThemes[index].description) + QStringLiteral("\r\n\r\nClick Apply to test the selected theme");
}

} // namespace options
