#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// The link to the ZoredeRidiz autocompletion server, a separate program
// that serves the text fields of other programs. We only start it, tell it
// when we come and go, and hand it the commands of its menu; the server
// does the completing.
//
// The server listens on a local socket in the user's private runtime
// folder (see socketPath()). Each message is one record of four 32-bit
// little-endian numbers: the message, its first and second parameter, and
// flags. Messages are posted: we write the record and close, never waiting
// for an answer, so a stuck server cannot stop the editor.
class TZoredeRidizLink
{
public:
    enum Message : quint32 {
        Attach = 0xA002,  // first parameter: our process id
        Detach = 0xA003,  // first parameter: our process id
        Command = 0x0111, // first parameter: the menu's command number
    };
    enum Flag : quint32 {
        // The server brings its own window to the front before it runs the
        // command: only it may raise its window on every desktop.
        RaiseWindow = 1,
    };
    struct Record
    {
        quint32 message = 0, first = 0, second = 0, flags = 0;
        bool operator==(const Record &) const = default;
    };
    static constexpr int RecordSize = 16;
    static constexpr int StartWaitMs = 3000;

    static QByteArray encode(const Record &record);
    // Only a whole record of RecordSize bytes decodes.
    static std::optional<Record> decode(const QByteArray &bytes);

    // Where the server listens: "zoredeRidiz/main-window" in the user's
    // runtime folder ($XDG_RUNTIME_DIR, which only the user can enter).
    static QString socketPath();

    // Whether a server of this user answers now. Nothing is remembered:
    // every operation looks again.
    static bool serverAnswers();

    // Attaches to the server, starting the program at `location` (no
    // arguments, left running when we end) and waiting up to waitMs for it
    // when none answers. False when there is no server to attach to.
    static bool StartLink(const QString &location, int waitMs = StartWaitMs);
    // Detach, when a server answers; nothing otherwise.
    static void StopLink();
    // The command with a request to come to the front; false when no server
    // answers (the caller offers the download).
    static bool SendCommand(int number);

    // One record to the server; false when none answers or the one that
    // answers belongs to another user.
    static bool post(const Record &record);
};
