/*
 * Shows one send's progress in a tool window that is application-modal over its owner. Each
 * setStep moves the bar, replaces the status label and appends the status to a log that stays
 * hidden while sending. complete() marks the send as over and reveals the log and the Close
 * button, which accepts the dialog. Until then, closing the window and Escape are both refused.
 */
#include "FrmMailStatus.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

TfrmMailStatus::TfrmMailStatus(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMailStatus"));
    setWindowTitle(QStringLiteral("Quillora Mail"));
    setWindowModality(Qt::ApplicationModal);

    auto *picture = new QLabel(this);
    picture->setPixmap(QIcon::fromTheme(QStringLiteral("mail-send")).pixmap(32, 32));
    picture->setFixedSize(36, 36);
    m_status = new QLabel(QStringLiteral("Connecting..."), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setMinimumWidth(260);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("memLog"));
    m_log->setReadOnly(true);
    m_log->setVisible(false);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setVisible(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_status, 0, 1);
    layout->addWidget(m_bar, 1, 1);
    layout->addWidget(m_log, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons, 3, 0, 1, 2);
    // The window's size follows the layout, so revealing the log and Close in complete() grows it,
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The log's height is fixed, so the grown window has a set height.
    m_log->setFixedHeight(110);
}

void TfrmMailStatus::setStep(int percent, const QString &status)
{
    m_bar->setValue(percent);
    m_status->setText(status);
    m_log->appendPlainText(status);
}

void TfrmMailStatus::complete()
{
    m_over = true;
    // The bar stays where the last step left it, and "Completed" becomes the last line of the log.
    setStep(m_bar->value(), QStringLiteral("Completed"));
    m_log->setVisible(true);
    m_close->setVisible(true);
    // As the default button, Close also answers Enter.
    m_close->setDefault(true);
    m_close->setFocus();
}

void TfrmMailStatus::closeEvent(QCloseEvent *event)
{
    // Only its Close ends it, once the send is over.
    if (!m_over)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TfrmMailStatus::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on Escape, so Escape is swallowed while sending; once the send is over,
    // it rejects as usual.
    if (event->key() == Qt::Key_Escape && !m_over)
        return;
    QDialog::keyPressEvent(event);
}
