#pragma once

#include <QString>

#include <span>

// What the catalog tree's selected node is, and what its path is on the disk.
enum class CatalogNodeKind { None, Folder, Link, Browsed, Other };
enum class CatalogPathState { Missing, File, Folder };

// The commands of the catalog window's context menu.
enum class CatalogCommand {
    NewFolder,
    NewLinkToFolder,
    NewLinkToFile,
    NewLinkAdvanced,
    NewLinkToDocument,
    RenameFolder,
    DeleteFolder,
    EditLink,
    DeleteLink,
    Explore,
    Open,
    Execute,
    Properties,
};

// One row of the context menu: its action's name, caption and hint, and the
// node kinds and path states it is visible for.
struct TCatalogCommandRow
{
    CatalogCommand command;
    const char *name;
    const char *caption;
    const char *hint;
    unsigned kinds; // bits of CatalogNodeKind
    unsigned paths; // bits of CatalogPathState; every state when the command is not about the path
};

namespace catalogcommands {

std::span<const TCatalogCommandRow> rows();
const TCatalogCommandRow &row(CatalogCommand command);

// The path of a link or browsed entry as the commands see it.
CatalogPathState pathState(const QString &path);
bool isVisible(CatalogCommand command, CatalogNodeKind kind, CatalogPathState path);

// Whether a link's action makes the command (Open or Execute) the default:
// "execute" makes Execute the default, "open" Open, anything else neither.
bool isDefault(CatalogCommand command, const QString &action);
// A double click or Enter: Execute when it is the default, else Open when
// that is, else Execute; false when neither may run for the node.
bool doubleClickCommand(CatalogNodeKind kind, CatalogPathState path, const QString &action, CatalogCommand *command);

} // namespace catalogcommands
