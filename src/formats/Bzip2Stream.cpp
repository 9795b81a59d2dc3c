#include "Bzip2Stream.h"

#include "common/ByteIO.h"
#include "common/Messages.h"

#include <QByteArray>
#include <QIODevice>

#include <bzlib.h>

namespace bzip2 {

namespace {
constexpr int kBufferSize = 65536;
constexpr int kBlockSize = 9;
// bzip2's own code for data that ends inside a stream (BZ_UNEXPECTED_EOF).
constexpr int kUnexpectedEof = -7;
} // namespace

QString Result::errorText() const
{
    return msg::bzipError().arg(code ? code : kUnexpectedEof);
}

namespace {

// Moves a whole stream through the (de)compressor: input in pieces of 64 KiB,
// output through a 64 KiB buffer, progress after every step. `step` runs the
// library once, told whether the input has ended.
template <class Step>
Result pump(bz_stream &bz, QIODevice &source, QIODevice &dest, const Progress &progress, bool detectTruncation,
            Step step)
{
    Result result;
    QByteArray in(kBufferSize, Qt::Uninitialized);
    QByteArray out(kBufferSize, Qt::Uninitialized);
    qint64 consumed = 0;
    bool inputDone = false;
    for (;;) {
        if (bz.avail_in == 0 && !inputDone) {
            const qint64 got = source.read(in.data(), kBufferSize);
            if (got < 0) {
                result.ok = false;
                result.ioError = true;
                break;
            }
            inputDone = got == 0;
            bz.next_in = in.data();
            bz.avail_in = static_cast<unsigned>(got);
        }
        bz.next_out = out.data();
        bz.avail_out = kBufferSize;
        const unsigned before = bz.avail_in;
        const int rc = step(inputDone);
        if (rc < 0) {
            result.ok = false;
            result.code = rc;
            break;
        }
        consumed += before - bz.avail_in;
        const qint64 produced = kBufferSize - bz.avail_out;
        if (produced && !byteio::writeAll(dest, out.constData(), produced)) {
            result.ok = false;
            result.ioError = true;
            break;
        }
        if (progress)
            progress(consumed);
        if (rc == BZ_STREAM_END)
            break;
        // With the input exhausted and nothing more coming out, the stream
        // was cut short: keep what was decompressed.
        if (detectTruncation && inputDone && bz.avail_in == 0 && produced == 0) {
            result.truncated = true;
            break;
        }
    }
    return result;
}

} // namespace

Result compressStream(QIODevice &source, QIODevice &dest, const Progress &progress)
{
    bz_stream bz{};
    if (BZ2_bzCompressInit(&bz, kBlockSize, 0, 0) != BZ_OK)
        return Result{false, BZ_MEM_ERROR, false, false};
    const Result result = pump(bz, source, dest, progress, false,
                               [&](bool inputDone) { return BZ2_bzCompress(&bz, inputDone ? BZ_FINISH : BZ_RUN); });
    BZ2_bzCompressEnd(&bz);
    return result;
}

Result decompressStream(QIODevice &source, QIODevice &dest, const Progress &progress)
{
    bz_stream bz{};
    if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK)
        return Result{false, BZ_MEM_ERROR, false, false};
    const Result result = pump(bz, source, dest, progress, true, [&](bool) { return BZ2_bzDecompress(&bz); });
    BZ2_bzDecompressEnd(&bz);
    return result;
}

Result decompressBytes(QByteArrayView source, QByteArray &dest, qsizetype limit, const Progress &progress)
{
    Result result;
    bz_stream bz{};
    if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK) {
        result.ok = false;
        result.code = BZ_MEM_ERROR;
        return result;
    }
    // Input in pieces of at most 64 KiB, as the stream version reads it, so
    // that progress is reported at the same steps.
    qsizetype consumed = 0;
    const qsizetype start = dest.size();
    qsizetype used = start;
    // The buffer never grows past the limit and one byte more: that byte is
    // how an output beyond the limit shows itself.
    const qsizetype ceiling = start + qMax<qsizetype>(limit, 0) + 1;
    dest.resize(qMin(qMax<qsizetype>(used + source.size() * 4, used + kBufferSize), ceiling));
    for (;;) {
        const qsizetype piece = qMin<qsizetype>(source.size() - consumed, kBufferSize);
        bz.next_in = const_cast<char *>(source.data()) + consumed;
        bz.avail_in = static_cast<unsigned>(piece);
        if (dest.size() - used < kBufferSize && dest.size() < ceiling)
            dest.resize(qMin(dest.size() * 2, ceiling));
        const qsizetype room = qMin<qsizetype>(dest.size() - used, qsizetype(1) << 30);
        bz.next_out = dest.data() + used;
        bz.avail_out = static_cast<unsigned>(room);
        const int rc = BZ2_bzDecompress(&bz);
        if (rc < 0) {
            result.ok = false;
            result.code = rc;
            break;
        }
        consumed += piece - bz.avail_in;
        const qsizetype produced = room - bz.avail_out;
        used += produced;
        if (used - start > limit) {
            result.ok = false;
            result.tooLarge = true;
            break; // what came out stays in dest, for the caller to wipe
        }
        if (progress)
            progress(consumed);
        if (rc == BZ_STREAM_END)
            break;
        if (consumed == source.size() && produced == 0) {
            result.truncated = true;
            break;
        }
    }
    BZ2_bzDecompressEnd(&bz);
    dest.resize(used);
    return result;
}

} // namespace bzip2
