#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;

// bzip2 over whole streams: block size 9, default work factor, no verbosity.
namespace bzip2 {

// Receives the number of input bytes consumed so far, after each step.
using Progress = std::function<void(qint64 consumed)>;

struct Result
{
    bool ok = true;
    int code = 0;           // the library's negative result code on failure
    bool truncated = false; // the input ended before the end of the stream
    bool ioError = false;   // reading or writing a device failed
    bool tooLarge = false;  // the output would pass the limit it was given

    // "error %d" with the library's code, the text the open reports.
    QString errorText() const;
};

Result compressStream(QIODevice &source, QIODevice &dest, const Progress &progress = {});
// Decompresses one stream. Data that ends before the stream's end is not an
// error: what was decompressed so far has been written and truncated is set.
Result decompressStream(QIODevice &source, QIODevice &dest, const Progress &progress = {});

// The same from memory into memory, appending to dest without a bounce buffer.
// Stops with tooLarge (and not ok) once more than `limit` bytes would come
// out: a few kilobytes of bzip2 can claim gigabytes.
Result decompressBytes(QByteArrayView source, QByteArray &dest, qsizetype limit, const Progress &progress = {});

} // namespace bzip2
