#pragma once

#include "DocumentFormat.h"

#include <QString>

// The small decisions of opening and saving that need no window: which
// format a dialog's filter means, which extension it gives a name, where a
// backup goes, and how a deleted document's file is disposed of.
namespace filerules {

// Open dialog: filters 1 ("All Supported Formats") and 6 ("All Files") go by
// the extension; 2 to 5 force RTF, TXT, ETF, DOC whatever the name says.
DocumentFormat formatForOpenFilter(int filterIndex, const QString &fileName);

// Save dialog: 1 RTF, 2 TXT, 3 ETF, 4 DOC, 5 by the chosen name's extension.
DocumentFormat formatForSaveFilter(int filterIndex, const QString &fileName);
// Save Selected: like Save As, but anything other than 2 to 5 is RTF.
DocumentFormat formatForSaveSelectedFilter(int filterIndex, const QString &fileName);

// The save filter preselected for a document: RTF 1, ETF 3, DOC 4; TXT 2
// when the proposed name ends in one of the four known extensions, else 5.
int saveFilterFor(DocumentFormat format, const QString &proposedName);

// The name in the save dialog's box after choosing a filter: 1 to 4 put
// their extension in place of the name's own (or add it); 5 leaves it.
QString nameForSaveFilter(const QString &name, int filterIndex);

// The extension a dialog filter ("Text Files (*.txt)") gives a typed name:
// that of its first pattern, without the dot; empty for "*" and patterns
// with wildcards in the extension.
QString filterExtension(const QString &dialogFilter);
// The name with its extension replaced by ext (or ext added); an empty ext
// or an empty name leaves it as it is.
QString withExtension(const QString &name, const QString &ext);

// Where the open and save dialogs start: the document folder when it is set
// and exists, else the folder of the active document's file, else the folder
// used last; the home folder when there is none of these. Never the process's
// working folder, which is wherever the program happened to be started.
QString dialogStartFolder(const QString &documentFolder, const QString &activePath, const QString &lastFolder);

// The backup of a file for "Backup" modes 1 to 4 (empty for 0).
QString backupName(const QString &path, int mode, const QString &backupFolder);
// Copies the file to its backup, replacing an older one. Nothing to do (true)
// when the mode is 0 or the file does not exist yet; false with the system's
// error text when the copy cannot be made.
bool makeBackup(const QString &path, int mode, const QString &backupFolder, QString *error);

// Overwrites the file with "This file has been deleted!" and removes it.
// False when the file exists and could not be removed.
bool deleteDocumentFile(const QString &path);

} // namespace filerules
