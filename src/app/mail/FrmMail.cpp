/*
 * Builds the mail dialog: a toolbar with Send, Help and Close, a grid of To, Cc, Bcc and Subject
 * fields, a Message tab and an Options tab holding the sender and the server, and a status line.
 * Send only emits sendRequested; the caller connects to it and reads the fields back through
 * message(), server(), senderName() and senderAddress(). Help and the address book buttons call
 * the help and pickAddresses callbacks, and do nothing while those are unset. run() shows the
 * dialog application-modal and runs a local event loop that ends only when done() emits finished.
 */
#include "FrmMail.h"

#include <QAction>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmMail::TfrmMail(Mode mode, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("frmMail"));
    setWindowTitle(mode == Mode::Attachment ? QStringLiteral("Send as Attachment") : QStringLiteral("Send as Plain Text"));
    setSizeGripEnabled(true);
    setMinimumSize(290, 412);
    resize(480, 460);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    // Adds a toolbar action with a theme icon and gives it the object name that command() later
    // finds it by.
    auto add = [this](const char *name, const QString &text, const char *icon) {
        QAction *a = m_toolBar->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    connect(add("tbiSend", QStringLiteral("Send"), "mail-send"), &QAction::triggered, this, &TfrmMail::sendRequested);
    // Help does nothing unless the help callback has been set.
    connect(add("tbiHelp", QStringLiteral("Help"), "help-contents"), &QAction::triggered, this, [this] {
        if (help)
            help();
    });
    // For a visible dialog, QDialog::close rejects it, which goes through done() and ends run()'s
    // loop.
    connect(add("tbiClose", QStringLiteral("Close"), "window-close"), &QAction::triggered, this, &QDialog::close);

    auto *grid = new QGridLayout;
    // Only the three recipient rows pass true and get an address book button; the subject row does
    // not.
    m_to = addField(grid, 0, QStringLiteral("&To:"), "edTo", true);
    m_cc = addField(grid, 1, QStringLiteral("&Cc:"), "edCc", true);
    m_bcc = addField(grid, 2, QStringLiteral("&Bcc:"), "edBcc", true);
    m_subject = addField(grid, 3, QStringLiteral("&Subject:"), "edSubject", false);

    m_pages = new QTabWidget(this);
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("memMessage"));
    m_memo->setFont(QFont(QStringLiteral("Times New Roman"), 12));
    // Tab types a tab into the message instead of moving the focus.
    m_memo->setTabChangesFocus(false);
    // No wrapping, so lines show exactly as the message text breaks them.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pages->addTab(m_memo, QStringLiteral("Message"));

    auto *options = new QWidget;
    auto *user = new QGroupBox(QStringLiteral("User Information"), options);
    auto *userGrid = new QGridLayout(user);
    m_name = addField(userGrid, 0, QStringLiteral("&Name:"), "edName", false);
    m_address = addField(userGrid, 1, QStringLiteral("E-Mail &Address:"), "edAddress", false);
    auto *connection = new QGroupBox(QStringLiteral("Connection"), options);
    auto *connectionGrid = new QGridLayout(connection);
    m_host = addField(connectionGrid, 0, QStringLiteral("&Mail Server (SMTP):"), "edHost", false);
    m_host->setToolTip(QStringLiteral("host, or host:port (25 when none is given; 465 for TLS from the start)"));
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(user);
    optionsLayout->addWidget(connection);
    optionsLayout->addStretch(1);
    m_pages->addTab(options, QStringLiteral("Options"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(m_toolBar);
    layout->addLayout(grid);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);

    m_to->setFocus();
}

// Places the label in column 0 and the edit in column 1, with the label as buddy so its & mnemonic
// focuses the edit; with book set, it also adds a "..." button in column 2.
QLineEdit *TfrmMail::addField(QGridLayout *grid, int row, const QString &label, const char *name, bool book)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    auto *caption = new QLabel(label);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    if (book) {
        auto *button = new QToolButton;
        // The button's name drops the first two characters of the edit's name, so "edTo" gives
        // "btnTo".
        button->setObjectName(QStringLiteral("btn") + QLatin1String(name).mid(2));
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Address book"));
        // The button takes focus only by Tab, so a mouse click leaves the focus where the lambda
        // below puts it.
        button->setFocusPolicy(Qt::TabFocus);
        grid->addWidget(button, row, 2);
        connect(button, &QToolButton::clicked, this, [this, edit] {
            // An unset pickAddresses or an empty choice leaves the field's text unchanged; the
            // focus returns to the field either way.
            const QString chosen = pickAddresses ? pickAddresses() : QString();
            if (!chosen.isEmpty())
                edit->setText(chosen);
            edit->setFocus();
        });
    }
    return edit;
}

void TfrmMail::run()
{
    // Modality is set before show() so that it takes effect for this showing.
    setWindowModality(Qt::ApplicationModal);
    m_running = true;
    QEventLoop loop;
    // Only finished, which QDialog::done emits, quits the loop; hiding the dialog for the progress
    // window does not, so run() keeps waiting.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    m_to->setFocus();
    loop.exec();
}

void TfrmMail::done(int result)
{
    // Cleared before the base class emits finished.
    m_running = false;
    QDialog::done(result);
}

void TfrmMail::setSender(const QString &name, const QString &address, const QString &server)
{
    m_name->setText(name);
    m_address->setText(address);
    m_host->setText(server);
}

void TfrmMail::setMessageText(const QString &text)
{
    QString shown = text;
    // Windows line ends become single "\n" breaks, so "a\r\nb" shows as the two lines "a" and "b".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_memo->setPlainText(shown);
}

void TfrmMail::setAttachment(const QString &path)
{
    // An empty path shows " Attachment: None".
    m_status->setText(QStringLiteral(" Attachment: ") + (path.isEmpty() ? QStringLiteral("None") : path));
}

QLineEdit *TfrmMail::field(const QString &name) const
{
    // findChild searches all descendants by object name, such as "edTo" or "edHost", and gives
    // null when none matches.
    return findChild<QLineEdit *>(name);
}

QAction *TfrmMail::command(const QString &name) const
{
    return findChild<QAction *>(name);
}

QString TfrmMail::server() const
{
    return m_host->text();
}

QString TfrmMail::senderName() const
{
    return m_name->text();
}

QString TfrmMail::senderAddress() const
{
    return m_address->text();
}

TMailMessage TfrmMail::message() const
{
    // Takes the fields' current texts; the attachment is left for the caller to set.
    TMailMessage m;
    m.fromName = m_name->text();
    m.fromAddress = m_address->text();
    m.to = m_to->text();
    m.cc = m_cc->text();
    m.bcc = m_bcc->text();
    m.subject = m_subject->text();
    m.body = m_memo->toPlainText();
    return m;
}
