/*
 * Tests the ETF document container: a mode byte, then an image of a 16-byte header and the RTF
 * body. The image is optionally bzip2-compressed and optionally sealed in a passphrase envelope.
 * buildEtf and writeEtfFile produce files; readEtf parses them, asks for a passphrase through a
 * callback only for encrypted modes, and returns a ReadResult whose status and message are checked
 * exactly. The envelope is also compared with an independent computation, referenceSeal. The
 * reader is tried against truncated, damaged, undersized and oversized input, and failing writes
 * must leave the file already on disk as it was.
 */
#include "common/ByteIO.h"
#include "formats/Blowfish.h"
#include "formats/Bzip2Stream.h"
#include "formats/Etf.h"
#include "formats/SealedEnvelope.h"
#include "formats/Sha1.h"

#include <QBuffer>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Builds exactly length bytes from RTF-like fragments picked by a 32-bit xorshift generator with a
// fixed seed, so every run gets the same bytes; truncate cuts the last fragment.
QByteArray sampleBody(int length)
{
    // RTF-like text with enough variety that bzip2 has work to do.
    QByteArray body;
    body.reserve(length);
    quint32 x = 2463534242u;
    const QByteArray words[] = {"{\\rtf1 ", "\\b bold\\b0 ", "plain ", "\\par\r\n", "caf\\'e9 ", "}"};
    while (body.size() < length) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        body += words[x % 6];
    }
    body.truncate(length);
    return body;
}

// Returns a passphrase callback that always answers pass and, when calls is given, counts how
// often it was asked; promptCancelledAbandons uses an empty pass for a cancelled prompt.
auto promptWith(const QByteArray &pass, int *calls = nullptr)
{
    return [pass, calls]() {
        if (calls)
            ++*calls;
        return pass;
    };
}

// The envelope computed from its definition alone: IV = E(seed), CBC over
// full blocks, a partial tail XORed with E(CV) where CV keeps E(CV), and the
// digest encrypted by continuing the same chain.
QByteArray referenceSeal(const QByteArray &pass, const QByteArray &seed, const QByteArray &payload)
{
    // The key is the 20-byte SHA-1 of the passphrase.
    const QByteArray key = TSha1::hash(pass);
    TBlowfish bf(reinterpret_cast<const unsigned char *>(key.constData()), key.size());
    unsigned char cv[8];
    // The chain value starts as the encrypted seed.
    bf.encryptBlock(reinterpret_cast<const unsigned char *>(seed.constData()), cv);
    // run captures cv by reference, so the digest pass continues the chain left by the payload
    // pass. Example: "Hello" has no full block, so cv becomes E(cv) and five bytes are XORed; the
    // 20-byte digest then runs two chained blocks from that cv and a 4-byte tail.
    auto run = [&](QByteArray data) {
        auto *p = reinterpret_cast<unsigned char *>(data.data());
        qsizetype i = 0;
        for (; i + 8 <= data.size(); i += 8) {
            for (int k = 0; k < 8; ++k)
                p[i + k] ^= cv[k];
            bf.encryptBlock(p + i, p + i);
            memcpy(cv, p + i, 8);
        }
        if (i < data.size()) {
            bf.encryptBlock(cv, cv);
            for (int k = 0; i + k < data.size(); ++k)
                p[i + k] ^= cv[k];
        }
        return data;
    };
    // Output is seed, sealed payload and sealed digest: 8 + n + 20 bytes.
    QByteArray out = seed;
    out += run(payload);
    out += run(TSha1::hash(payload));
    return out;
}

} // namespace

class TestEtf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void plainLayout();
    void compressedLayout();
    void encryptedEmptyDocumentLength();
    void envelopeMatchesDefinition_data();
    void envelopeMatchesDefinition();
    void twoSavesDiffer();
    void wrongPassphrase_data();
    void wrongPassphrase();
    void promptCancelledAbandons();
    void bodyOffsetHonoured_data();
    void bodyOffsetHonoured();
    void unsupported_data();
    void unsupported();
    void shortEnvelopeRefusedWithoutPrompt_data();
    void shortEnvelopeRefusedWithoutPrompt();
    void damagedCompressedData_data();
    void damagedCompressedData();
    void truncatedCompressedDataKeepsText();
    void bodyLimitFollowsMemory();
    void compressedBodyBeyondLimit_data();
    void compressedBodyBeyondLimit();
    void encryptedModeNeedsPassphrase();
    void failedSaveKeepsPreviousFile_data();
    void failedSaveKeepsPreviousFile();
    void saveIntoMissingFolder();
};

