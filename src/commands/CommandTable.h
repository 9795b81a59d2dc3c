#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Every command of the main window in one table: name, category, caption,
// hint ("tooltip|status text"), image index and shortcut; then the menus and
// toolbars as lists of command names. Windows build their actions, menus and
// toolbars from here and only attach what the commands do.
namespace commands {

struct Command
{
    const char *name;
    const char *category;
    const char *caption;
    const char *hint;     // "short|long"; either part may be missing
    int image;            // index into the icon table, -1 for none
    const char *shortcut; // portable text ("Ctrl+Shift+8"), empty for none
    bool checkable = false;
};

const QList<Command> &all();
const Command *find(const QString &name);

// The tooltip and the status text of a hint.
QString tooltipOf(const Command &command);
QString statusTipOf(const Command &command);

// A menu's entries: a command name, "-" for a separator, ">Caption" opens a
// submenu (named by objectName after "|" when given: ">&Import|ToolsImportMenu"),
// "<" closes it. "@Name" marks a place filled at run time (recent files,
// plug-ins, templates, the Window menu's documents).
struct Menu
{
    const char *objectName;
    const char *caption;
    QStringList entries;
};
const QList<Menu> &menus();

struct ToolButton
{
    const char *command;
    bool visible; // shown by default
};
struct Toolbar
{
    const char *name;  // "Standard Toolbar" ...
    bool top;          // top dock, else bottom
    bool newRow;       // starts a row of its own
    QList<ToolButton> buttons;
};
const QList<Toolbar> &toolbars();

// The context menus: the editor's, the document tabs' and the toolbars'.
const QStringList &documentPopup();
const QStringList &pagesPopup();
const QStringList &toolbarPopup();

} // namespace commands
