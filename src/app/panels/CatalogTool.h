#pragma once

class TDocumentFiles;
class TDocumentSet;
class TSidePanels;
struct TSettings;

// The Catalog window in the tool frame: its catalogs come from the catalogs
// folder, its files open as documents or go to the desktop, a catalog entry
// dropped onto a document opens it, and at close it writes its catalog back
// and remembers it as the one to show next time.
namespace catalogtool {

void registerWith(TSidePanels *panels, TDocumentSet *documents, TDocumentFiles *files, TSettings &settings);

} // namespace catalogtool