void TestEtf::roundTrip_data()
{
    QTest::addColumn<int>("mode");
    // 8176 and 8177 make the image exactly 8192 bytes, one chunk, and one byte more; 8192 * 3 + 5
    // and 200000 span several chunks.
    QTest::addColumn<int>("length");
    // The plain image is 16 bytes plus the body, so body lengths that are
    // multiples of 8 give payloads without a short tail, the others with one.
    for (int mode = 0; mode <= 3; ++mode)
        for (int length : {0, 1, 7, 8, 13, 16, 8176, 8177, 8192 * 3 + 5, 200000})
            QTest::addRow("mode %d, %d bytes", mode, length) << mode << length;
}

void TestEtf::roundTrip()
{
    QFETCH(int, mode);
    QFETCH(int, length);
    const QByteArray body = sampleBody(length);
    const QByteArray pass = "correct horse";
    QByteArray file;
    QVERIFY(etf::buildEtf(quint8(mode), pass, body, file));
    QCOMPARE(quint8(file.at(0)), quint8(mode));
    int calls = 0;
    // calls counts prompts, so plain and compressed modes can be shown never to ask.
    const etf::ReadResult r = etf::readEtf(file, QStringLiteral("a.etf"), promptWith(pass, &calls));
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.body, body);
    QCOMPARE(r.mode, quint8(mode));
    QVERIFY(!r.truncated);
    QCOMPARE(calls, etf::isEncrypted(quint8(mode)) ? 1 : 0);
    // The passphrase that opened the file is handed back only for encrypted modes.
    QCOMPARE(r.passphrase, etf::isEncrypted(quint8(mode)) ? pass : QByteArray());
}

void TestEtf::plainLayout()
{
    QByteArray file;
    QVERIFY(etf::buildEtf(etf::Plain, {}, "{\\rtf1 x}", file));
    // Mode byte 00, then four little-endian 32-bit header fields. The third, 0x10 = 16, is the
    // body offset, putting the body right after the header, and the body follows unchanged.
    QCOMPARE(file.toHex(), QByteArray("00" "00000000" "00000000" "10000000" "ffffffff") + QByteArray("{\\rtf1 x}").toHex());
}

void TestEtf::compressedLayout()
{
    QByteArray one, three;
    QVERIFY(etf::buildEtf(etf::Compressed, {}, sampleBody(5000), one));
    // After the mode byte the bzip2 stream begins with its magic, BZh9.
    QCOMPARE(one.mid(1, 4), QByteArray("BZh9"));
    // Mode 3 starts with eight seed bytes after the mode byte; the magic is
    // left out of the sealed payload.
    QVERIFY(etf::buildEtf(etf::CompressedEncrypted, "pw", sampleBody(5000), three));
    // The same bzip2 stream minus its 4-byte magic, plus 28 envelope bytes: an 8-byte seed and a
    // 20-byte digest.
    QCOMPARE(three.size(), one.size() - 4 + 28);
}

void TestEtf::encryptedEmptyDocumentLength()
{
    const QByteArray rtf = "{\\rtf1\\ansi }";
    QByteArray file;
    QVERIFY(etf::buildEtf(etf::Encrypted, "pw", rtf, file));
    // 1 mode byte, 8 seed bytes, 16 header bytes, the 13-byte RTF and a 20-byte digest make 58
    // bytes, so the envelope adds no padding.
    QCOMPARE(file.size(), 1 + 8 + 16 + rtf.size() + 20);
}

void TestEtf::envelopeMatchesDefinition_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short tail only") << QByteArray("Hello");
    QTest::newRow("two blocks") << QByteArray("0123456789ABCDEF");
    QTest::newRow("blocks and tail") << QByteArray("Hello, sealed world!");
    QTest::newRow("across chunks") << sampleBody(8192 * 2 + 3);
}

