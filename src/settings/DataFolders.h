#pragma once

#include <QString>

namespace datafolders {

// The user's application-data folder for this vendor ($XDG_DATA_HOME/Velloran).
QString applicationDataHome();

// applicationDataHome + "Quillora/", or the executable's folder when there is
// no usable data home. Always ends in a separator.
QString dataFolderBase(const QString &dataHome);

// Creates the folder when it is missing; failure is ignored.
void ensureFolder(const QString &folder);

// Creates the folder 0700, or narrows an existing real folder of this user to
// 0700. False for a link, a file or someone else's folder.
bool makePrivateFolder(const QString &path);

// The program's private temporary folder, created for the user alone (mode
// 0700) under $XDG_RUNTIME_DIR, else under the user's cache folder. A folder
// that is a link or belongs to someone else is never used: the result is then
// empty. Ends in a separator.
QString privateTempFolder();

// The user's state folder: $XDG_STATE_HOME when it is an absolute path, else
// ~/.local/state.
QString stateHome();

// Where autosave copies are kept: a private folder (mode 0700) below the
// state folder, which outlives logout and power loss as the runtime folder
// does not. Levels that are missing are made for the user alone. Empty when
// no private folder can be had. Ends in a separator.
QString autosaveFolder();

// This copy's own folder inside the private temporary folder (a TRunFolder),
// for the files of conversions and other work of the moment: made on first
// use, removed with everything in it when the program ends. Ends in a
// separator; empty when there is no private temporary folder.
QString runFolder();

} // namespace datafolders
