/*
 * Decides from a table which catalog context menu commands are visible. Each row holds a command's
 * action name, caption, hint and two bit masks, one over node kinds and one over path states.
 * isVisible shows a command only when both masks hold the current bit. pathState turns a path into
 * one of three states, and doubleClickCommand uses isVisible and a link's action string to choose
 * between Open and Execute.
 */
#include "CatalogCommands.h"

#include <QFileInfo>

namespace {

// The bit's position is the enum value, so Link (value 2) gives 4.
constexpr unsigned bit(CatalogNodeKind kind)
{
    return 1u << unsigned(kind);
}
constexpr unsigned bit(CatalogPathState state)
{
    return 1u << unsigned(state);
}

// Everything but a browsed entry: the New submenu.
constexpr unsigned kCatalogSide = bit(CatalogNodeKind::None) | bit(CatalogNodeKind::Folder)
                                  | bit(CatalogNodeKind::Link) | bit(CatalogNodeKind::Other);
// Commands about a path are shown for stored links and browsed entries, never for folders.
constexpr unsigned kPathNodes = bit(CatalogNodeKind::Link) | bit(CatalogNodeKind::Browsed);
// Commands that do not depend on the path accept all three states.
constexpr unsigned kAnyPath = bit(CatalogPathState::Missing) | bit(CatalogPathState::File) | bit(CatalogPathState::Folder);
constexpr unsigned kExisting = bit(CatalogPathState::File) | bit(CatalogPathState::Folder);

using C = CatalogCommand;

// Open and Execute have the same kind and path masks, so they are always visible together.
const TCatalogCommandRow kRows[] = {
    {C::NewFolder, "actNewFolder", "Folder", "", kCatalogSide, kAnyPath},
    {C::NewLinkToFolder, "actLinkToFolder", "To Folder...", "", kCatalogSide, kAnyPath},
    {C::NewLinkToFile, "actLinkToFile", "To File...", "", kCatalogSide, kAnyPath},
    {C::NewLinkAdvanced, "actLinkAdvanced", "Advanced...", "", kCatalogSide, kAnyPath},
    {C::NewLinkToDocument, "actLinkToDocument", "", "Create a new link to ", kCatalogSide, kAnyPath},
    {C::RenameFolder, "actRenameFolder", "Rename Folder", "", bit(CatalogNodeKind::Folder), kAnyPath},
    {C::DeleteFolder, "actDeleteFolder", "Delete Folder", "", bit(CatalogNodeKind::Folder), kAnyPath},
    {C::EditLink, "actEditLink", "Edit Link...", "", bit(CatalogNodeKind::Link), kAnyPath},
    {C::DeleteLink, "actDeleteLink", "Delete Link", "", bit(CatalogNodeKind::Link), kAnyPath},
    {C::Explore, "actExplore", "Explore", "", kPathNodes, bit(CatalogPathState::Folder)},
    {C::Open, "actOpen", "Open", "Open|Open the selected file with Quillora", kPathNodes, bit(CatalogPathState::File)},
    {C::Execute, "actExecute", "Execute", "Execute|Execute the selected file according to windows associations",
     kPathNodes, bit(CatalogPathState::File)},
    {C::Properties, "actProperties", "Properties", "", kPathNodes, kExisting},
};

} // namespace

namespace catalogcommands {

std::span<const TCatalogCommandRow> rows()
{
    return kRows;
}

// Found by a linear search over the table; each CatalogCommand value has one row.
const TCatalogCommandRow &row(CatalogCommand command)
{
    for (const TCatalogCommandRow &r : kRows)
        if (r.command == command)
            return r;
    return kRows[0];
}

CatalogPathState pathState(const QString &path)
{
    // An empty path counts as Missing without asking the file system.
    if (path.isEmpty())
        return CatalogPathState::Missing;
    const QFileInfo info(path);
    // Directories are checked first, so any existing entry that is not a directory is File.
    if (info.isDir())
        return CatalogPathState::Folder;
    return info.exists() ? CatalogPathState::File : CatalogPathState::Missing;
}

bool isVisible(CatalogCommand command, CatalogNodeKind kind, CatalogPathState path)
{
    const TCatalogCommandRow &r = row(command);
    // Explore on a Link whose path is a file: Link is in the kinds, but the paths hold only
    // Folder, so it is hidden.
    return (r.kinds & bit(kind)) && (r.paths & bit(path));
}

bool isDefault(CatalogCommand command, const QString &action)
{
    if (command == C::Execute)
        return action == QLatin1String("execute");
    if (command == C::Open)
        return action == QLatin1String("open");
    return false;
}

bool doubleClickCommand(CatalogNodeKind kind, CatalogPathState path, const QString &action, CatalogCommand *command)
{
    const bool open = isVisible(C::Open, kind, path);
    const bool execute = isVisible(C::Execute, kind, path);
    if (!open && !execute)
        return false;
    // Execute wins when it is the default, then Open when that is. With any other action Execute
    // runs, so a link to a file with an empty action executes, and with "open" it opens.
    if (execute && isDefault(C::Execute, action))
        *command = C::Execute;
    else if (open && isDefault(C::Open, action))
        *command = C::Open;
    else
        *command = C::Execute;
    return true;
}

} // namespace catalogcommands
