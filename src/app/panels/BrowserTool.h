#pragma once

class TDocumentSet;
class TSidePanels;
struct TSettings;

// The browser preview in the tool frame: its preview file named after the
// active document when it opens, shown at once, and kept current with
// every change of a document's text while Auto Update is on.
namespace browsertool {

void registerWith(TSidePanels *panels, TDocumentSet *documents, const TSettings &settings);

} // namespace browsertool
