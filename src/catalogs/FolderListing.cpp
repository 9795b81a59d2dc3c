#include "FolderListing.h"

#include "ShellLink.h"

#include <QCollator>
#include <QLocale>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace folderlisting {

bool hasEntries(const QString &folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return it.hasNext();
}

std::vector<TFolderEntry> read(const QString &folder, const QString &mask, const std::atomic_bool *cancel)
{
    std::vector<TFolderEntry> entries;
    const QFileInfo where(folder);
    if (!where.isDir() || !where.isReadable())
        return entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    while (it.hasNext()) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return entries;
        it.next();
        const QFileInfo info = it.fileInfo();
        TFolderEntry e;
        e.folder = info.isDir();
        e.name = info.fileName();
        if (!e.folder && !TShellLink::matchesMask(e.name, mask))
            continue;
        e.path = info.absoluteFilePath();
        if (e.folder)
            e.hasEntries = hasEntries(e.path);
        entries.push_back(std::move(e));
    }
    sort(entries, cancel);
    return entries;
}

void sort(std::vector<TFolderEntry> &entries, const std::atomic_bool *cancel)
{
    // Sort keys once per name: comparing through the collator each time
    // costs many times more on a folder of a hundred thousand files.
    // The user's language decides the order; the C locale knows neither
    // case-blind nor numeric comparison, so it sorts as English does.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(entries.size());
    for (const TFolderEntry &e : entries) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return;
        keys.push_back(collator.sortKey(e.name));
    }
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (entries[a].folder != entries[b].folder)
            return entries[a].folder;
        const int c = keys[a].compare(keys[b]);
        if (c != 0)
            return c < 0;
        // Names equal to the collator still get one fixed order.
        return entries[a].name < entries[b].name;
    });
    std::vector<TFolderEntry> sorted;
    sorted.reserve(entries.size());
    for (size_t i : order)
        sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

} // namespace folderlisting
