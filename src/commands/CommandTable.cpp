/*
 * Holds the program's fixed tables of commands, menus, toolbars and context menus and hands them
 * out by const reference; TActionList reads them to make its actions and to lay out the menus and
 * toolbars. Each command row gives, in order, the action's object name, a category string, the
 * caption with '&' before its mnemonic letter, a hint, an image index (-1 for none), a shortcut in
 * portable text ("" for none) and, where written, a checkable flag. The hint is split at its first
 * '|' into tooltip and status tip. The menu, toolbar and popup lists name commands by that object
 * name, so renaming a row means renaming it in every list that names it.
 */
#include "CommandTable.h"

#include <QHash>

namespace commands {

namespace {

// Image indices: see IconTable for the pictures. The document images 105
// and 106 and the tool window images (36, 56, 77, 98, 103, 104) are fixed.
const QList<Command> kCommands = {
    // File
    {"FileNewCmd", "File", "&New", "New|Create a new document", 0, "Ctrl+N"},
    {"FileOpenCmd", "File", "&Open...", "Open|Open an existing document", 1, "Ctrl+O"},
    {"FileNewWindowCmd", "File", "Open in New &Window...", "Open in New Window|Open documents in a new window of the program", 2, ""},
    {"FileSaveCmd", "File", "&Save", "Save|Save the active document", 3, "Ctrl+S"},
    {"FileSaveAsCmd", "File", "Save &As...", "Save As|Save the active document under a new name", 4, ""},
    {"FileSaveSelected", "File", "Save Selected...", "Save Selected|Save the selected text to a file", 5, ""},
    {"FileSaveAll", "File", "Sa&ve All", "Save All|Save all open documents", 6, ""},
    {"FileClose", "File", "&Close", "Close|Close the active document", 7, "Ctrl+F4"},
    {"FileClose2", "File", "&Close", "Close|Close the active document", 7, "Ctrl+W"},
    {"FileCloseAll", "File", "C&lose All", "Close All|Close all open documents", 8, ""},
    {"FileProperties", "File", "Prop&erties", "Properties|Display information about current document", 9, "Ctrl+T"},
    {"FileCreateShortcut", "File", "&Create Shortcut", "Create Shortcut|Put a launcher for this document on the desktop", -1, ""},
    {"FilePrintCmd", "File", "&Print...", "Print|Print the active document", 10, "Ctrl+P"},
    {"FilePrintPreviewCmd", "File", "Print Pre&view", "Print Preview|Show the pages as they will print", 11, ""},
    {"FilePageSetup", "File", "Page Set&up...", "Page Setup|Margins, paper and headers", 12, ""},
    {"FileExitCmd", "File", "E&xit", "Exit|Quit the program", 13, "Alt+X"},
    {"FileDeleteCmd", "File", "Delete the document", "Delete the document|Delete current document (unrecoverable!)", 14, ""},
    {"FileRefreshCmd", "File", "Refresh from Disk", "Refresh from Disk|Read the document again from its file", 15, ""},
    {"FileNext", "File", "&Next", "Next|Activate the next document", 16, "Ctrl+F6"},
    {"FilePrevious", "File", "&Previous", "Previous|Activate the previous document", 17, "Shift+F6"},
    {"WindowCascade", "Window", "&Cascade", "Cascade|Float the documents one above the other", -1, ""},
    {"WindowTileHorizontal", "Window", "Tile &Horizontal", "Tile Horizontal|The documents one below the other", -1, ""},
    {"WindowTileVertical", "Window", "Tile &Vertical", "Tile Vertical|The documents side by side", -1, ""},
    {"WindowTabbed", "Window", "&Tabbed", "Tabbed|Every document on a tab", -1, ""},
    {"FileHelpCmd", "Help", "&Help Topics", "Help Topics|Open the help", 18, "F1"},
    {"HelpUsingHelp", "Help", "How to &Use Help", "How to Use Help|How the help works", -1, ""},
    {"WebPageCmd", "Help", "Quillora Home &Page...", "Home Page|Open the Quillora home page", 19, ""},
    {"HelpAbout", "Help", "&About...", "About|Show program information", -1, ""},
    {"EscapeCmd", "File", "", "", -1, "Esc"},
    // Edit
    {"EditUndoCmd", "Edit", "&Undo", "Undo|Undo the last action", 20, "Ctrl+Z"},
    {"EditRedoCmd", "Edit", "&Redo", "Redo|Redo the last undone action", 21, "Ctrl+Shift+Z"},
    {"EditCutCmd", "Edit", "Cu&t", "Cut|Cut the selection to the clipboard", 22, "Ctrl+X"},
    {"EditCopyCmd", "Edit", "&Copy", "Copy|Copy the selection to the clipboard", 23, "Ctrl+C"},
    {"EditPasteCmd", "Edit", "&Paste", "Paste|Paste from the clipboard", 24, "Ctrl+V"},
    {"EditPasteSpecial", "Edit", "Paste &Special...", "Paste Special|Paste in a chosen format", -1, ""},
    {"EditDelCmd", "Edit", "Cle&ar", "Clear|Delete the selection", 25, "Ctrl+Del"},
    {"EditSelectAllCmd", "Edit", "Se&lect All", "Select All|Select the whole document", 26, "Ctrl+A"},
    {"EditObject", "Edit", "&Object Properties...", "Object Properties|Properties of the selected object", -1, "Alt+Return"},
    {"EditPurgeUndo", "Edit", "&Undo", "Purge Undo|Empty the undo history", -1, ""},
    {"EditPurgeClipboard", "Edit", "&Clipboard", "Purge Clipboard|Empty the clipboard", -1, ""},
    {"EditPurgeAll", "Edit", "&All", "Purge All|Empty the undo history and the clipboard", -1, ""},
    {"EditJoinParaCmd", "Edit", "Join Paragraphs", "Join Paragraphs|Join the selected paragraphs", -1, "Ctrl+Shift+U"},
    {"EditFindCmd", "Edit", "&Find...", "Find|Find text", 27, "Ctrl+F"},
    {"EditSearchInFiles", "Edit", "Find in Files...", "Find in Files|Find the specified text in all files that are currently open", 28, ""},
    {"EditFindNextCmd", "Edit", "Find &Next", "Find Next|Find the next match", -1, "F3"},
    {"EditReplaceCmd", "Edit", "Replace...", "Replace|Replace text", 29, "Ctrl+H"},
    {"EditGotoLine", "Edit", "&Go to Line...", "Go to the specified line", -1, "Ctrl+G"},
    {"EditGotoPage", "Edit", "Go to Page...", "Go to the specified page", -1, ""},
    {"EditAddBookmark", "Edit", "&Add Bookmark...", "Add Bookmark|Remember this place", -1, "Ctrl+D"},
    {"EditOrganizeBookmarks", "Edit", "&Organize Bookmarks...", "Organize Bookmarks|Open or delete bookmarks", -1, ""},
    {"EditOptionsCmd", "Edit", "&Options...", "Set Options|Set options", 30, ""},
    // View
    {"ViewStandardBar", "View", "Standar&d", "Standard Toolbar|Show or hide the standard toolbar", -1, "", true},
    {"ViewFormatBar", "View", "&Format", "Format Bar|Show or hide the format bar", -1, "", true},
    {"ViewInsertBar", "View", "Insert", "Insert Bar|Show or hide the insert bar", -1, "", true},
    {"ViewMailBar", "View", "&Mail", "Mail Bar|Show or hide the mail bar", -1, "", true},
    {"ViewAdvancedBar", "View", "&Advanced", "Advanced Bar|Show or hide the advanced bar", -1, "", true},
    {"ViewRuler", "View", "&Ruler", "Ruler|Show or hide the rulers", -1, "", true},
    {"ViewStatusBar", "View", "&Status Bar", "Status Bar|Show or hide the status bar", -1, "", true},
    {"ToolbarCustomize", "View", "&Customize...", "Customize|Choose the buttons of this toolbar", -1, ""},
    {"EditBackColor", "View", "&Background Color...", "Background Color|Colour behind the text", 31, ""},
    {"EditFullScreen", "View", "Full Screen", "Full Screen|Use the whole screen for the text", 32, "F11", true},
    {"EditNonprintingSymbols", "View", "Nonprinting Symbols", "Nonprinting Symbols|Show spaces, tabs and paragraph marks", 33, "", true},
    {"EditNonprintingSymbols2", "View", "Nonprinting Symbols", "", -1, "Ctrl+Shift+8"},
    {"ViewStyleNotepad", "View", "&Notepad", "Notepad|No toolbars and no rulers", -1, "", true},
    {"ViewStyleClassic", "View", "&Classic", "Classic|Standard and format toolbars with rulers", -1, "", true},
    {"ViewStyleAdvanced", "View", "&Advanced", "Advanced|Every toolbar", -1, "", true},
    {"EditNormalZoom", "View", "Zoom Actual Size", "Zoom Actual Size|Show the text at its real size", 34, ""},
    {"EditLarger", "View", "Larger Zoom", "Larger Zoom|Show the text larger", 35, "Ctrl+F1"},
    {"EditSmaller", "View", "Smaller Zoom", "Smaller Zoom|Show the text smaller", 37, "Ctrl+F2"},
    {"ViewHandTool", "View", "Hand Tool", "Hand Tool|Drag the document with the pointer", 38, "", true},
    {"EditWordWrap", "View", "Word Wrap", "Word Wrap|Wrap lines at the window's edge", 39, "", true},
    // Insert
    {"ToolsHeaderFooter", "Insert", "Header and Footer...", "Header and Footer|Texts printed on every page", 40, ""},
    {"InsertDate", "Insert", "&Date and Time...", "Insert Date and/or Time|Insert date and/or time", 41, "Ctrl+Shift+D"},
    {"InsertCharacter", "Insert", "&Character...", "Character|Insert a character from the character map", 36, "Ctrl+Shift+C"},
    {"InsertSignature", "Insert", "&Signature", "Signature|Insert your signature", 42, "Ctrl+Shift+S"},
    {"InsertFile", "Insert", "&Text File...", "Text File|Insert the contents of a text file", 43, ""},
    {"InsertPicture", "Insert", "&Picture...", "Picture|Insert a picture", 44, "Ctrl+Shift+P"},
    {"InsertObject", "Insert", "&New Object...", "New Object|Insert an embedded object", 45, "Ctrl+Shift+O"},
    {"InsertObjectFromFile", "Insert", "File as Object...", "File as Object|Embed a file", 46, ""},
    {"InsertTable", "Insert", "Table...", "Table|Insert a table", 47, ""},
    {"InsertColumns", "Insert", "Columns...", "Columns|Insert text columns", 48, ""},
    {"InsertHyperlink", "Insert", "Hyperlink...", "Hyperlink|Insert a link", 49, ""},
    {"InsertPageBreak", "Insert", "Page Break", "Page Break|Start a new page here", 50, "Ctrl+Return"},
    {"InsertLongDashCmd", "Insert", "", "", -1, "Ctrl+Alt+-"},
    {"InsertCopyrightCmd", "Insert", "", "", -1, "Ctrl+Alt+C"},
    {"InsertRegisteredCmd", "Insert", "", "", -1, "Ctrl+Alt+R"},
    {"InsertTrademarkCmd", "Insert", "", "", -1, "Ctrl+Alt+T"},
    {"InsertDotsCmd", "Insert", "", "", -1, "Ctrl+Alt+."},
    // Format
    {"EditParagraph", "Format", "&Paragraph...", "Paragraph|Indents, spacing and alignment", 51, ""},
    {"EditAutoformatCmd", "Format", "Autoformat...", "Autoformat|Format paragraphs automatically", 52, ""},
    {"FormatSubscript", "Format", "Su&bscript", "Subscript|Lower the text", -1, "", true},
    {"FormatSuperscript", "Format", "&Superscript", "Superscript|Raise the text", -1, "", true},
    {"FormatTabs", "Format", "&Tabs...", "Tabs|Tab stops of the paragraph", -1, ""},
    {"EditFontCmd", "Format", "Font...", "Font|Font of the selection", 53, ""},
    {"EditBold", "Format", "Bold", "Bold|Bold text", 54, "Ctrl+B", true},
    {"EditItalic", "Format", "Italic", "Italic|Italic text", 55, "Ctrl+I", true},
    {"EditUnderLine", "Format", "Underline", "Underline|Underlined text", 57, "Ctrl+U", true},
    {"EditStrikeOut", "Format", "Strikeout", "Strikeout|Struck-out text", 58, "", true},
    {"EditFontColor", "Format", "Font Color", "Font Color|Colour of the text", 59, ""},
    {"EditFontColor2", "Format", "Font Color", "Font Color|Colour of the text", 59, ""},
    {"EditMark", "Format", "Mark", "Mark|Highlight the text", 60, ""},
    {"EditAlignLeft", "Format", "Align Left", "Align Left|Align the paragraph to the left", 61, "Ctrl+L", true},
    {"EditCenter", "Format", "Center", "Center|Centre the paragraph", 62, "Ctrl+E", true},
    {"EditAlignRight", "Format", "Align Right", "Align Right|Align the paragraph to the right", 63, "Ctrl+R", true},
    {"EditJustify", "Format", "Justify", "Justify|Justify the paragraph", 64, "Ctrl+J", true},
    {"EditLineSpacing", "Format", "Line Spacing", "Line Spacing|Space between lines", 65, "", true},
    {"EditDecrease", "Format", "Decrease", "Decrease Indent|Move the first line left", 66, "Ctrl+["},
    {"EditIncrease", "Format", "Increase", "Increase Indent|Move the first line right", 67, "Ctrl+]"},
    {"EditBullets", "Format", "Bullets", "Bullets|Bulleted paragraphs", 68, "", true},
    {"EditProtected", "Format", "&Protected Text", "Protected Text|Protect the text from changes", -1, "Alt+R", true},
    // Convert
    {"ConvertUp", "Convert", "To &Uppercase", "To Uppercase|Upper-case the selection", -1, "Alt+U"},
    {"ConvertDown", "Convert", "To &Lowercase", "To Lowercase|Lower-case the selection", -1, "Alt+L"},
    {"ToTitle1", "Convert", "To &Title", "To Title|Capitalise every word", -1, ""},
    {"LinesParagraphs1", "Convert", "Lines -> &Paragraph", "Lines -> Paragraph|Join lines into paragraphs", -1, ""},
    {"ParagraphsLines1", "Convert", "Paragraph -> Li&nes", "Paragraph -> Lines|Break paragraphs into lines", -1, ""},
    {"TabsSpaces1", "Convert", "Tabs -> Spaces", "Tabs -> Spaces|Replace tabs by spaces", -1, ""},
    {"SpacesTabs1", "Convert", "Spaces -> Tabs", "Spaces -> Tabs|Replace spaces by tabs", -1, ""},
    {"OEM1", "Convert", "&OEM -> ANSI", "OEM -> ANSI|From the DOS code page", -1, ""},
    {"ANSIOEM1", "Convert", "&ANSI -> OEM", "ANSI -> OEM|To the DOS code page", -1, ""},
    {"ROT131", "Convert", "&ROT-13", "ROT-13|Rotate letters by 13", -1, ""},
    {"ANSIKOI81", "Convert", "WIN1251 -> KOI-8", "WIN1251 -> KOI-8|Cyrillic to KOI-8", -1, ""},
    {"KOI8ANSI1", "Convert", "KOI-8 -> WIN1251", "KOI-8 -> WIN1251|Cyrillic from KOI-8", -1, ""},
    {"Encrypt1", "Convert", "Encrypt...", "Encrypt|Encrypt the selected text", -1, ""},
    {"Decrypt1", "Convert", "Decrypt...", "Decrypt|Decrypt the selected text", -1, ""},
    {"ClearHTML", "Convert", "Clear &HTML", "Clear HTML|Remove HTML tags", 69, ""},
    // Tools
    {"ToolsSpell", "Tools", "&Spell Checking...", "Spell Checking|Spell checking of the document", 70, "F7"},
    {"ToolsSpellMarks", "Tools", "&Underline Misspellings", "Underline Misspellings|Underline misspelt words while typing", -1, "", true},
    {"ToolsBrowserPreview", "Tools", "Preview in Browser...", "Preview in Browser|Activate the internal browser", 98, "F12"},
    {"ToolsExecute", "Tools", "Execute", "Execute|Open the document's file with its program", 71, "F5"},
    {"ToolsSend", "Tools", "S&end as Attachment...", "Send as Attachment|Send current document as an attachment", 72, ""},
    {"ToolsSendPlain", "Tools", "Send as &Plain Text...", "Send as Plain Text|Send current document as plain text", 73, ""},
    {"ToolsBook", "Tools", "&Address Book...", "Address Book|Mail addresses", 74, ""},
    {"ToolsCrypt", "Tools", "Encrypt/Decrypt &Binary File...", "Encrypt/Decrypt Binary File|Seal or unseal any file", 75, ""},
    {"ToolsClip", "Tools", "&Clipboard Manager...", "Clipboard Manager|Earlier clipboard contents", 56, "Alt+B"},
    {"ToolsCatalogs", "Tools", "Catalog...", "Catalog|Link catalogs", 104, ""},
    {"ToolsSnippets", "Tools", "Snippets...", "Snippets|Text snippets", 103, "Ctrl+Space"},
    {"ToolsWord", "Tools", "Edit in MS &Word...", "Edit in MS Word|Edit current text in Microsoft Word if available", 76, ""},
    {"ToolsSort", "Tools", "Line S&orting...", "Line Sorting|Line sorting operations", 78, "Ctrl+Shift+T"},
    {"ToolsHTML", "Tools", "HTML...", "HTML Export|Save current document as HTML file", 79, "Ctrl+Shift+H"},
    {"UNIXLFonly1", "Tools", "UNIX (LF only)", "UNIX (LF only)|Export to UNIX Format", -1, ""},
    {"MacintoshCROnly1", "Tools", "Macintosh (CR only)", "Macintosh (CR only)|Export to Macintosh Format", -1, ""},
    {"ToolsPlugIn", "Tools", "&Plug-In Manager...", "Plug-In Manager|Loaded plug-ins", 80, ""},
    {"ToolsTemplate", "Tools", "&Save As Template...", "Save As Template|Keep this document as a template", 81, ""},
    {"ToolsSaveAsNormal", "Tools", "Normal", "Normal|Save as the default template", -1, ""},
    {"ToolsRemoveTemplate", "Tools", "&Remove Template(s)...", "Remove Templates|Delete templates", -1, ""},
    {"ToolsOpenBookmarks", "Tools", "Bookmarks", "Bookmarks|Open a bookmark", 82, ""},
    {"ToolsZoredeRidiz", "Tools", "ZoredeRidiz", "ZoredeRidiz|Autocompletion", 83, ""},
    {"ToolsImport", "Tools", "I&mport", "Import|Import a document", 84, ""},
    {"ToolsExport", "Tools", "E&xport", "Export|Export the document", 85, ""},
    {"PluginsEmpty", "Plug-Ins", "(Empty)", "", -1, ""},
};

// Rows are object name, caption and entries. In the entries "-" is a separator,
// ">Caption|ObjectName" opens a submenu with that caption and object name, "<" closes the
// innermost open submenu, "@Place" marks where fillPlace inserts entries later, and any other
// string names a command. Every '>' here has its own '<' before the next '>', so no submenu is
// nested. For example ">&Underline Style|FormatUnderlineMenu", "@UnderlineStyles", "<" makes a
// submenu that holds only an invisible marker until fillPlace fills it. In the Plug-Ins menu the
// marker comes before PluginsEmpty, so entries inserted before the marker land above that item.
const QList<Menu> kMenus = {
    {"FileMenu", "&File",
     {"FileNewCmd", "FileOpenCmd", "FileNewWindowCmd", "-", "FileSaveCmd", "FileSaveAsCmd", "FileSaveSelected",
      "FileSaveAll", "FileClose", "FileCloseAll", "-", "FileProperties", "FileCreateShortcut", "-", "FilePrintCmd",
      "FilePrintPreviewCmd", "FilePageSetup", "-", "FileDeleteCmd", "FileRefreshCmd", "-", "@RecentFiles",
      "FileExitCmd"}},
    {"EditMenu", "&Edit",
     {"EditUndoCmd", "EditRedoCmd", "-", "EditCutCmd", "EditCopyCmd", "EditPasteCmd", "EditPasteSpecial", "EditDelCmd",
      "EditSelectAllCmd", "-", "EditObject", ">&Purge|EditPurgeMenu", "EditPurgeUndo", "EditPurgeClipboard",
      "EditPurgeAll", "<", "-", "EditJoinParaCmd", "-", "EditFindCmd", "EditSearchInFiles", "EditFindNextCmd",
      "EditReplaceCmd", "EditGotoLine", "EditGotoPage", "-", "EditAddBookmark", "EditOrganizeBookmarks", "@Bookmarks",
      "-", "EditOptionsCmd"}},
    {"ViewMenu", "&View",
     {"ViewStandardBar", "ViewFormatBar", "ViewInsertBar", "ViewMailBar", "ViewAdvancedBar", "-", "ViewRuler",
      "ViewStatusBar", "-", "EditBackColor", "EditFullScreen", "-", "EditNonprintingSymbols", "EditWordWrap",
      ">St&yle|ViewStyleMenu", "ViewStyleNotepad", "ViewStyleClassic", "ViewStyleAdvanced", "<", "-",
      "EditNormalZoom", "EditLarger", "EditSmaller", "ViewHandTool"}},
    {"InsertMenu", "&Insert",
     {"ToolsHeaderFooter", "-", "InsertDate", "InsertCharacter", "InsertSignature", "InsertFile", "InsertPicture",
      "-", "InsertObject", "InsertObjectFromFile", "-", "InsertTable", "InsertHyperlink", "InsertPageBreak"}},
    {"FormatMenu", "F&ormat",
     {"EditFontCmd", "EditParagraph", "FormatTabs", "-", ">&Underline Style|FormatUnderlineMenu", "@UnderlineStyles",
      "<", ">&Numbering Style|FormatNumberingMenu", "@NumberingStyles", "<", "-", "FormatSubscript",
      "FormatSuperscript", "-", "EditIncrease", "EditDecrease", "-", "EditAutoformatCmd"}},
    {"ConvertMenu", "&Convert",
     {"ConvertUp", "ConvertDown", "ToTitle1", "-", "LinesParagraphs1", "ParagraphsLines1", "-", "TabsSpaces1",
      "SpacesTabs1", "-", "OEM1", "ANSIOEM1", "-", "Encrypt1", "Decrypt1", "-", "ROT131", "ANSIKOI81", "KOI8ANSI1",
      "-", "ClearHTML"}},
    {"ToolsMenu", "&Tools",
     {"ToolsSpell", "@Languages", "ToolsSpellMarks", "-", "ToolsBrowserPreview", "ToolsExecute", "-", "ToolsSend", "ToolsSendPlain",
      "ToolsBook", "-", ">ZoredeRidiz|ToolsZoredeRidizMenu", "@ZoredeRidiz", "<", "ToolsCrypt", "ToolsClip",
      "ToolsCatalogs", "ToolsSnippets", "-", ">I&mport|ToolsImportMenu", "@Import", "<",
      ">E&xport|ToolsExportMenu", "ToolsHTML", "UNIXLFonly1", "MacintoshCROnly1", "@Export", "<", "ToolsWord",
      "ToolsSort"}},
    {"PluginsMenu", "&Plug-Ins", {"@Plugins", "PluginsEmpty", "-", "ToolsPlugIn"}},
    {"TemplatesMenu", "Te&mplates",
     {"@Templates", "-", "ToolsTemplate", "ToolsSaveAsNormal", "ToolsRemoveTemplate", "-", "EditProtected"}},
    {"WindowMenu", "&Window",
     {"WindowCascade", "WindowTileHorizontal", "WindowTileVertical", "WindowTabbed", "-", "FileNext", "FilePrevious",
      "-"}},
    {"HelpMenu", "&Help", {"FileHelpCmd", "HelpUsingHelp", "-", "WebPageCmd", "-", "HelpAbout"}},
};

// Rows are title, whether the toolbar sits in the top area (else the bottom), whether it starts a
// new row, and the buttons as command name and initial visibility. "-" is a separator and "@Place"
// asks widgetFor for a widget: ZoomBox, FontName and FontSize. Buttons marked false are built
// hidden and can be shown later through toolbarEntry. The Standard and Format bars go on top, the
// Format bar on a row of its own, and the Insert, Mail and Advanced bars share the bottom area in
// that order. The title also forms the toolbarEntry keys and, without spaces, the toolbar's object
// name, so two toolbars with one title would share keys.
const QList<Toolbar> kToolbars = {
    {"Standard Toolbar", true, false,
     {{"FileNewCmd", true}, {"FileOpenCmd", true}, {"FileSaveCmd", true}, {"FileSaveAsCmd", false},
      {"FileSaveAll", false}, {"FileClose", false}, {"FileCloseAll", false}, {"-", true}, {"FilePrintCmd", true},
      {"FilePrintPreviewCmd", true}, {"ToolsSpell", true}, {"-", true}, {"EditCutCmd", true}, {"EditCopyCmd", true},
      {"EditPasteCmd", true}, {"EditDelCmd", true}, {"-", true}, {"EditUndoCmd", true}, {"EditRedoCmd", true},
      {"-", true}, {"EditFindCmd", true}, {"EditSearchInFiles", true}, {"EditReplaceCmd", true}, {"-", true},
      {"EditNonprintingSymbols", true}, {"@ZoomBox", true}, {"EditNormalZoom", true}, {"EditLarger", false},
      {"EditSmaller", false}, {"ViewHandTool", true}, {"-", true}, {"FileHelpCmd", true}}},
    {"Format Bar", true, true,
     {{"@FontName", true}, {"@FontSize", true}, {"-", true}, {"EditBold", true}, {"EditItalic", true},
      {"EditUnderLine", true}, {"EditStrikeOut", true}, {"-", true}, {"EditFontColor", true},
      {"EditFontColor2", false}, {"EditMark", true}, {"-", true}, {"EditAlignLeft", true}, {"EditCenter", true},
      {"EditAlignRight", true}, {"EditJustify", true}, {"-", true}, {"EditLineSpacing", true},
      {"EditDecrease", true}, {"EditIncrease", true}, {"EditBullets", true}, {"-", true}, {"EditFontCmd", false},
      {"EditParagraph", false}, {"EditAutoformatCmd", false}}},
    {"Insert Bar", false, false,
     {{"InsertDate", true}, {"InsertTable", true}, {"InsertColumns", true}, {"InsertCharacter", true},
      {"InsertPicture", true}, {"InsertObject", true}, {"InsertObjectFromFile", true}, {"InsertHyperlink", true},
      {"InsertPageBreak", true}, {"ToolsHeaderFooter", true}, {"InsertSignature", false}, {"InsertFile", false}}},
    {"Mail Bar", false, false, {{"ToolsSend", true}, {"ToolsSendPlain", true}, {"ToolsBook", true}}},
    {"Advanced Bar", false, false,
     {{"FileDeleteCmd", true}, {"FileProperties", true}, {"FileRefreshCmd", true}, {"ToolsOpenBookmarks", true},
      {"ToolsClip", true}, {"ToolsWord", true}, {"ToolsSort", true}, {"ToolsZoredeRidiz", true},
      {"ToolsImport", true}, {"ToolsExport", true}, {"EditOptionsCmd", true}, {"FileNewWindowCmd", false},
      {"ClearHTML", false}, {"ToolsCrypt", false}, {"ToolsBrowserPreview", false}, {"ToolsSnippets", false},
      {"ToolsCatalogs", false}, {"ToolsExecute", false}, {"ToolsTemplate", false}, {"ToolsPlugIn", false},
      {"WebPageCmd", false}, {"EditWordWrap", false}}},
};

// The first twelve entries of the File menu, from FileNewCmd to FileProperties, as a flat list
// with the same separators.
const QStringList kPagesPopup = {"FileNewCmd", "FileOpenCmd", "FileNewWindowCmd", "-", "FileSaveCmd",
                                 "FileSaveAsCmd", "FileSaveSelected", "FileSaveAll", "FileClose", "FileCloseAll", "-",
                                 "FileProperties"};
// The toolbar and ruler toggles of the View menu, followed by ToolbarCustomize, which is in no
// other list.
const QStringList kToolbarPopup = {"ViewStandardBar", "ViewFormatBar", "ViewInsertBar", "ViewMailBar",
                                   "ViewAdvancedBar", "-", "ViewRuler", "ViewStatusBar", "-", "ToolbarCustomize"};

// Editing and formatting commands for the text's own context menu; like the other popups it has no
// submenus and no "@" places, so fillPlace is not needed for it.
const QStringList kDocumentPopup = {"EditUndoCmd", "-", "EditCutCmd", "EditCopyCmd", "EditPasteCmd", "EditDelCmd",
                                    "EditSelectAllCmd", "-", "EditFontCmd", "EditParagraph", "-", "FileSaveCmd",
                                    "FileClose"};

} // namespace

// Every row comes back, including rows that are in no menu or toolbar, such as EscapeCmd,
// FileClose2, EditNonprintingSymbols2 and the InsertLongDashCmd group, so TActionList still makes
// actions for their shortcuts.
const QList<Command> &all()
{
    return kCommands;
}

const Command *find(const QString &name)
{
    // The name-to-row index is built on the first call and kept; C++ makes this one-time
    // initialisation of a function-local static thread-safe, and by then kCommands is already
    // built.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        // If two rows shared a name, insert would replace the earlier position and the later row
        // would win.
        for (int i = 0; i < kCommands.size(); ++i)
            h.insert(QLatin1String(kCommands[i].name), i);
        return h;
    }();
    // Names not in the table, the empty name included, give nullptr.
    const auto it = index.constFind(name);
    // The pointer goes into kCommands, which is never changed after start-up, so it stays valid
    // for the life of the program.
    return it == index.cend() ? nullptr : &kCommands[*it];
}

