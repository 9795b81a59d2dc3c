/*
 * Holds the one table of tools with their settings keys, captions, commands and settings members.
 * rows() hands out the whole table, and row() finds a tool's row by a linear search.
 */
#include "ToolTable.h"

#include "settings/Settings.h"

namespace {

using S = TSettings;

// Row order is the order in which tools reopen at start: Character Map first, Catalog last.
const TToolRow kTools[] = {
    {ToolId::CharacterMap, "CharacterMap", "Character Map", 36, "InsertCharacter", "&Character...",
     &S::OpenCharacterMap, &S::DockCharacterMap},
    {ToolId::ClipboardManager, "ClipboardManager", "Clipboard Manager", 56, "ToolsClip", "&Clipboard Manager...",
     &S::OpenClipboardManager, &S::DockClipboardManager},
    {ToolId::BrowserPreview, "WebBrowserPreview", "WebBrowser Preview", 98, "ToolsBrowserPreview",
     "Preview in Browser...", &S::OpenWebBrowserPreview, &S::DockWebBrowserPreview},
    {ToolId::Snippets, "Snippets", "Snippets", 103, "ToolsSnippets", "Snippets...", &S::OpenSnippets,
     &S::DockSnippets},
    {ToolId::Catalog, "Catalog", "Catalog", 104, "ToolsCatalogs", "Catalog...", &S::OpenCatalog, &S::DockCatalog},
};

} // namespace

namespace tools {

std::span<const TToolRow> rows()
{
    return kTools;
}

const TToolRow &row(ToolId id)
{
    for (const TToolRow &r : kTools)
        if (r.id == id)
            return r;
    // An id with no row gets the first row.
    return kTools[0];
}

} // namespace tools
