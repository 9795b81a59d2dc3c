/*
 * Sends one message through libcurl's easy interface on the sender's own thread. onThread creates
 * the thread and ties teardown to the owner, start queues send onto that thread, and send builds
 * the envelope, headers and MIME body and then blocks in curl_easy_perform until the dialogue
 * ends. While that runs, onDebug watches protocol lines to emit progress and keep the last
 * refusal, and onProgress polls the shared stop flag. Each path through send emits finished
 * exactly once.
 */
#include "SmtpSender.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <memory>

namespace {

// Shared by both callbacks; it lives on send's stack and is only used while curl_easy_perform
// runs.
struct Transfer
{
    TSmtpSender *sender = nullptr;
    const std::atomic_bool *stop = nullptr;
    QByteArray refusal;     // the server's last reply that refused something
    bool sending = false;   // MAIL FROM went out
    bool quitting = false;  // QUIT went out
};

// curl's view of the dialogue: the commands out and the replies in.
int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const QByteArray text = QByteArray(data, qsizetype(size)).trimmed();
    if (type == CURLINFO_HEADER_IN) {
        // Of a reply of several lines, the last names the outcome; after a
        // refusal curl still says QUIT, whose answer is not the news.
        const QByteArray last = text.split('\n').last().trimmed();
        // Any reply code of 400 or more, transient or permanent, replaces the one stored, so the
        // last refusal seen is the one reported.
        if (last.left(3).toInt() >= 400)
            t->refusal = last;
    } else if (type == CURLINFO_HEADER_OUT) {
        // The flags make each status go out only once per send.
        if (!t->sending && text.startsWith("MAIL FROM")) {
            t->sending = true;
            emit t->sender->step(30, QStringLiteral("Sending mail..."));
        } else if (!t->quitting && text.startsWith("QUIT")) {
            t->quitting = true;
            emit t->sender->step(100, QStringLiteral("Disconnecting..."));
        }
    }
    return 0;
}

int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes curl abort the transfer, so setting m_stop ends a send in progress.
    return static_cast<Transfer *>(user)->stop->load() ? 1 : 0;
}

// One deleter for the three curl object kinds, chosen by overload, so each unique_ptr frees its
// object with the matching function.
struct CurlDeleter
{
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
};

void append(std::unique_ptr<curl_slist, CurlDeleter> &list, const QByteArray &line)
{
    // On failure curl returns null and the old list stays owned; on success the old pointer is
    // released, not freed, since the grown list still contains it.
    curl_slist *grown = curl_slist_append(list.get(), line.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

QByteArray rfc2822Date()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Offset in minutes, with sign and absolute hours and minutes formatted separately: -330 gives
    // "-0530".
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? u'-' : u'+')
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names in English, as the Date header requires.
    return QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() + zone.toLatin1();
}

} // namespace

TSmtpSender *TSmtpSender::onThread(QObject *owner)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    auto *thread = new QThread;
    auto *sender = new TSmtpSender;
    sender->moveToThread(thread);
    // A finished send quits the thread's event loop.
    connect(sender, &TSmtpSender::finished, thread, &QThread::quit);
    // Runs on the owner's thread; m_stop is atomic, so onProgress on the sending thread sees it
    // and aborts the perform before wait returns.
    QObject::connect(owner, &QObject::destroyed, [sender, thread] {
        sender->m_stop = true;
        thread->quit();
        thread->wait();
        // The thread has ended: nothing of the sender runs any more.
        delete sender;
        delete thread;
    });
    thread->start();
    return sender;
}

void TSmtpSender::start(const TMailMessage &message, const QString &server)
{
    // The message and server are captured by value, so the caller may change its own copies as
    // soon as start returns.
    QMetaObject::invokeMethod(this, [this, message, server] { send(message, server); }, Qt::QueuedConnection);
}