QString tooltipOf(const Command &command)
{
    // The tooltip is the text before the first '|': "Find|Find text" gives "Find". A hint without
    // '|', such as "Go to the specified line", gives the whole hint, and an empty hint gives an
    // empty tooltip.
    return QString::fromUtf8(command.hint).section(QLatin1Char('|'), 0, 0);
}

QString statusTipOf(const Command &command)
{
    const QString hint = QString::fromUtf8(command.hint);
    // The status tip is everything after the first '|': "Set Options|Set options" gives "Set
    // options", and any later '|' stays in the result. Without a '|' the whole hint is used, so
    // EditGotoLine shows the same text as tooltip and status tip.
    return hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1) : hint;
}

const QList<Menu> &menus()
{
    // The menus in menu-bar order; buildMenuBar adds them left to right in this order.
    return kMenus;
}

const QList<Toolbar> &toolbars()
{
    // The toolbars in table order; buildToolbars adds them in this order, which decides their
    // order within each area.
    return kToolbars;
}

const QStringList &documentPopup()
{
    // The context menu for the text, as a flat entry list for buildPopup.
    return kDocumentPopup;
}

const QStringList &pagesPopup()
{
    // The context menu for the document pages, as a flat entry list for buildPopup.
    return kPagesPopup;
}

const QStringList &toolbarPopup()
{
    // The context menu for the toolbars, as a flat entry list for buildPopup.
    return kToolbarPopup;
}

} // namespace commands
