#pragma once

class TDocumentSet;
class TSidePanels;
struct TSettings;

// The Clipboard Manager in the tool frame: it pastes into the active
// document, and its Dock button shows where it stands.
namespace cliptool {

void registerWith(TSidePanels *panels, TDocumentSet *documents, const TSettings &settings);

} // namespace cliptool
