#include "Conversion.h"

#include "common/ByteIO.h"
#include "common/Wipe.h"
#include "settings/DataFolders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace converters {

namespace {

const QString kProfileArgument = QStringLiteral("-env:UserInstallation=");

// One LibreOffice profile for the conversions of this copy, in its run
// folder: a profile shared with another process would hand the job to that
// process and return at once.
QString profileFolder()
{
    const QString run = datafolders::runFolder();
    if (run.isEmpty())
        return {};
    const QString path = run + QStringLiteral("office");
    return datafolders::makePrivateFolder(path) ? path : QString();
}

struct ProcessEntry
{
    qint64 pid = 0;
    qint64 group = 0;
    char state = '?';
};

// The processes of this user, read from /proc.
QList<ProcessEntry> ownProcesses(QList<QStringList> *commandLines = nullptr)
{
    QList<ProcessEntry> out;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : pids) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        const QString dir = QStringLiteral("/proc/") + name;
        struct stat st;
        if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != ::getuid())
            continue;
        QByteArray stat;
        if (!byteio::readFile(dir + QStringLiteral("/stat"), stat))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold anything, so
        // the fields are counted from its closing parenthesis.
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 3 || fields[0].isEmpty())
            continue;
        ProcessEntry e;
        e.pid = pid;
        e.state = fields[0].at(0);
        e.group = fields[2].toLongLong();
        out << e;
        if (commandLines) {
            QByteArray line;
            byteio::readFile(dir + QStringLiteral("/cmdline"), line);
            QStringList args;
            for (const QByteArray &arg : line.split('\0'))
                args << QFile::decodeName(arg);
            *commandLines << args;
        }
    }
    return out;
}

// Waits, a few seconds at most, until no process matching `alive` is left
// running (a process ended but not yet reaped no longer writes anything).
void waitUntilGone(const std::function<bool(const ProcessEntry &)> &alive)
{
    const QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        bool any = false;
        for (const ProcessEntry &e : ownProcesses())
            if (e.state != 'Z' && e.state != 'X' && alive(e))
                any = true;
        if (!any)
            return;
        QThread::msleep(10);
    }
}

} // namespace

TConversion::TConversion(Direction direction, const QString &path, const QString &converterName,
                         const QByteArray &rtf, QObject *parent)
    : QObject(parent)
    , m_direction(direction)
    , m_path(path)
    , m_converter(converterName)
    , m_rtf(rtf)
{
}

TConversion::~TConversion()
{
    stopProcess();
    wipe(m_rtf);
}

void TConversion::start()
{
    if (m_status != Status::Waiting)
        return;
    m_status = Status::Running;
    const QString office = officeProgram();
    const QString profile = profileFolder();
    const bool usable = !office.isEmpty() && !profile.isEmpty()
                        && (m_direction == Direction::Import ? isFormatCorrect(m_path, m_converter)
                                                             : hasWriter(m_converter));
    if (!usable)
        return fail();
    m_work = std::make_unique<QTemporaryDir>(datafolders::runFolder() + QStringLiteral("convert-XXXXXX"));
    if (!m_work->isValid())
        return fail();

    QString input, target, outDir;
    if (m_direction == Direction::Import) {
        // LibreOffice names its output after the input: a copy with a plain
        // name keeps odd characters and a missing extension out of the way.
        const QString in = m_work->filePath(QStringLiteral("in"));
        input = in + QStringLiteral("/document.") + QFileInfo(m_path).suffix();
        QByteArray data;
        const bool copied = datafolders::makePrivateFolder(in) && byteio::readFile(m_path, data)
                            && byteio::writePrivateFile(input, data);
        wipe(data);
        if (!copied)
            return fail();
        target = readsSpreadsheets(m_converter) ? QStringLiteral("html") : QStringLiteral("rtf");
        outDir = m_work->path();
    } else {
        input = m_work->filePath(QStringLiteral("document.rtf"));
        QByteArray text = withEnglishDeflang(m_rtf);
        wipe(m_rtf);
        const bool written = byteio::writePrivateFile(input, text);
        wipe(text);
        if (!written)
            return fail();
        target = QStringLiteral("doc:MS Word 97");
        outDir = m_work->filePath(QStringLiteral("out"));
    }
    m_output = outDir + u'/' + QFileInfo(input).completeBaseName() + u'.' + target.section(u':', 0, 0);

    m_process = new QProcess(this);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->setChildProcessModifier([] {
        // A process group of its own, so that stopping it reaches the
        // soffice.bin that the launcher starts; and files for the user
        // alone: the profile and the converted document are written with
        // this mask.
        ::setpgid(0, 0);
        ::umask(077);
    });
    connect(m_process, &QProcess::finished, this, &TConversion::processEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && m_status == Status::Running)
            fail();
    });
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_status == Status::Running)
            fail();
    });
    const QStringList args = {
        kProfileArgument + QUrl::fromLocalFile(profile).toString(),
        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
        QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"), outDir, input,
    };
    m_timer->start(timeout());
    m_process->start(office, args);
}

