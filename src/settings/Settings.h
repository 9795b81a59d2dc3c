#pragma once

#include "SettingsTable.h"

#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

class TSettingsStore;

// Colours in the platform encoding: 0x00BBGGRR for RGB, 0x80000000 plus an
// index for a system colour.
using TColor = int;
constexpr TColor clWindow = int(0x80000005u);
constexpr TColor clWindowText = int(0x80000008u);

// The program-wide settings variables, filled by LoadOptions at start and
// written by SaveOptions at exit.
struct TSettings
{
    // Options
    int WindowState, Height, Width, Left, Top;
    bool ShowSplash, MultipleInstances, StayOnTop, Tray;
    int EscAction;
    bool StatusBar, Ruler;
    TColor Background;
    bool Wrap, ShowSpecialSymbols, URL, InPlace, WordSelection, AutoKeyboardLayout, BlockSelection;
    QString FontName;
    int FontSize;
    TColor FontColor;
    bool FontBold, FontItalic, FontUnderline, FontPreview, ShowPageCount;
    QString Theme;
    int RecentFiles, Encoding;
    QString DocumentFolder, DefaultExt;
    int Backup;
    QString BackupFolder;
    int AutoSaveInterval;
    QString DefaultCatalog;
    bool AddSignature;
    QString SignatureLocation;
    int SpellLanguage;

    // Spelling
    bool SuggestFromUserDict, IgnoreAllCaps, IgnoreMixedDigits, IgnoreRomanNumerals, AutoSuggest, IgnoreMarkupLangs;
    // Misspelt words underlined while typing (Tools menu)
    bool MarkMisspellings;

    // Mail
    QString MailHost, MailName, MailAddress;
    bool ExternalMailer;

    // Directories: each ends in a path separator
    QString PluginsFolder, SnippetsFolder, CatalogsFolder, TemplatesFolder, ContactsFolder, HighlighterFolder;

    // Docking: whether each tool window may dock into the side panel
    bool DockCharacterMap, DockClipboardManager, DockSnippets, DockCatalog, DockWebBrowserPreview;

    // Windows: tool windows open at the last exit, and the side panel width
    bool OpenCharacterMap, OpenClipboardManager, OpenWebBrowserPreview, OpenSnippets, OpenCatalog;
    int SidePanelWidth;

    // MRUFonts, the most recent first (at most 7)
    QStringList MRUFonts;

    // Highlighting: extension without its dot -> definition file name
    QMap<QString, QString> ExtensionMap;

    // ZoredeRidiz
    bool ZoredeRidizEnabled;
    QString ZoredeRidizLocation;

    // Where the data folders live by default; not stored.
    QString DataFolderBase;

    TSettings(); // every default
};

struct TPrintFontSettings
{
    QString Name;
    int Size, Color;
    bool Bold, Italic, Underline, StrikeOut;
};

// The Print key (typed style): margins in twips as doubles, kept exactly.
struct TPrintSettings
{
    double MarginLeft, MarginTop, MarginBottom, MarginRight;
    int MeasureUnit, Orientation;
    QString Header, Footer, HeaderFormat, FooterFormat;
    bool FirstPageHeader, FirstPageFooter;
    bool BorderLeft, BorderTop, BorderRight, BorderBottom;
    int PageNumberOffset;
    QString DateFormat, TimeFormat;
    int PageNumberFormat;
    bool ShowPrintableArea;
    TPrintFontSettings HeaderFont, FooterFont;

    TPrintSettings();
};

namespace settings {

constexpr int MaxMRUFonts = 7;
// "Encoding" 4 reads and writes text files as UTF-8, the default of a new store.
constexpr int EncodingUtf8 = 4;
extern const char *const PlaceholderName;
extern const char *const PlaceholderAddress;

std::span<const SettingRow<TSettings>> optionRows();  // the sections LoadOptions owns
std::span<const SettingRow<TSettings>> windowsRows(); // the Windows section
std::span<const SettingRow<TPrintSettings>> printRows();
std::span<const SettingRow<TPrintFontSettings>> printFontRows();

// Adds a font as the most recent entry of the list, once, keeping at most 7.
void addRecentFont(QStringList &mruFonts, const QString &name);

} // namespace settings

// Reads Options, Spelling, Mail, MRUFonts, Directories, Docking, Highlighting
// and ZoredeRidiz, with DataFolderBase computed (and created) from dataHome,
// the user's application-data folder ("" gives the executable's folder).
void LoadOptions(const TSettingsStore &store, TSettings &s, const QString &dataHome);
// Writes the same sections unconditionally, erasing Highlighting (and the
// recent fonts, so that no stale entry outlives a shorter list) first.
void SaveOptions(TSettingsStore &store, const TSettings &s);

void LoadWindowsSection(const TSettingsStore &store, TSettings &s);
void SaveWindowsSection(TSettingsStore &store, const TSettings &s);

void LoadPrintSettings(const TSettingsStore &store, TPrintSettings &p);
void SavePrintSettings(TSettingsStore &store, const TPrintSettings &p);

// The main window's start geometry from the Options values.
struct TMainWindowPlacement
{
    QRect restored;       // restored (normal) geometry; position used only when keepPosition
    bool keepPosition;    // Left or Top not zero: otherwise the platform places the window
    bool maximised;
};
TMainWindowPlacement mainWindowPlacement(const TSettings &s);
