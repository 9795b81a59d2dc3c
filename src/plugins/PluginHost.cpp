/*
 * Runs a plug-in in a separate host process and talks to it over its standard input and output in
 * length-prefixed messages. start launches the host and reads its first message into m_info;
 * request writes one framed call and records the reply letter it expects, which waitForReply then
 * checks, keeping the text of an "r" reply in m_result. readMessage gathers output into m_buffer
 * and takeMessage cuts whole messages from it. A malformed or mismatched message kills the
 * process, after which request returns false.
 */
#include "PluginHost.h"

#include "PluginWire.h"

#include <QDeadlineTimer>

using namespace plugins;

TPluginHost::~TPluginHost()
{
    if (!isRunning())
        return;
    // Closing its input lets a well-behaved host end by itself; one that
    // does not is ended.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(500))
        stop();
}

bool TPluginHost::start(const QString &hostProgram, const QString &library, int timeoutMs, QString *reason)
{
    // Every failure kills the host, so after start either m_info has been read or no process runs.
    auto fail = [&](const QString &why) {
        if (reason)
            *reason = why;
        stop();
        return false;
    };
    // What the plug-in prints goes where the program's own errors go.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(hostProgram, {library}, QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!m_process.waitForStarted(timeoutMs))
        return fail(QStringLiteral("the plug-in host %1 does not start").arg(hostProgram));
    std::string body;
    if (!readMessage(body, timeoutMs))
        return fail(isRunning() ? QStringLiteral("it did not answer in time") : QStringLiteral("it ended while loading"));
    wire::Reader in(body);
    // The first message must begin with "H", then a status byte, and on failure a reason string
    // that may be empty.
    if (in.u8() != 'H')
        return fail(QStringLiteral("its host answered nonsense"));
    const auto status = wire::Status(in.u8());
    if (status != wire::Loaded) {
        const QString why = QString::fromStdString(in.str());
        return fail(status == wire::NoInfo ? QStringLiteral("it has no PluginInfo")
                    : why.isEmpty()        ? QStringLiteral("it does not load")
                                           : why);
    }
    m_info.kind = in.i32();
    // Read in the order the host writes them; ok() afterwards catches a message that ran short.
    const std::uint8_t entries = in.u8();
    m_info.shortcut = in.u16();
    m_info.caption = QString::fromStdString(in.str());
    m_info.hint = QString::fromStdString(in.str());
    if (!in.ok())
        return fail(QStringLiteral("its host answered nonsense"));
    m_info.hasRun = entries & wire::HasRun;
    m_info.hasAbout = entries & wire::HasAbout;
    m_info.hasConfigure = entries & wire::HasConfigure;
    m_info.hasShortcut = entries & wire::HasShortcut;
    return true;
}

bool TPluginHost::request(char op, qint64 number, const QByteArray &text)
{
    if (!isRunning())
        return false;
    std::string body(1, op);
    // Only "R" carries arguments, a 64-bit number and a text; any other request is its letter
    // alone.
    if (op == 'R') {
        wire::putI64(body, number);
        wire::putStr(body, text.toStdString());
    }
    const std::string bytes = wire::frame(body);
    // The expected reply is the request's letter in lower case: "R" expects "r".
    m_expected = char(op + ('a' - 'A'));
    m_result.clear();
    if (m_process.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        return false;
    // The host reads as it calls; a long argument goes out before the wait.
    while (m_process.bytesToWrite() > 0)
        if (!m_process.waitForBytesWritten(1000) && !isRunning())
            return false;
    return true;
}

TPluginHost::Wait TPluginHost::waitForReply(int ms)
{
    std::string body;
    if (!readMessage(body, ms))
        return isRunning() ? Wait::Pending : Wait::Died;
    wire::Reader in(body);
    // A reply to some other request means the two sides are out of step, so the host is killed
    // rather than read further.
    if (char(in.u8()) != m_expected) {
        stop();
        return Wait::Died;
    }
    if (m_expected == 'r')
        m_result = QByteArray::fromStdString(in.str());
    if (!in.ok()) {
        stop();
        return Wait::Died;
    }
    return Wait::Replied;
}

void TPluginHost::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(2000);
}

bool TPluginHost::takeMessage(std::string &body)
{
    if (m_buffer.size() < 4)
        return false;
    const auto *head = reinterpret_cast<const unsigned char *>(m_buffer.constData());
    // A little-endian 32-bit length: bytes 10 00 00 00 give 16, and the message is taken once 20
    // bytes are buffered.
    const std::uint32_t size = head[0] | head[1] << 8 | head[2] << 16 | std::uint32_t(head[3]) << 24;
    if (size == 0 || size > wire::kMaxMessage) {
        // A host that says this is broken; it says nothing more.
        stop();
        m_buffer.clear();
        return false;
    }
    // Widened to 64 bits so that 4 plus a large size cannot wrap.
    if (quint64(m_buffer.size()) < 4 + quint64(size))
        return false;
    body.assign(m_buffer.constData() + 4, size);
    m_buffer.remove(0, 4 + qsizetype(size));
    return true;
}

bool TPluginHost::readMessage(std::string &body, int timeoutMs)
{
    // Waits in steps of at most 200 ms and checks the process between them, so a host that dies is
    // noticed before the deadline.
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        m_buffer += m_process.readAllStandardOutput();
        if (takeMessage(body))
            return true;
        if (!isRunning())
            return false;
        const qint64 left = deadline.remainingTime();
        // remainingTime is 0 once the deadline has passed; a negative timeout never expires and
        // reports a negative time.
        if (left == 0)
            return false;
        // When nothing arrives and the process has ended, its output is drained once more so a
        // message written just before exit is not lost.
        if (!m_process.waitForReadyRead(int(qMin<qint64>(left, 200))) && !isRunning()) {
            m_buffer += m_process.readAllStandardOutput();
            return takeMessage(body);
        }
    }
}