void TConversion::cancel()
{
    if (isFinished())
        return;
    stopProcess();
    finish(Status::Cancelled);
}

void TConversion::waitForFinished()
{
    start();
    if (m_status == Status::Running && m_process && !m_process->waitForFinished(timeout()) && m_status == Status::Running)
        fail();
}

void TConversion::fail()
{
    stopProcess();
    finish(Status::Failed);
}

void TConversion::processEnded()
{
    if (m_status != Status::Running)
        return;
    // LibreOffice exits 0 even when it could not read the input: only the
    // output counts.
    QByteArray data;
    bool ok = QFileInfo(m_output).size() > 0 && byteio::readFile(m_output, data);
    if (ok && m_direction == Direction::Import) {
        m_imported.ok = true;
        m_imported.html = readsSpreadsheets(m_converter);
        m_imported.data = std::move(data);
    } else if (ok) {
        ok = byteio::writeFileAtomically(m_path, data);
    }
    wipe(data);
    finish(ok ? Status::Done : Status::Failed);
}

void TConversion::finish(Status status)
{
    if (m_timer)
        m_timer->stop();
    m_work.reset(); // the conversion's files go with it
    m_status = status;
    emit finished();
}

void TConversion::stopProcess()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Its end is no result any more.
    m_process->disconnect(this);
    // The launcher is not reaped before waitForFinished below, so its group
    // number cannot have passed to another process yet.
    const qint64 group = m_process->processId();
    if (group > 0) {
        ::kill(pid_t(-group), SIGKILL);
        waitUntilGone([group](const ProcessEntry &e) { return e.group == group && e.pid != group; });
    }
    m_process->waitForFinished(3000);
}

void TConversion::stopRunsIn(const QString &folder)
{
    // Round after round until none is left: a launcher caught between two
    // starts of soffice.bin (the first start with a new profile ends and is
    // started again) may have started one more after a round's look.
    const QDeadlineTimer deadline(3000);
    do {
        QList<QStringList> commandLines;
        const QList<ProcessEntry> processes = ownProcesses(&commandLines);
        bool any = false;
        for (int i = 0; i < processes.size(); ++i) {
            const ProcessEntry &e = processes[i];
            if (e.state == 'Z' || e.state == 'X' || e.pid == ::getpid())
                continue;
            for (const QString &arg : commandLines[i]) {
                if (arg.startsWith(kProfileArgument)
                    && QUrl(arg.mid(kProfileArgument.size())).toLocalFile().startsWith(folder)) {
                    ::kill(pid_t(e.pid), SIGKILL);
                    any = true;
                    break;
                }
            }
        }
        if (!any)
            return;
        QThread::msleep(10);
    } while (!deadline.hasExpired());
}

} // namespace converters
