#pragma once

#include "MailMessage.h"

#include <QObject>

#include <atomic>

// Sends one message over SMTP with libcurl: EHLO (HELO when the server
// refuses it) naming the sender's lower-cased local part, STARTTLS whenever
// the server offers it, MAIL FROM, RCPT TO for To, Cc and Bcc, the MIME
// message (Bcc in no header), QUIT. It lives on a thread of its own, so the
// windows stay responsive; what it does reaches them by queued signals.
class TSmtpSender : public QObject
{
    Q_OBJECT
public:
    // A sender on a new thread of its own; connect to it, then start().
    // When `owner` goes, a send still running is stopped, and the thread
    // and the sender go with it.
    static TSmtpSender *onThread(QObject *owner);

    // Sends on the sender's thread.
    void start(const TMailMessage &message, const QString &server);

    // The send itself, on the calling thread.
    void send(const TMailMessage &message, const QString &server);

    // Only for tests against a server with a certificate of their own: the
    // certificate file peers are checked against instead of the system's.
    static constexpr const char *kTestCaFileVariable = "QUILLORA_TEST_SMTP_CA_FILE";

signals:
    // The bar's position (0 to 100) and the status reached.
    void step(int percent, const QString &status);
    // The end: empty error when the message was accepted; otherwise the
    // server's reply that refused it, or what kept it from being reached.
    void finished(bool ok, const QString &error);

private:
    TSmtpSender() = default;
    std::atomic_bool m_stop{false};
};
