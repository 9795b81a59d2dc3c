#pragma once

#include "Settings.h"

#include <QString>
#include <QVariant>

#include <span>
#include <variant>

// The options dialog as data: its pages in tree order, and one row per
// control that shows a setting straight (page, control, where the setting is
// stored, how the control shows it). The dialog fills and applies every such
// control through these rows; controls with rules of their own (signature,
// security, file types, backup, highlighters, font, toolbars, themes) are the
// pages' own business.
namespace options {

enum Page {
    General, View, Toolbars, Themes, Signature, Mail, Security, FileTypes, Icons, BackupAutosave,
    Spelling, Folders, Docking, SyntaxHighlighting, Advanced, DefaultFont, ZoredeRidiz, PageCount
};

struct PageNode
{
    const char *text; // the tree node's text, also the banner's
    int parent;       // the node it is shown under, or -1
};
std::span<const PageNode> pages();

enum class Kind {
    Check,        // a check box: the boolean
    CheckInverse, // a check box that shows the inverse of the boolean
    ListItem,     // an entry of a check list ("lstView#2": list lstView, row 2)
    ListItemInverse,
    Choice,       // radio buttons in a group: the chosen index is the integer
    ChoiceBool,   // two radio buttons: the second one is true
    Combo,        // a drop-down list: the chosen index is the integer
    Number,       // a number box
    Text,         // a text box, stored as typed
    Folder,       // a text box holding a folder, stored with a trailing "/"
    EditableCombo // a drop-down box the user may also type into
};

enum class Browse { None, Folder, File };

using Member = std::variant<bool TSettings::*, int TSettings::*, QString TSettings::*, int TPrintSettings::*>;

struct Binding
{
    int page;
    const char *control;  // object name of the control
    Kind kind;
    const char *key;      // where the store keeps the setting: key and value name
    const char *name;
    Member member;
    const char *caption;  // the control's caption; a choice's captions separated by "|"
    const char *group = ""; // the group box, check list or label it sits under
    int minimum = 0;
    int maximum = 0;
    const char *suffix = "";          // words after a number box
    Browse browse = Browse::None;     // a "..." button beside a text box
    const char *browseCaption = "";
    const char *enabledBy = "";       // a check box that enables this control...
    bool enabledWhenUnchecked = false; // ...or disables it
};
std::span<const Binding> bindings();
const Binding *binding(const QString &control);

// The list a ListItem row belongs to and its row ("lstView#2" -> "lstView", 2).
QString listOf(const Binding &b);
int rowOf(const Binding &b);
// A choice's captions.
QStringList captionsOf(const Binding &b);

// The setting as the control shows it: a bool for checks and list entries,
// an int for choices, combos and numbers, a QString for texts.
QVariant controlValue(const Binding &b, const TSettings &s, const TPrintSettings &p);
// The control's value back into the setting.
void applyValue(const Binding &b, const QVariant &value, TSettings &s, TPrintSettings &p);
// The setting's value as the store writes it (section style).
QString storedText(const Binding &b, const TSettings &s, const TPrintSettings &p);

QString withSeparator(const QString &folder);

// Themes: the names stored in "Theme", the list's texts and descriptions.
struct Theme
{
    const char *name;
    const char *caption;
    const char *description;
};
std::span<const Theme> themes();
int themeIndex(const QString &name); // 0 ("Default") for an unknown name
QString themeDescription(int index); // with the note about Apply

} // namespace options
