#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace byteio {

inline quint32 readLe32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

inline void appendLe32(QByteArray &out, quint32 v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.append(b, 4);
}

// Reads exactly n bytes or reports failure; short reads of pipes and sockets
// are retried until the device runs dry.
bool readExactly(QIODevice &dev, char *data, qint64 n);
bool writeAll(QIODevice &dev, const char *data, qint64 n);

// Reads a whole file. On failure returns false and leaves an OS error text.
bool readFile(const QString &path, QByteArray &out, QString *error = nullptr);

// Writes the new file completely beside the old one, flushes it and only then
// replaces the old one, so a failure at any point leaves the previous file
// whole. Returns false on any failure, leaving no partial file behind.
//
// Every QSaveFile of the program is opened Unbuffered: with Qt's write buffer
// a failure of the last flush inside commit() goes unnoticed, and a truncated
// file replaces the old one while commit() reports success.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);
// The same for a file that only its owner may read or write (mode 0600), from
// before its first byte is written.
bool writePrivateFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// Creates a new file that only the user may read or write (0600) from its
// first byte on, for copies of text that must stay private. Fails when the
// name already exists; a file that could not be written whole is removed.
bool writePrivateFile(const QString &path, const QByteArray &data, QString *error = nullptr);

} // namespace byteio
