/*
 * Checks the two primitives under the encrypted format against fixed expected outputs. TBlowfish
 * is keyed with byte arrays of various lengths and used one 8-byte block at a time. TSha1 is
 * tested both through its one-shot hash and through incremental addData followed by finish. Every
 * cipher test also decrypts its output and expects the original block back, so encryption and
 * decryption are checked as a pair.
 */
#include "formats/Blowfish.h"
#include "formats/Sha1.h"

#include <QtTest>

class TestCipherPrimitives : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void blowfishZeroKey();
    void blowfishVariableKey_data();
    void blowfishVariableKey();
    void sha1_data();
    void sha1();
    void sha1InPieces();
};

void TestCipherPrimitives::blowfishZeroKey()
{
    const QByteArray key = QByteArray::fromHex("0000000000000000");
    // The key goes in as a pointer and a byte count, here 8 bytes.
    TBlowfish bf(reinterpret_cast<const unsigned char *>(key.constData()), key.size());
    const unsigned char zero[8] = {};
    unsigned char out[8];
    bf.encryptBlock(zero, out);
    // The ciphertext's hex is upper-cased to match how the expected values are written.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 8).toHex().toUpper(), QByteArray("4EF997456198DD78"));
    unsigned char back[8];
    bf.decryptBlock(out, back);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(back), 8), QByteArray(8, '\0'));
}

// The published variable-key-length table: plaintext FEDCBA9876543210 under
// the first k bytes of F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677.
void TestCipherPrimitives::blowfishVariableKey_data()
{
    QTest::addColumn<int>("keyLength");
    QTest::addColumn<QByteArray>("cipher");
    const char *table[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
        "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
        "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
        "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    // Row k uses the first k key bytes, so every key length from 1 to 24 bytes is exercised;
    // table[k - 1] is its expected block.
    for (int k = 1; k <= 24; ++k)
        QTest::addRow("key %d bytes", k) << k << QByteArray(table[k - 1]);
}

void TestCipherPrimitives::blowfishVariableKey()
{
    QFETCH(int, keyLength);
    QFETCH(QByteArray, cipher);
    // left(keyLength) takes this row's prefix of the 24-byte key.
    const QByteArray key = QByteArray::fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677").left(keyLength);
    const QByteArray plain = QByteArray::fromHex("FEDCBA9876543210");
    TBlowfish bf(reinterpret_cast<const unsigned char *>(key.constData()), key.size());
    unsigned char out[8];
    bf.encryptBlock(reinterpret_cast<const unsigned char *>(plain.constData()), out);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 8).toHex().toUpper(), cipher);
    unsigned char back[8];
    bf.decryptBlock(out, back);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(back), 8), plain);
}

void TestCipherPrimitives::sha1_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("empty") << QByteArray() << QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d");
    QTest::newRow("two blocks") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                << QByteArray("84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // A million bytes spans many 64-byte SHA-1 blocks.
    QTest::newRow("million a") << QByteArray(1000000, 'a') << QByteArray("34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

void TestCipherPrimitives::sha1()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, digest);
    QCOMPARE(TSha1::hash(input).toHex(), digest);
}

void TestCipherPrimitives::sha1InPieces()
{
    // Fed in uneven pieces, as the envelope feeds it chunk by chunk.
    TSha1 h;
    const QByteArray a(1000000, 'a');
    for (qsizetype i = 0; i < a.size();) {
        // 8191 is not a multiple of the 64-byte block, so pieces end mid-block and partial blocks
        // must carry over between calls; 122 full pieces and a last one of 698 bytes cover the
        // million.
        const qsizetype n = qMin<qsizetype>(8191, a.size() - i);
        h.addData(a.constData() + i, std::size_t(n));
        i += n;
    }
    unsigned char out[20];
    // finish writes the 20-byte digest, which must equal the one-shot result for the same input.
    h.finish(out);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 20).toHex(), QByteArray("34aa973cd4c4daa4f61eeb2bdbad27316534016f"));
}

QTEST_GUILESS_MAIN(TestCipherPrimitives)
#include "tst_cipherprimitives.moc"
