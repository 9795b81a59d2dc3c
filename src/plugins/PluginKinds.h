#pragma once

#include <QString>

// What each plug-in kind does, as data: where its menu item goes, what the
// program hands it and whether it takes text back. The numbers are an outside
// interface: existing plug-ins declare them.
namespace plugins {

enum class MenuPlace { PlugIns, Import, Export, None };

enum class Argument {
    Nothing,    // no call at all (unknown kinds)
    Selection,  // the selected text
    Clipboard,  // an empty string; the selection goes through the clipboard
    Empty,      // an empty string
    WholeText,  // the whole text as plain text
    Rtf,        // the whole document as RTF
    FileName,   // the document's full file name, after a save question
    WindowId    // the native window id of the editor's window
};

enum class Result {
    Ignored,
    ReplaceSelection,
    NewDocument,
    ReplaceWholeText,
    Reload // the document is read again from its file
};

struct KindRule
{
    int kind;
    MenuPlace place;
    Argument argument;
    Result result;
    const char *listSuffix;
};

// The rule of a kind; kinds outside 0..8 get no menu and no call.
const KindRule &ruleOf(int kind);

// The caption without its access-key marks and without its first "...":
// "&Tools..." gives "Tools".
QString plainCaption(const QString &caption);

// A line of the Plug-in Manager's list: "Tools (Plug-in)", "Word (Import)".
QString listText(const QString &caption, int kind);

} // namespace plugins
