#pragma once

class TDocumentSet;
class TSidePanels;
struct TSettings;

// The Snippets window in the tool frame: its libraries come from the snippets
// folder, its snippets go into the active document, and it writes its
// libraries back when the frame closes.
namespace snippetstool {

void registerWith(TSidePanels *panels, TDocumentSet *documents, const TSettings &settings);

} // namespace snippetstool