void TestEtf::envelopeMatchesDefinition()
{
    QFETCH(QByteArray, payload);
    const QByteArray pass = "Secret";
    // A fixed seed makes the output deterministic, so it can be compared byte for byte with
    // referenceSeal.
    const QByteArray seed = QByteArray::fromHex("0102030405060708");
    QByteArray sealed;
    QBuffer src(&payload);
    src.open(QIODevice::ReadOnly);
    QBuffer dst(&sealed);
    dst.open(QIODevice::WriteOnly);
    QVERIFY(envelope::sealStreamWithSeed(pass, reinterpret_cast<const unsigned char *>(seed.constData()), src,
                                         payload.size(), dst));
    // Sealing adds exactly 28 bytes whatever the payload length, 0 included.
    QCOMPARE(sealed.size(), payload.size() + 28);
    QCOMPARE(sealed.toHex(), referenceSeal(pass, seed, payload).toHex());

    QByteArray back;
    QBuffer in(&sealed);
    in.open(QIODevice::ReadOnly);
    QBuffer out(&back);
    out.open(QIODevice::WriteOnly);
    // No seed is passed here, so unsealing must recover it from the stream's first bytes.
    QCOMPARE(envelope::unsealStream(pass, in, sealed.size(), out), envelope::UnsealStatus::Ok);
    QCOMPARE(back, payload);
}

void TestEtf::twoSavesDiffer()
{
    const QByteArray body = sampleBody(1000);
    for (quint8 mode : {etf::Encrypted, etf::CompressedEncrypted}) {
        QByteArray a, b;
        QVERIFY(etf::buildEtf(mode, "pw", body, a));
        QVERIFY(etf::buildEtf(mode, "pw", body, b));
        // Each save seals with a new seed, so identical inputs give different files that both
        // still open.
        QVERIFY(a != b);
        QCOMPARE(etf::readEtf(a, QStringLiteral("a.etf"), promptWith("pw")).body, body);
        QCOMPARE(etf::readEtf(b, QStringLiteral("b.etf"), promptWith("pw")).body, body);
    }
}

void TestEtf::wrongPassphrase_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("given");
    // Near misses of "secret pass": the comparison is exact, case and trailing spaces included.
    for (int mode : {2, 3}) {
        QTest::addRow("mode %d, other word", mode) << mode << QByteArray("guess");
        QTest::addRow("mode %d, case differs", mode) << mode << QByteArray("Secret pass");
        QTest::addRow("mode %d, trailing space", mode) << mode << QByteArray("secret pass ");
    }
}

void TestEtf::wrongPassphrase()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, given);
    QByteArray file;
    QVERIFY(etf::buildEtf(quint8(mode), "secret pass", sampleBody(3000), file));
    const etf::ReadResult r = etf::readEtf(file, QStringLiteral("a.etf"), promptWith(given));
    QCOMPARE(r.status, etf::ReadResult::WrongPassphrase);
    QCOMPARE(r.message, QStringLiteral("Invalid passphrase! Access denied!"));
    // Nothing from the failed attempt is returned, neither body nor passphrase.
    QVERIFY(r.body.isEmpty());
    QVERIFY(r.passphrase.isEmpty());
}

void TestEtf::promptCancelledAbandons()
{
    QByteArray file;
    QVERIFY(etf::buildEtf(etf::Encrypted, "pw", sampleBody(100), file));
    // An empty answer from the prompt abandons the read with no message to show.
    const etf::ReadResult r = etf::readEtf(file, QStringLiteral("a.etf"), promptWith(QByteArray()));
    QCOMPARE(r.status, etf::ReadResult::Abandoned);
    QVERIFY(r.message.isEmpty());
}

void TestEtf::bodyOffsetHonoured_data()
{
    QTest::addColumn<int>("mode");
    for (int mode = 0; mode <= 3; ++mode)
        QTest::addRow("mode %d", mode) << mode;
}

