#pragma once

#include <QString>

#include <atomic>
#include <vector>

// One item found inside a linked folder.
struct TFolderEntry
{
    QString name;
    QString path;
    bool folder = false;
    bool hasEntries = false; // a folder with something in it: it gets the expandable marker
};

namespace folderlisting {

// The folder's items as a file manager lists them: hidden items left out,
// files filtered by the mask (folders always shown), folders first, then
// names in natural order without regard to case ("file2" before "file10").
// Stops early, with what it has, when `cancel` becomes true. A folder that
// cannot be read gives nothing.
std::vector<TFolderEntry> read(const QString &folder, const QString &mask, const std::atomic_bool *cancel = nullptr);

// True when the folder holds at least one entry other than "." and "..".
bool hasEntries(const QString &folder);

void sort(std::vector<TFolderEntry> &entries, const std::atomic_bool *cancel = nullptr);

} // namespace folderlisting
