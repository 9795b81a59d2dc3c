#include "common/CodePage.h"
#include "formats/Blowfish.h"
#include "formats/PassphraseStrength.h"
#include "formats/Sha1.h"
#include "formats/TextCipher.h"

#include <QtTest>

class TestTextCipher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matchesDefinition();
    void sameTextSameBase64();
    void roundTrip_data();
    void roundTrip();
    void brokenAndIndentedStillDecrypts();
    void wrongPassphraseGivesGarbage();
    void forgivingDecoder_data();
    void forgivingDecoder();
    void strength_data();
    void strength();
    void passphraseBytes_data();
    void passphraseBytes();
};

// CFB-8 from its definition: T = E(CV), out = in ^ T[0], CV shifts left and
// takes the ciphertext byte; IV = E(0^8).
void TestTextCipher::matchesDefinition()
{
    const QByteArray pass = "key";
    const QByteArray plain = "Hello, selection!";
    const QByteArray key = TSha1::hash(pass);
    TBlowfish bf(reinterpret_cast<const unsigned char *>(key.constData()), key.size());
    unsigned char cv[8] = {};
    bf.encryptBlock(cv, cv);
    QByteArray expected;
    for (char c : plain) {
        unsigned char t[8];
        bf.encryptBlock(cv, t);
        const unsigned char o = static_cast<unsigned char>(c) ^ t[0];
        memmove(cv, cv + 1, 7);
        cv[7] = o;
        expected += char(o);
    }
    QCOMPARE(textcipher::encryptToBase64(pass, plain), QString::fromLatin1(expected.toBase64()));
}

void TestTextCipher::sameTextSameBase64()
{
    const QString a = textcipher::encryptToBase64("pw", "The same selection\r");
    const QString b = textcipher::encryptToBase64("pw", "The same selection\r");
    QCOMPARE(a, b);
    QVERIFY(!a.contains(QLatin1Char('\n')));
}

void TestTextCipher::roundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("two bytes (one pad)") << QByteArray("xy");
    QTest::newRow("paragraphs") << QByteArray("First line\rSecond line\r");
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    QTest::newRow("every byte") << all;
}

void TestTextCipher::roundTrip()
{
    QFETCH(QByteArray, plain);
    const QString b64 = textcipher::encryptToBase64("pass phrase", plain);
    QCOMPARE(textcipher::decryptFromBase64("pass phrase", b64), plain);
}

void TestTextCipher::brokenAndIndentedStillDecrypts()
{
    const QByteArray plain = "A longer selection that makes more than one line of Base64 text, surely.";
    const QString b64 = textcipher::encryptToBase64("pw", plain);
    QString messy;
    for (qsizetype i = 0; i < b64.size(); i += 10)
        messy += QStringLiteral("    ") + b64.mid(i, 10) + QStringLiteral("\r\n");
    QCOMPARE(textcipher::decryptFromBase64("pw", messy), plain);
}

void TestTextCipher::wrongPassphraseGivesGarbage()
{
    const QByteArray plain = "secret text";
    const QString b64 = textcipher::encryptToBase64("right", plain);
    const QByteArray wrong = textcipher::decryptFromBase64("wrong", b64);
    QCOMPARE(wrong.size(), plain.size());
    QVERIFY(wrong != plain);
}

void TestTextCipher::forgivingDecoder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("three bytes") << QStringLiteral("QUJD") << QByteArray("ABC");
    QTest::newRow("fourth is pad") << QStringLiteral("QUI=") << QByteArray("AB");
    QTest::newRow("third is pad") << QStringLiteral("QQ==") << QByteArray("A");
    QTest::newRow("short final group ignored") << QStringLiteral("QUJDRA") << QByteArray("ABC");
    QTest::newRow("spaces and line breaks dropped") << QStringLiteral(" Q U\r\nJ D\t") << QByteArray("ABC");
    QTest::newRow("foreign letters dropped") << QStringLiteral("QU\u00e9JD!") << QByteArray("ABC");
    QTest::newRow("padding mid-text") << QStringLiteral("QQ==QUJD") << QByteArray("AABC");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestTextCipher::forgivingDecoder()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(textcipher::decodeBase64Forgiving(text), bytes);
}

void TestTextCipher::strength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("weak");
    QTest::newRow("0") << 0 << QStringLiteral("bad passphrase - 0 character(s)") << true;
    QTest::newRow("4") << 4 << QStringLiteral("bad passphrase - 4 character(s)") << true;
    QTest::newRow("5") << 5 << QStringLiteral("breakable on a powerful PC") << true;
    QTest::newRow("6") << 6 << QStringLiteral("breakable on a powerful PC") << true;
    QTest::newRow("7") << 7 << QStringLiteral("breakable by companies") << true;
    QTest::newRow("8") << 8 << QStringLiteral("breakable by large companies") << false;
    QTest::newRow("10") << 10 << QStringLiteral("breakable by large companies") << false;
    QTest::newRow("11") << 11 << QStringLiteral("breakable by major governments") << false;
    QTest::newRow("14") << 14 << QStringLiteral("breakable by major governments") << false;
    QTest::newRow("15") << 15 << QStringLiteral("not breakable today") << false;
    QTest::newRow("23") << 23 << QStringLiteral("not breakable today") << false;
    QTest::newRow("24") << 24 << QStringLiteral("not breakable in 50 years") << false;
    QTest::newRow("40") << 40 << QStringLiteral("not breakable in 50 years") << false;
    QTest::newRow("41") << 41 << QStringLiteral("probably not breakable?") << false;
}

void TestTextCipher::strength()
{
    QFETCH(int, length);
    QFETCH(QString, phrase);
    QFETCH(bool, weak);
    QCOMPARE(passphrase::strengthLabel(length), QStringLiteral("Encryption Strength: ") + phrase);
    QCOMPARE(passphrase::isWeak(length), weak);
}

void TestTextCipher::passphraseBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("Abc 1!") << QByteArray("Abc 1!");
    QTest::newRow("latin letter in the code page") << QStringLiteral("caf\u00e9") << QByteArray("caf\xe9");
    QTest::newRow("euro sign in the code page") << QStringLiteral("\u20ac5") << QByteArray("\x80" "5");
    QTest::newRow("cyrillic outside it keeps UTF-8")
        << QStringLiteral("a\u0436") << QByteArray("a\xd0\xb6");
    QTest::newRow("outside the BMP") << QStringLiteral("\U0001F600") << QByteArray("\xf0\x9f\x98\x80");
}

void TestTextCipher::passphraseBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(codepage::passphraseBytes(text, 1252).toHex(), bytes.toHex());
}

QTEST_GUILESS_MAIN(TestTextCipher)
#include "tst_textcipher.moc"
