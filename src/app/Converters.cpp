#include "Converters.h"

#include "common/ByteIO.h"
#include "settings/DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace converters {

namespace {

int g_timeout = 120000;

enum class Kind { None, Word, WordPerfect6, WordPerfect5, Excel, Lotus, Write };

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

// One LibreOffice profile per run of the program: a profile shared with
// another process would hand the job to that process and return at once.
QString profileFolder()
{
    static const QString folder = [] {
        const QString base = datafolders::privateTempFolder();
        const QString path = base + QStringLiteral("office-%1").arg(QCoreApplication::applicationPid());
        datafolders::makePrivateFolder(path);
        qAddPostRoutine([] { QDir(profileFolder()).removeRecursively(); });
        return path;
    }();
    return folder;
}

// Runs a conversion into outDir; the converted file, or empty. LibreOffice
// exits 0 even when it could not read the input: only the output counts.
QString runConversion(const QString &input, const QString &target, const QString &outDir)
{
    const QString office = officeProgram();
    if (office.isEmpty())
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList args = {
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileFolder()).toString(),
        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
        QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"), outDir, input,
    };
    process.start(office, args);
    if (!process.waitForStarted(10000))
        return {};
    if (!process.waitForFinished(g_timeout)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    const QString ext = target.section(QLatin1Char(':'), 0, 0);
    const QString output = outDir + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QLatin1Char('.') + ext;
    return QFileInfo(output).size() > 0 ? output : QString();
}

} // namespace

void setTimeout(int milliseconds)
{
    g_timeout = milliseconds;
}

QString officeProgram()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool isFormatCorrect(const QString &path, const QString &converterName)
{
    const QByteArray h = head(path, 16);
    switch (kindOf(converterName)) {
    case Kind::Word:
        // Word 97 and later, Word 6/95 (compound files), and Word 2007's zip.
        return h.startsWith(kCompound) || h.startsWith(kZip);
    case Kind::Excel:
        return h.startsWith(kCompound) || h.startsWith(kZip);
    case Kind::WordPerfect6:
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
    Imported result;
    const Kind kind = kindOf(converterName);
    if (kind == Kind::None || !isFormatCorrect(path, converterName))
        return result;
    QTemporaryDir work(datafolders::privateTempFolder() + QStringLiteral("convert-XXXXXX"));
    if (!work.isValid())
        return result;
    // LibreOffice names its output after the input: a copy with a plain name
    // keeps odd characters and a missing extension out of the way.
    const bool sheet = kind == Kind::Excel || kind == Kind::Lotus;
    const QString input = work.filePath(QStringLiteral("in/document.") + QFileInfo(path).suffix());
    QDir().mkpath(work.filePath(QStringLiteral("in")));
    if (!QFile::copy(path, input))
        return result;
    const QString output = runConversion(input, sheet ? QStringLiteral("html") : QStringLiteral("rtf"), work.path());
    if (output.isEmpty() || !byteio::readFile(output, result.data))
        return result;
    result.ok = true;
    result.html = sheet;
    return result;
}

QByteArray withEnglishDeflang(const QByteArray &rtf)
{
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
    if (kindOf(converterName) != Kind::Word)
        return false; // no LibreOffice writer for the others
    QTemporaryDir work(datafolders::privateTempFolder() + QStringLiteral("convert-XXXXXX"));
    if (!work.isValid())
        return false;
    const QString input = work.filePath(QStringLiteral("document.rtf"));
    if (!byteio::writeFileAtomically(input, withEnglishDeflang(rtf)))
        return false;
    const QString output = runConversion(input, QStringLiteral("doc:MS Word 97"), work.filePath(QStringLiteral("out")));
    QByteArray data;
    if (output.isEmpty() || !byteio::readFile(output, data))
        return false;
    return byteio::writeFileAtomically(path, data);
}

bool openCopyInWriter(const QByteArray &rtf, const QString &title)
{
    const QString office = officeProgram();
    if (office.isEmpty())
        return false;
    const QString folder = datafolders::privateTempFolder() + QStringLiteral("writer-copies/");
    datafolders::makePrivateFolder(folder);
    QString base = QFileInfo(title).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Untitled");
    const QString file = folder + base + QStringLiteral(".rtf");
    if (!byteio::writeFileAtomically(file, rtf))
        return false;
    // As a template: Writer opens a new, untitled document made from it.
    return QProcess::startDetached(office, {QStringLiteral("--writer"), QStringLiteral("-n"), file});
}

} // namespace converters
