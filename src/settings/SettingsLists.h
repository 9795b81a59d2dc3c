#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TSettingsStore;

// The direct-style keys and the numbered lists of the store. Recent files,
// bookmarks and the signature are written as soon as they change.
struct TBookmark
{
    QString name;
    QString path;
    int position = 0;
};

namespace settingslists {

QList<TBookmark> readBookmarks(const TSettingsStore &store);
void writeBookmark(TSettingsStore &store, const TBookmark &bookmark);
void deleteBookmark(TSettingsStore &store, const QString &name);
// Every bookmark of this document (paths compared without regard to case)
// takes the caret offset; used when its window closes.
void recordBookmarkPositions(TSettingsStore &store, const QString &path, int position);

// File1 (the most recent) to FileN.
QStringList readRecentFiles(const TSettingsStore &store, int capacity);
void writeRecentFiles(TSettingsStore &store, const QStringList &files);

// Toolbar item visibility as a 64-bit mask: the first item is the highest
// bit, the last item bit 0.
quint64 buttonMask(const QList<bool> &visible);
// A mask of 0 leaves the toolbar as designed; otherwise the items are taken
// last to first, each visible when the low bit is set.
void applyButtonMask(quint64 mask, QList<bool> &visible);
quint64 readButtons(const TSettingsStore &store, const QString &toolbarCaption);
void writeButtons(TSettingsStore &store, const QString &toolbarCaption, quint64 mask);

// The signature text kept in the store (lines separated by CR LF).
QString readSignature(const TSettingsStore &store);
void writeSignature(TSettingsStore &store, const QString &text);
// The signature as "SignatureLocation" names it: empty for none, the store's
// text for "[Registry]", else the whole text of that file. False when the
// file cannot be read.
bool signatureText(const TSettingsStore &store, const QString &location, QString *text);

} // namespace settingslists
