/*
 * Reads and writes the bookmark subkeys, the numbered recent-file list, the toolbar button masks
 * and the signature, each directly by key path. Each bookmark is a subkey of Bookmarks holding
 * Path and Position. Bookmark, recent-file and signature writes call sync at once, and
 * recordBookmarkPositions syncs only when a bookmark matched. writeButtons leaves its change
 * pending until something else syncs the store.
 */
#include "SettingsLists.h"

#include "SettingsStore.h"
#include "common/ByteIO.h"

namespace settingslists {

namespace {
const QString kBookmarks = QStringLiteral("Bookmarks");
const QString kDocuments = QStringLiteral("Documents");
const QString kButtons = QStringLiteral("Buttons");
const QString kSignature = QStringLiteral("Signature");
// The key's unnamed value, as the registry calls it.
const QString kDefaultValue = QStringLiteral("Default");

// child keeps a "/" inside a bookmark name from splitting the path, so "a/b" stays one subkey.
QString bookmarkKey(const QString &name)
{
    return TSettingsStore::child(kBookmarks, name);
}
} // namespace

// Returned in the order subkeys gives them, by name ignoring case. A missing Path reads as empty
// and a missing Position as 0.
QList<TBookmark> readBookmarks(const TSettingsStore &store)
{
    QList<TBookmark> out;
    for (const QString &name : store.subkeys(kBookmarks)) {
        TBookmark b;
        b.name = name;
        b.path = store.readString(bookmarkKey(name), QStringLiteral("Path"), QString());
        b.position = store.readInteger(bookmarkKey(name), QStringLiteral("Position"), 0);
        out << b;
    }
    return out;
}

void writeBookmark(TSettingsStore &store, const TBookmark &bookmark)
{
    store.writeString(bookmarkKey(bookmark.name), QStringLiteral("Path"), bookmark.path);
    store.writeInteger(bookmarkKey(bookmark.name), QStringLiteral("Position"), bookmark.position);
    store.sync();
}

void deleteBookmark(TSettingsStore &store, const QString &name)
{
    store.deleteKey(bookmarkKey(name));
    store.sync();
}

void recordBookmarkPositions(TSettingsStore &store, const QString &path, int position)
{
    bool changed = false;
    // Every bookmark whose path matches is updated, so two bookmarks on one document both move;
    // the file is written only once, at the end.
    for (const TBookmark &b : readBookmarks(store)) {
        if (b.path.compare(path, Qt::CaseInsensitive) == 0) {
            store.writeInteger(bookmarkKey(b.name), QStringLiteral("Position"), position);
            changed = true;
        }
    }
    if (changed)
        store.sync();
}

QStringList readRecentFiles(const TSettingsStore &store, int capacity)
{
    QStringList out;
    // Empty slots are skipped, not treated as the end. With File1 and File3 set and capacity 3,
    // the result has two entries; slots above capacity are never read.
    for (int i = 1; i <= capacity; ++i) {
        const QString f = store.readString(kDocuments, QStringLiteral("File%1").arg(i), QString());
        if (!f.isEmpty())
            out << f;
    }
    return out;
}

void writeRecentFiles(TSettingsStore &store, const QStringList &files)
{
    // The whole list is written again, so no entry of a longer list lingers.
    store.deleteKey(kDocuments);
    for (int i = 0; i < files.size(); ++i)
        store.writeString(kDocuments, QStringLiteral("File%1").arg(i + 1), files.at(i));
    store.sync();
}

quint64 buttonMask(const QList<bool> &visible)
{
    quint64 mask = 0;
    for (bool v : visible)
        mask = (mask << 1) | (v ? 1u : 0u);
    return mask;
}

void applyButtonMask(quint64 mask, QList<bool> &visible)
{
    if (mask == 0)
        return;
    for (qsizetype i = visible.size() - 1; i >= 0; --i) {
        visible[i] = mask & 1u;
        mask >>= 1;
    }
}

quint64 readButtons(const TSettingsStore &store, const QString &toolbarCaption)
{
    bool ok = false;
    // A missing value, or text that is not a decimal number, gives 0, which applyButtonMask treats
    // as leaving the toolbar as designed.
    const quint64 mask = store.readString(kButtons, toolbarCaption, QString()).toULongLong(&ok);
    return ok ? mask : 0;
}

void writeButtons(TSettingsStore &store, const QString &toolbarCaption, quint64 mask)
{
    store.writeString(kButtons, toolbarCaption, QString::number(mask));
}

QString readSignature(const TSettingsStore &store)
{
    return store.readString(kSignature, kDefaultValue, QString());
}

void writeSignature(TSettingsStore &store, const QString &text)
{
    store.writeString(kSignature, kDefaultValue, text);
    store.sync();
}

bool signatureText(const TSettingsStore &store, const QString &location, QString *text)
{
    // Cleared first, so an empty location and a failed read both leave the text empty. A file's
    // bytes are decoded as UTF-8.
    text->clear();
    if (location == QLatin1String("[Registry]")) {
        *text = readSignature(store);
    } else if (!location.isEmpty()) {
        QByteArray data;
        if (!byteio::readFile(location, data))
            return false;
        *text = QString::fromUtf8(data);
    }
    return true;
}

} // namespace settingslists
