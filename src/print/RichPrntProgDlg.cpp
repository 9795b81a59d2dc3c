/*
 * A small always-on-top tool window that shows a print job's status text, title and page number,
 * and centers itself on its owner when first shown.
 */
#include "RichPrntProgDlg.h"

#include <QGridLayout>
#include <QLabel>

// CustomizeWindowHint with only WindowTitleHint gives a title bar without close or other buttons.
TRichPrntProgDlg::TRichPrntProgDlg(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("RichPrntProgDlg"));
    setWindowTitle(QStringLiteral("Print Progress"));
    setFixedSize(285, 85);
    auto *grid = new QGridLayout(this);
    lblStatus = new QLabel(this);
    lblTitle = new QLabel(this);
    lblPageNumDesc = new QLabel(QStringLiteral("Page Number:"), this);
    lblPageNumber = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblPageNumber->setObjectName(QStringLiteral("lblPageNumber"));
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);
    grid->addWidget(lblStatus, 0, 0, 1, 2);
    grid->addWidget(lblTitle, 1, 0, 1, 2);
    grid->addWidget(lblPageNumDesc, 2, 0);
    grid->addWidget(lblPageNumber, 2, 1);
    grid->setColumnStretch(1, 1);
}

void TRichPrntProgDlg::show(const QString &status, const QString &title, int page)
{
    lblStatus->setText(status);
    // The title is elided in the middle to the window's width less 20 pixels.
    lblTitle->setText(fontMetrics().elidedText(title, Qt::ElideMiddle, width() - 20));
    lblPageNumber->setText(QString::number(page));
    if (!isVisible()) {
        if (QWidget *owner = parentWidget())
            move(owner->frameGeometry().center() - rect().center());
        QDialog::show();
    }
    // repaint() paints at once instead of queuing an update.
    repaint();
}