void TestEtf::bodyOffsetHonoured()
{
    QFETCH(int, mode);
    // A header that announces 24 bytes, with eight bytes of padding before the body.
    QByteArray image;
    byteio::appendLe32(image, 7);
    byteio::appendLe32(image, 9);
    // The third field, 24, is the body offset, so the 8 bytes after the 16-byte header are
    // skipped.
    byteio::appendLe32(image, 24);
    byteio::appendLe32(image, 0xFFFFFFFFu);
    image += "PADDING!{\\rtf1 body}";
    // Build the stored image by hand around the plain image.
    QByteArray stored;
    if (etf::isCompressed(quint8(mode))) {
        QBuffer s(&image);
        s.open(QIODevice::ReadOnly);
        QBuffer d(&stored);
        d.open(QIODevice::WriteOnly);
        QVERIFY(bzip2::compressStream(s, d).ok);
    } else {
        stored = image;
    }
    if (etf::isEncrypted(quint8(mode))) {
        // Mode 3 seals the compressed stream without its 4-byte magic, matching compressedLayout.
        QByteArray payload = mode == 3 ? stored.mid(4) : stored;
        QBuffer s(&payload);
        s.open(QIODevice::ReadOnly);
        QByteArray sealed;
        QBuffer d(&sealed);
        d.open(QIODevice::WriteOnly);
        QVERIFY(envelope::sealStream("pw", s, payload.size(), d));
        stored = sealed;
    }
    // The mode byte goes in front of the stored image.
    const QByteArray file = char(mode) + stored;
    const etf::ReadResult r = etf::readEtf(file, QStringLiteral("a.etf"), promptWith("pw"));
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.body, QByteArray("{\\rtf1 body}"));
}

void TestEtf::unsupported_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("mode 4") << (QByteArray(1, '\x04') + QByteArray(40, 'x'));
    QTest::newRow("mode 255") << (QByteArray(1, '\xff') + QByteArray(40, 'x'));
    QTest::newRow("empty file") << QByteArray();
    // Ten bytes: the mode byte and 9 of the 16 header bytes.
    QTest::newRow("plain, header cut") << QByteArray::fromHex("00000000000000000010");
    // A body offset field of 0xff = 255, while the image ends after its 16-byte header.
    QTest::newRow("plain, body offset past end") << QByteArray::fromHex("00" "00000000" "00000000" "ff000000" "ffffffff");
}

void TestEtf::unsupported()
{
    QFETCH(QByteArray, file);
    int calls = 0;
    const etf::ReadResult r = etf::readEtf(file, QStringLiteral("/tmp/x.etf"), promptWith("pw", &calls));
    QCOMPARE(r.status, etf::ReadResult::Unsupported);
    // The message is the path, CR LF, then the text, and no prompt is made for any of these files.
    QCOMPARE(r.message, QStringLiteral("/tmp/x.etf\r\nUnsupported file format!"));
    QCOMPARE(calls, 0);
}

void TestEtf::shortEnvelopeRefusedWithoutPrompt_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("length");
    for (int mode : {2, 3})
        for (int length : {0, 1, 27})
            QTest::addRow("mode %d, %d bytes", mode, length) << mode << length;
}

void TestEtf::shortEnvelopeRefusedWithoutPrompt()
{
    QFETCH(int, mode);
    QFETCH(int, length);
    // A heap copy of exactly this size lets address sanitizer catch a read past the end.
    const QByteArray file = char(mode) + QByteArray(length, '\x5a');
    int calls = 0;
    // Lengths 0, 1 and 27 fall short of the 28-byte envelope, so they are refused before any
    // prompt.
    const etf::ReadResult r = etf::readEtf(file, QStringLiteral("s.etf"), promptWith("pw", &calls));
    QCOMPARE(r.status, etf::ReadResult::Unsupported);
    QCOMPARE(calls, 0);
    // 28 bytes is the smallest envelope: it is asked for and fails on its digest.
    const QByteArray smallest = char(mode) + QByteArray(28, '\x5a');
    // calls carries over from above, so going from 0 to 1 shows that this file alone was prompted
    // for.
    QCOMPARE(etf::readEtf(smallest, QStringLiteral("s.etf"), promptWith("pw", &calls)).status,
             etf::ReadResult::WrongPassphrase);
    QCOMPARE(calls, 1);
}

