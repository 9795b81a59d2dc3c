/*
 * Identifies converters by their menu name and checks a file's leading bytes against the kind a
 * name stands for. Imports and exports run synchronously by building a TConversion and waiting for
 * it. Other helpers find the office program on the search path, rewrite an RTF's first \deflang,
 * and hand an RTF copy to the office program through the run folder. The conversion time limit is
 * one process-wide value, set by setTimeout and read by timeout().
 */
#include "Converters.h"

#include "Conversion.h"

#include "common/ByteIO.h"
#include "settings/DataFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace converters {

namespace {

// Milliseconds, 120000 by default; setTimeout changes it for every later conversion in the
// process.
int g_timeout = 120000;

enum class Kind { None, Word, WordPerfect6, WordPerfect5, Excel, Lotus, Write };

// Names must match exactly, case included; any other name is Kind::None, which passes no signature
// check and has no writer.
Kind kindOf(const QString &name)
{
    if (name == QLatin1String("Word 97-2002") || name == QLatin1String("Word 6.0/95"))
        return Kind::Word;
    if (name == QLatin1String("WordPerfect 6.x"))
        return Kind::WordPerfect6;
    if (name == QLatin1String("WordPerfect 5.x"))
        return Kind::WordPerfect5;
    if (name == QLatin1String("Excel 97-2002"))
        return Kind::Excel;
    if (name == QLatin1String("Lotus 1-2-3"))
        return Kind::Lotus;
    if (name == QLatin1String("Windows Write"))
        return Kind::Write;
    return Kind::None;
}

// At most n bytes; a file that cannot be opened gives empty bytes, which fail every signature
// check.
QByteArray head(const QString &path, int n)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(n);
}

const QByteArray kCompound = QByteArray::fromHex("D0CF11E0A1B11AE1");
const QByteArray kZip = QByteArray("PK\x03\x04", 4);
const QByteArray kWordPerfect = QByteArray("\xFFWPC", 4);

} // namespace

void setTimeout(int milliseconds)
{
    g_timeout = milliseconds;
}

int timeout()
{
    return g_timeout;
}

QString officeProgram()
{
    // soffice is tried before libreoffice, and the first found on the search path wins.
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool readsSpreadsheets(const QString &converterName)
{
    const Kind kind = kindOf(converterName);
    return kind == Kind::Excel || kind == Kind::Lotus;
}

bool hasWriter(const QString &converterName)
{
    return kindOf(converterName) == Kind::Word;
}

bool isFormatCorrect(const QString &path, const QString &converterName)
{
    const QByteArray h = head(path, 16);
    switch (kindOf(converterName)) {
    case Kind::Word:
        // Word 97 and later, Word 6/95 (compound files), and Word 2007's zip.
        return h.startsWith(kCompound) || h.startsWith(kZip);
    // Excel accepts the same two prefixes as the Word kind.
    case Kind::Excel:
        return h.startsWith(kCompound) || h.startsWith(kZip);
    case Kind::WordPerfect6:
        // The byte at offset 10 separates the two kinds: 2 or more for WordPerfect6, below 2 for
        // WordPerfect5.
        return h.startsWith(kWordPerfect) && h.size() > 10 && quint8(h[10]) >= 2;
    case Kind::WordPerfect5:
        return h.startsWith(kWordPerfect) && h.size() > 10 && quint8(h[10]) < 2;
    case Kind::Lotus:
        return h.size() >= 4 && h[0] == 0 && h[1] == 0 && (h[2] == 0x02 || h[2] == 0x1A) && h[3] == 0;
    case Kind::Write:
        return h.size() >= 4 && (quint8(h[0]) == 0x31 || quint8(h[0]) == 0x32) && quint8(h[1]) == 0xBE
               && h[2] == 0 && h[3] == 0;
    case Kind::None:
        break;
    }
    return false;
}

Imported importFile(const QString &path, const QString &converterName)
{
    // Runs to its end here; the TConversion lives on the stack and is destroyed on return.
    TConversion run(TConversion::Direction::Import, path, converterName);
    run.waitForFinished();
    return run.imported();
}

QByteArray withEnglishDeflang(const QByteArray &rtf)
{
    // Matches \deflang with an optional sign and digits, not followed by a letter; only the first
    // match changes. "\deflang1031" becomes "\deflang1033", and a bare "\deflang" gets 1033
    // inserted. Latin-1 gives one character per byte, so the offsets found in the text hold for
    // the byte array.
    static const QRegularExpression deflang(QStringLiteral("\\\\deflang(-?\\d*)(?![A-Za-z])"));
    const QString text = QString::fromLatin1(rtf);
    const QRegularExpressionMatch m = deflang.match(text);
    if (!m.hasMatch() || m.captured(1) == QLatin1String("1033"))
        return rtf;
    QByteArray out = rtf;
    out.replace(m.capturedStart(1), m.capturedLength(1), "1033");
    return out;
}

bool exportFile(const QString &path, const QString &converterName, const QByteArray &rtf)
{
    TConversion run(TConversion::Direction::Export, path, converterName, rtf);
    run.waitForFinished();
    // True only for Status::Done; every other ending gives false.
    return run.status() == TConversion::Status::Done;
}

bool openCopyInWriter(const QByteArray &rtf, const QString &title)
{
    const QString office = officeProgram();
    const QString run = datafolders::runFolder();
    if (office.isEmpty() || run.isEmpty())
        return false;
    // A folder of its own keeps the document's name for Writer's title
    // without two copies of one name meeting.
    QTemporaryDir folder(run + QStringLiteral("writer-XXXXXX"));
    if (!folder.isValid())
        return false;
    // Auto-removal is off so the file is still there when the detached process opens it.
    folder.setAutoRemove(false);
    QString base = QFileInfo(title).completeBaseName();
    // An empty base name becomes "Untitled".
    if (base.isEmpty())
        base = QStringLiteral("Untitled");
    const QString file = folder.filePath(base + QStringLiteral(".rtf"));
    if (!byteio::writePrivateFile(file, rtf))
        return false;
    // As a template: Writer opens a new, untitled document made from it.
    return QProcess::startDetached(office, {QStringLiteral("--writer"), QStringLiteral("-n"), file});
}

} // namespace converters
