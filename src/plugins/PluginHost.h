#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <string>

// One plug-in library, loaded in a quillora-plugin-host process of its own
// and called through it (plugins/PluginWire.h). Calls are synchronous, as the
// plug-in interface has them, but the caller waits in slices: it can keep
// the user informed and stop a call that does not come back.
class TPluginHost
{
public:
    struct Info
    {
        int kind = -1;
        QString caption, hint;
        bool hasRun = false, hasAbout = false, hasConfigure = false, hasShortcut = false;
        quint16 shortcut = 0;
    };

    TPluginHost() = default;
    ~TPluginHost();
    TPluginHost(const TPluginHost &) = delete;
    TPluginHost &operator=(const TPluginHost &) = delete;

    // Starts the host for the library and reads what PluginInfo said. False,
    // with the reason, when the host cannot start, the library does not load,
    // lacks PluginInfo or is refused, or no answer comes within timeoutMs.
    bool start(const QString &hostProgram, const QString &library, int timeoutMs, QString *reason);
    const Info &info() const { return m_info; }

    // Sends a call: 'R' (PluginRun with the number for kind 8, the text for
    // the others), 'A' (PluginAbout) or 'C' (PluginConfigure). False when
    // the host is gone.
    bool request(char op, qint64 number = 0, const QByteArray &text = {});

    enum class Wait { Replied, Pending, Died };
    // Waits up to ms for the answer to the last request.
    Wait waitForReply(int ms);
    // The text PluginRun returned with the last answer (kinds 0, 2 and 7).
    QByteArray result() const { return m_result; }

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Ends the host at once, whatever the plug-in is doing.
    void stop();

private:
    bool takeMessage(std::string &body);
    bool readMessage(std::string &body, int timeoutMs);

    QProcess m_process;
    QByteArray m_buffer;
    QByteArray m_result;
    char m_expected = 0;
    Info m_info;
};
