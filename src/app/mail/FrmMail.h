#pragma once

#include "mail/MailMessage.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QToolButton;

// The mail dialog: the recipients, the subject, the message and the sender
// and server, and Send. It stays modal for the whole command; while the
// progress window shows, it is hidden, and it comes back afterwards so a
// message that failed can be corrected and sent again.
class TfrmMail : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Attachment, PlainText };
    TfrmMail(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Modal until closed (hiding it for the progress window does not end it).
    void run();

    // Fields as the command opens the dialog.
    void setSender(const QString &name, const QString &address, const QString &server);
    void setMessageText(const QString &text);
    // " Attachment: " and the file, or "None".
    void setAttachment(const QString &path);

    TMailMessage message() const;
    QString server() const;
    QString senderName() const;
    QString senderAddress() const;

    // The address book, modal; its Insert's text, empty when nothing was chosen.
    std::function<QString()> pickAddresses;
    std::function<void()> help;

    QLineEdit *field(const QString &name) const;
    QPlainTextEdit *memo() const { return m_memo; }
    QTabWidget *pages() const { return m_pages; }
    QAction *command(const QString &name) const;
    QToolBar *toolBar() const { return m_toolBar; }
    QLabel *statusLine() const { return m_status; }

signals:
    void sendRequested();

protected:
    void done(int result) override;

private:
    QLineEdit *addField(class QGridLayout *grid, int row, const QString &label, const char *name, bool book);

    Mode m_mode;
    bool m_running = false;
    QToolBar *m_toolBar;
    QTabWidget *m_pages;
    QPlainTextEdit *m_memo;
    QLabel *m_status;
    QLineEdit *m_to, *m_cc, *m_bcc, *m_subject, *m_name, *m_address, *m_host;
};
