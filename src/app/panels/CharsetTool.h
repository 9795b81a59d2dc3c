#pragma once

class TDocumentSet;
class TSidePanels;
struct TSettings;

// The Character Map in the tool frame: its grid in the font at the caret
// when it opens, inserting into the active document, its caption naming
// the font.
namespace charsettool {

void registerWith(TSidePanels *panels, TDocumentSet *documents, const TSettings &settings);

} // namespace charsettool
