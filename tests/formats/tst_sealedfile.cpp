#include "common/ByteIO.h"
#include "formats/SealedFile.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

class TestSealedFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void imageRestoredByteForByte();
    void emptyFileSealsTo38Bytes();
    void wrongPassphraseCreatesNoOutput();
    void damagedSealedFileRefused();
    void missingInput();
    void outputCannotBeCreated();
    void progressRisesToHundred();

private:
    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
};

void TestSealedFile::imageRestoredByteForByte()
{
    QImage img(320, 200, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::white);
    p.setPen(Qt::blue);
    for (int i = 0; i < 200; i += 7)
        p.drawLine(0, i, 319, 199 - i);
    p.end();
    QVERIFY(img.save(path("picture.png")));

    const sealedfile::Result enc = sealedfile::encryptFile(path("picture.png"), path("picture.sealed"), "pw");
    QVERIFY2(enc.ok(), qPrintable(enc.message));
    QCOMPARE(enc.message, path("picture.png") + QStringLiteral("\r\n") + path("picture.sealed")
                              + QStringLiteral("\r\nFile has been converted successfully!"));
    QByteArray original, sealed;
    QVERIFY(byteio::readFile(path("picture.png"), original));
    QVERIFY(byteio::readFile(path("picture.sealed"), sealed));
    QVERIFY(!sealed.contains(original.left(16)));

    const sealedfile::Result dec = sealedfile::decryptFile(path("picture.sealed"), path("picture.out.png"), "pw");
    QVERIFY2(dec.ok(), qPrintable(dec.message));
    QByteArray restored;
    QVERIFY(byteio::readFile(path("picture.out.png"), restored));
    QCOMPARE(restored, original);
}

void TestSealedFile::emptyFileSealsTo38Bytes()
{
    QVERIFY(byteio::writeFileAtomically(path("empty"), QByteArray()));
    QVERIFY(sealedfile::encryptFile(path("empty"), path("empty.sealed"), "pw").ok());
    QCOMPARE(QFileInfo(path("empty.sealed")).size(), 38);
    QVERIFY(sealedfile::decryptFile(path("empty.sealed"), path("empty.out"), "pw").ok());
    QVERIFY(QFileInfo::exists(path("empty.out")));
    QCOMPARE(QFileInfo(path("empty.out")).size(), 0);
}

void TestSealedFile::wrongPassphraseCreatesNoOutput()
{
    QVERIFY(byteio::writeFileAtomically(path("plain.txt"), "attack at dawn"));
    QVERIFY(sealedfile::encryptFile(path("plain.txt"), path("plain.sealed"), "right").ok());
    const sealedfile::Result r = sealedfile::decryptFile(path("plain.sealed"), path("plain.out"), "wrong");
    QCOMPARE(r.status, sealedfile::Result::WrongPassphrase);
    QCOMPARE(r.message, QStringLiteral("Invalid passphrase! Access denied!"));
    QVERIFY(!QFileInfo::exists(path("plain.out")));

    // An existing output keeps its contents.
    QVERIFY(byteio::writeFileAtomically(path("plain.out"), "keep me"));
    QVERIFY(!sealedfile::decryptFile(path("plain.sealed"), path("plain.out"), "wrong").ok());
    QByteArray kept;
    QVERIFY(byteio::readFile(path("plain.out"), kept));
    QCOMPARE(kept, QByteArray("keep me"));
}

void TestSealedFile::damagedSealedFileRefused()
{
    QVERIFY(byteio::writeFileAtomically(path("d.txt"), QByteArray(5000, 'q')));
    QVERIFY(sealedfile::encryptFile(path("d.txt"), path("d.sealed"), "pw").ok());
    QByteArray sealed;
    QVERIFY(byteio::readFile(path("d.sealed"), sealed));
    for (qsizetype at : {qsizetype(0), sealed.size() / 2, sealed.size() - 1}) {
        QByteArray broken = sealed;
        broken[at] = char(broken[at] ^ 1);
        QVERIFY(byteio::writeFileAtomically(path("d.broken"), broken));
        QCOMPARE(sealedfile::decryptFile(path("d.broken"), path("d.out"), "pw").status,
                 sealedfile::Result::WrongPassphrase);
        QVERIFY(!QFileInfo::exists(path("d.out")));
    }
    // Too short to be sealed at all.
    QVERIFY(byteio::writeFileAtomically(path("d.short"), sealed.left(27)));
    QCOMPARE(sealedfile::decryptFile(path("d.short"), path("d.out"), "pw").status, sealedfile::Result::WrongPassphrase);
}

void TestSealedFile::missingInput()
{
    for (bool encrypt : {true, false}) {
        const sealedfile::Result r = encrypt ? sealedfile::encryptFile(path("nope"), path("out"), "pw")
                                             : sealedfile::decryptFile(path("nope"), path("out"), "pw");
        QCOMPARE(r.status, sealedfile::Result::InputNotFound);
        QCOMPARE(r.message, path("nope") + QStringLiteral("\r\nFile not found!"));
        QVERIFY(!QFileInfo::exists(path("out")));
    }
}

void TestSealedFile::outputCannotBeCreated()
{
    QVERIFY(byteio::writeFileAtomically(path("in.txt"), "data"));
    const QString out = path("no/such/folder/out");
    const sealedfile::Result r = sealedfile::encryptFile(path("in.txt"), out, "pw");
    QCOMPARE(r.status, sealedfile::Result::CannotSave);
    QCOMPARE(r.message, out + QStringLiteral("\r\nCannot save the file!"));
}

void TestSealedFile::progressRisesToHundred()
{
    QByteArray big;
    for (quint32 i = 0; i < 300000; ++i)
        big += char('a' + (i * 7919u) % 26);
    QVERIFY(byteio::writeFileAtomically(path("big.txt"), big));
    for (bool encrypt : {true, false}) {
        QList<int> seen;
        const auto rec = [&](int pct) { seen << pct; };
        const sealedfile::Result r = encrypt ? sealedfile::encryptFile(path("big.txt"), path("big.sealed"), "pw", rec)
                                             : sealedfile::decryptFile(path("big.sealed"), path("big.out"), "pw", rec);
        QVERIFY(r.ok());
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), 100);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    }
}

QTEST_GUILESS_MAIN(TestSealedFile)
#include "tst_sealedfile.moc"
