/*
 * Shows the properties of a file or folder. showFor first asks the desktop's file manager through
 * a TFileManagerCall. Only when that call reports that the item was not shown does it open this
 * dialog modally over the parent. The dialog lists each caption and text pair from
 * fileproperties::describe as a selectable label, under the item's 32-pixel icon, with a single OK
 * button.
 */
#include "FrmFileProperties.h"

#include "catalogs/FileManagerCall.h"
#include "catalogs/FileProperties.h"

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFileProperties::TfrmFileProperties(const QString &path, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFileProperties"));
    const QFileInfo info(path);
    // A path with no file name part, such as one ending in a separator, titles the window with the
    // whole path instead.
    setWindowTitle(QStringLiteral("%1 Properties").arg(info.fileName().isEmpty() ? path : info.fileName()));
    auto *icon = new QLabel(this);
    icon->setPixmap(QFileIconProvider().icon(info).pixmap(32, 32));
    auto *form = new QFormLayout;
    form->addRow(icon);
    int row = 0;
    for (const auto &[caption, text] : fileproperties::describe(path)) {
        auto *value = new QLabel(text, this);
        // Labels are numbered lblValue0, lblValue1 and so on, in the order describe returns the
        // rows, so each value label gets its own object name.
        value->setObjectName(QStringLiteral("lblValue%1").arg(row++));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, value);
    }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmFileProperties::showFor(const QString &path, QWidget *parent)
{
    auto *call = new TFileManagerCall(parent);
    // Passing parent as the context ties the connection's lifetime to parent, and the call is its
    // child too.
    QObject::connect(call, &TFileManagerCall::done, parent, [call, parent](const QString &shownPath, bool shown) {
        call->deleteLater();
        // A file manager that showed its own window ends the request here.
        if (shown)
            return;
        TfrmFileProperties dialog(shownPath, parent);
        dialog.exec();
    });
    call->showItemProperties(path);
}