void TestEtf::damagedCompressedData_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("message");
    // Offsets count within the bzip2 stream (file offset 1 on).
    QTest::newRow("magic destroyed") << 0 << QStringLiteral("error -5");
    QTest::newRow("block damaged") << 200 << QStringLiteral("error -4");
}

void TestEtf::damagedCompressedData()
{
    QFETCH(int, offset);
    QFETCH(QString, message);
    QByteArray file;
    QVERIFY(etf::buildEtf(etf::Compressed, {}, sampleBody(20000), file));
    QVERIFY(file.size() > offset + 10);
    // XOR with 0x55 flips four bits of the chosen byte, breaking the magic at 0 or a block at 200.
    file[1 + offset] = char(file[1 + offset] ^ 0x55);
    const etf::ReadResult r = etf::readEtf(file, QStringLiteral("d.etf"), promptWith({}));
    QCOMPARE(r.status, etf::ReadResult::DecompressFailed);
    // The message is only the decompressor's error code, without the path.
    QCOMPARE(r.message, message);
}

void TestEtf::truncatedCompressedDataKeepsText()
{
    // Incompressible body so that the stream has more than one bzip2 block
    // and cutting it leaves whole blocks to decompress.
    QByteArray body;
    quint32 x = 88172645u;
    // 2,000,000 pseudo-random letters barely compress, so the stream holds more than two blocks of
    // the 900 k size that BZh9 uses.
    for (int i = 0; i < 2000000; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        body += char('a' + x % 26);
    }
    QByteArray file;
    QVERIFY(etf::buildEtf(etf::Compressed, {}, body, file));
    // Keeping three quarters leaves at least one whole block readable before the cut.
    file.truncate(file.size() * 3 / 4);
    const etf::ReadResult r = etf::readEtf(file, QStringLiteral("t.etf"), promptWith({}));
    QVERIFY2(r.ok(), qPrintable(r.message));
    // A cut stream is not an error: the text decoded so far is returned, flagged as truncated, and
    // it is a prefix of the original.
    QVERIFY(r.truncated);
    QVERIFY(r.body.size() > 0);
    QVERIFY(r.body.size() < body.size());
    QVERIFY(body.startsWith(r.body));

    // Cut inside the first block: nothing came out, an empty text loads.
    QByteArray tiny;
    QVERIFY(etf::buildEtf(etf::Compressed, {}, sampleBody(500), tiny));
    // 20 bytes is the mode byte and 19 bytes of stream, short of any complete block.
    tiny.truncate(20);
    const etf::ReadResult t = etf::readEtf(tiny, QStringLiteral("t.etf"), promptWith({}));
    QVERIFY2(t.ok(), qPrintable(t.message));
    QVERIFY(t.truncated);
    QVERIFY(t.body.isEmpty());
}

void TestEtf::bodyLimitFollowsMemory()
{
    const qint64 memory = qint64(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    // 1 GiB or a sixteenth of physical memory, whichever is less: with 8 GiB of RAM the limit is
    // 512 MiB.
    QCOMPARE(etf::bodyLimit(), qMin(qint64(1) << 30, memory / 16));
}

// Compressed files claim what they unpack to; beyond the limit they are
// refused with nothing loaded, whatever the mode.
void TestEtf::compressedBodyBeyondLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<qint64>("bodySize");
    auto fixture = [](const char *name) {
        QByteArray data;
        byteio::readFile(QStringLiteral(QUILLORA_SOURCE_DIR "/fuzz/corpus/etf/") + QLatin1String(name), data);
        return data;
    };
    const qint64 mib = qint64(1) << 20;
    // 862 bytes holding 1.06 GiB of text on one line.
    QTest::newRow("bomb beyond a gibibyte") << fixture("bomb-beyond-1gib.etf") << 64 * mib << true << qint64(0);
    // 155 bytes holding 100 MB: read whole under a limit above that.
    QTest::newRow("155 bytes of 100 MB, refused") << fixture("bomb-line-100mb.etf") << 64 * mib << true << qint64(0);
    QTest::newRow("155 bytes of 100 MB, read") << fixture("bomb-line-100mb.etf") << 128 * mib << false
                                               << qint64(100000008);
    const QByteArray body = sampleBody(100000);
    for (quint8 mode : {etf::Compressed, etf::CompressedEncrypted}) {
        QByteArray file;
        QVERIFY(etf::buildEtf(mode, "pw", body, file));
        // The limit applies to the unpacked image, header included: a limit equal to it passes and
        // one byte less refuses, so only a strictly larger image is refused.
        const qint64 image = etf::HeaderLength + body.size();
        QTest::addRow("mode %d, exactly the limit", mode) << file << image << false << qint64(body.size());
        QTest::addRow("mode %d, one byte more", mode) << file << image - 1 << true << qint64(0);
    }
}

