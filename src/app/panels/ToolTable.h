#pragma once

#include <span>

struct TSettings;

// The five tool windows that open beside the documents. Each is a row: a
// later tool only registers the window that fills its frame.
enum class ToolId { CharacterMap, ClipboardManager, BrowserPreview, Snippets, Catalog };

struct TToolRow
{
    ToolId id;
    const char *key;     // its value in the "Windows" and "Docking" settings
    const char *caption; // the window's caption, also its Path
    int image;           // the picture of its tab
    const char *command; // the command that opens it floating
    const char *addEntry; // its entry in the side panels' "Add Tool" menu
    bool TSettings::*open;     // open at the last exit
    bool TSettings::*dockable; // may be docked by dragging
};

namespace tools {

// In the order tools are reopened at start.
std::span<const TToolRow> rows();
const TToolRow &row(ToolId id);

} // namespace tools
