/*
 * Writes, counts, reads and removes numbered autosave copies in a folder: each file is the
 * document's path in UTF-8, CR LF, then the RTF or, when the copy has a passphrase, an Enhanced
 * Text Format image sealed with it. write() numbers copies from 1, and countRun() and removeRun()
 * walk the same numbering up to the first missing file. read() splits off the path line and tells
 * a sealed body by its first byte.
 */
#include "Autosave.h"

#include "FileRules.h"
#include "common/ByteIO.h"
#include "common/Wipe.h"
#include "formats/Etf.h"

#include <QFileInfo>

namespace autosave {

QString fileName(const QString &folder, int number)
{
    // Adds a slash only when it is missing, so "tmp" and "tmp/" both give "tmp/Autosave[3].tmp"
    // for number 3.
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + QStringLiteral("Autosave[%1].tmp").arg(number);
}

bool write(const QString &folder, const QList<Copy> &copies, QString *error)
{
    for (int k = 0; k < copies.size(); ++k) {
        const Copy &c = copies[k];
        QByteArray data = c.path.toUtf8() + "\r\n";
        if (c.passphrase.isEmpty()) {
            data += c.rtf;
        } else {
            QByteArray sealed;
            if (!etf::buildEtf(etf::CompressedEncrypted, c.passphrase, c.rtf, sealed, error))
                return false;
            data += sealed;
        }
        const QString file = fileName(folder, k + 1);
        const bool ok = byteio::writePrivateFileAtomically(file, data, error);
        // Wiped before `ok` is checked, so the plaintext is cleared on a failed write as well.
        wipe(data);
        if (!ok)
            return false;
    }
    return true;
}

int countRun(const QString &folder)
{
    int n = 0;
    while (QFileInfo::exists(fileName(folder, n + 1)))
        ++n;
    return n;
}

Recovered read(const QString &folder, int number, const std::function<QByteArray()> &passphrase)
{
    Recovered r;
    QByteArray data;
    if (!byteio::readFile(fileName(folder, number), data))
        return r;
    // A file without a newline is all path: end equals size, so the rest below is empty and reads
    // as an empty RTF copy with ok set.
    qsizetype end = data.indexOf('\n');
    if (end < 0)
        end = data.size();
    QByteArray first = data.left(end);
    if (first.endsWith('\r'))
        first.chop(1);
    r.path = QString::fromUtf8(first);
    QByteArray rest = data.mid(end + 1);
    wipe(data);
    // A sealed copy starts with its storage mode; RTF starts with "{".
    const bool sealed = !rest.isEmpty() && (rest.at(0) == char(etf::Encrypted) || rest.at(0) == char(etf::CompressedEncrypted));
    if (!sealed) {
        r.rtf = rest;
        r.ok = true;
        return r;
    }
    r.sealed = true;
    etf::ReadResult opened = etf::readEtf(rest, r.path, passphrase);
    wipe(rest);
    if (!opened.ok()) {
        r.message = opened.message;
        wipe(opened.passphrase);
        return r;
    }
    r.rtf = std::move(opened.body);
    r.passphrase = opened.passphrase;
    // The passphrase is copied into the result first, then the local copy is wiped.
    wipe(opened.passphrase);
    r.ok = true;
    return r;
}

void removeRun(const QString &folder)
{
    for (int k = 1; QFileInfo::exists(fileName(folder, k)); ++k)
        filerules::deleteDocumentFile(fileName(folder, k));
}

} // namespace autosave