void TSmtpSender::send(const TMailMessage &m, const QString &server)
{
    using namespace mailmessage;
    QStringList recipients;
    // Only bare addresses enter the envelope: "Ann <a@b>" adds "a@b".
    for (const QString *field : {&m.to, &m.cc, &m.bcc})
        for (const QString &entry : entries(*field))
            recipients << bareAddress(entry);
    const QString from = bareAddress(m.fromAddress);
    if (from.isEmpty() || recipients.isEmpty()) {
        emit finished(false, QStringLiteral("Incomplete Header"));
        return;
    }
    // The greeting name is the sender's local part, lower-cased: "Ann.Lee@host" gives "ann.lee".
    const QString url = serverUrl(server, userId(from));
    if (url.isEmpty()) {
        emit finished(false, QStringLiteral("%1\r\nNo mail server is named by this text.").arg(server));
        return;
    }

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        emit finished(false, QStringLiteral("The mail library could not be started."));
        return;
    }
    CURL *c = curl.get();
    Transfer transfer;
    transfer.sender = this;
    transfer.stop = &m_stop;
    // curl writes its own description here on failure; the zero fill lets the end tell whether it
    // wrote anything.
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Encrypted whenever the server can; a certificate that does not check
    // out ends the send rather than falling back to the clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // An empty or unset variable keeps curl's default certificate store.
    const QByteArray caFile = qgetenv(kTestCaFileVariable);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Verbose mode is what makes curl call onDebug; without it neither the progress steps nor the
    // refusal text would arrive.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transfer);
    // Progress reporting has to be on for onProgress, and so the stop flag, to be consulted.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops answering ends the send instead of holding it.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    // QUIT at the end of this transfer, not when the handle goes.
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);

    const QByteArray fromBytes = '<' + from.toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, fromBytes.constData());
    std::unique_ptr<curl_slist, CurlDeleter> rcpt;
    for (const QString &r : std::as_const(recipients))
        append(rcpt, '<' + r.toUtf8() + '>');
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    // Bcc recipients are in the envelope only.
    std::unique_ptr<curl_slist, CurlDeleter> headers;
    append(headers, "Date: " + rfc2822Date());
    append(headers, "From: " + mailbox(m.fromName, from));
    // To and Cc headers appear only when their field has at least one entry.
    if (!entries(m.to).isEmpty())
        append(headers, "To: " + addressList(m.to));
    if (!entries(m.cc).isEmpty())
        append(headers, "Cc: " + addressList(m.cc));
    append(headers, "Subject: " + encodedWords(m.subject));
    // The Message-ID's right side is the sender's domain in ACE form, so a non-ASCII domain stays
    // ASCII; an address without a domain uses "localhost".
    const QString domain = from.section(u'@', 1).isEmpty() ? QStringLiteral("localhost") : from.section(u'@', 1);
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
                        QUrl::toAce(domain) + '>');
    append(headers, "Mime-Version: 1.0");
    append(headers, "X-Mailer: Quillora");
    // For SMTP, curl sends this list as the message headers.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    const QByteArray body = bodyBytes(m.body);
    curl_mimepart *text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), size_t(body.size()));
    bool longLine = false;
    // A line longer than 990 bytes is more than 7bit transfer allows, so it forces
    // quoted-printable, which wraps it.
    for (const QByteArray &line : body.split('\n'))
        longLine = longLine || line.size() > 990;
    // Only an ASCII body with short lines goes as 7bit; every other body goes as UTF-8
    // quoted-printable.
    if (isAscii(m.body) && !longLine) {
        curl_mime_type(text, "text/plain; charset=us-ascii");
        curl_mime_encoder(text, "7bit");
    } else {
        curl_mime_type(text, "text/plain; charset=utf-8");
        curl_mime_encoder(text, "quoted-printable");
    }
    std::unique_ptr<curl_slist, CurlDeleter> partHeaders;
    if (!m.attachmentPath.isEmpty()) {
        curl_mimepart *file = curl_mime_addpart(mime.get());
        const QByteArray path = QFile::encodeName(m.attachmentPath);
        curl_mime_filedata(file, path.constData());
        curl_mime_type(file, "application/octet-stream");
        curl_mime_encoder(file, "base64");
        const QString name = QFileInfo(m.attachmentPath).fileName();
        // Only a plain ASCII name free of quote and backslash goes in curl's own filename
        // parameter.
        if (isAscii(name) && !name.contains(u'"') && !name.contains(u'\\')) {
            curl_mime_filename(file, name.toLatin1().constData());
        } else {
            // A name that is not plain ASCII, in the form of RFC 2231.
            curl_mime_filename(file, nullptr);
            append(partHeaders, "Content-Disposition: attachment; filename*=UTF-8''" +
                                    QUrl::toPercentEncoding(name, "!#$&+-.^_`|~"));
            // The 1 hands the list's ownership to the part, hence the release; the part's headers
            // go when mime is freed.
            curl_mime_headers(file, partHeaders.release(), 1);
        }
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK) {
        // When curl logged no QUIT, the bar is still brought to 100 before finishing.
        if (!transfer.quitting)
            emit step(100, QStringLiteral("Disconnecting..."));
        emit finished(true, QString());
        return;
    }
    QString error;
    // The server's own refusal comes first, then curl's error buffer, then the generic text for
    // the result code.
    if (!transfer.refusal.isEmpty())
        error = QString::fromUtf8(transfer.refusal);
    else if (errorText[0])
        error = QString::fromUtf8(errorText);
    else
        error = QString::fromUtf8(curl_easy_strerror(result));
    emit finished(false, error);
}