void TestEtf::compressedBodyBeyondLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, limit);
    QFETCH(bool, refused);
    QFETCH(qint64, bodySize);
    // The limit is passed explicitly rather than taken from the memory-based bodyLimit.
    const etf::ReadResult r = etf::readEtf(file, QStringLiteral("/docs/x.etf"), promptWith("pw"), limit);
    // Refused reads load nothing, so bodySize is 0 for them.
    QCOMPARE(r.body.size(), bodySize);
    if (!refused) {
        QVERIFY2(r.ok(), qPrintable(r.message));
        QVERIFY(!r.truncated);
        return;
    }
    QCOMPARE(r.status, etf::ReadResult::TooLarge);
    QCOMPARE(r.message, QStringLiteral("/docs/x.etf\r\nThe document unpacks to more than %1 MB, more than any real "
                                       "document holds. It was not opened.")
                            .arg(limit >> 20));
    // Even in mode 3, where the prompt would answer "pw", no passphrase is returned.
    QVERIFY(r.passphrase.isEmpty());
}

void TestEtf::encryptedModeNeedsPassphrase()
{
    QByteArray file;
    QString error;
    // An encrypted mode with an empty passphrase is refused with an error text, and so is the
    // unknown mode 4.
    QVERIFY(!etf::buildEtf(etf::Encrypted, {}, "x", file, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!etf::buildEtf(4, "pw", "x", file, &error));
}

void TestEtf::failedSaveKeepsPreviousFile_data()
{
    QTest::addColumn<int>("bodyLength");
    // Smaller than a write buffer (the failure surfaces only when the file is
    // flushed at the end) and larger than one (it surfaces while writing).
    QTest::newRow("fails at the final flush") << 5000;
    QTest::newRow("fails while writing") << 100000;
}

void TestEtf::failedSaveKeepsPreviousFile()
{
    QFETCH(int, bodyLength);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.etf"));
    const QByteArray previous = "previous contents";
    QVERIFY(byteio::writeFileAtomically(path, previous));

    // A file-size limit makes the write fail part of the way through, the way
    // a full disk would; it binds root as well.
    struct rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ keeps the process alive when the limit is exceeded; the write then fails
    // with EFBIG, which reads "File too large".
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 4096 bytes: the images alone are 5016 and 100016 bytes, so both rows overrun it.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = etf::writeEtfFile(path, etf::Plain, {}, sampleBody(bodyLength), &error);
    // The limit and the handler are restored before any check, so a failing check cannot leave
    // them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!ok);
    // The error is the path, then a fixed text, then the system's error text, each separated by CR
    // LF.
    QCOMPARE(error, path + QStringLiteral("\r\nCannot save the document!\r\nFile too large"));
    QByteArray now;
    QVERIFY(byteio::readFile(path, now));
    QCOMPARE(now, previous);
    // Hidden files are listed too, so a temporary file left behind by the atomic write would show
    // up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("doc.etf")});
}

void TestEtf::saveIntoMissingFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/doc.etf"));
    QString error;
    QVERIFY(!etf::writeEtfFile(path, etf::Compressed, {}, "x", &error));
    // The system's error text for the missing folder follows the fixed message.
    QCOMPARE(error, path + QStringLiteral("\r\nCannot save the document!\r\nNo such file or directory"));
}

QTEST_GUILESS_MAIN(TestEtf)
#include "tst_etf.moc"
