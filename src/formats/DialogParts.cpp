/*
 * Helpers that set up a masked passphrase field and centre a dialog on its owner's window or on
 * the primary screen.
 */
#include "DialogParts.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace dialogparts {

QLineEdit *passphraseField(QWidget *parent, const char *objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    edit->setMinimumWidth(260);
    return edit;
}

void centre(QWidget *dialog, bool onScreen)
{
    QWidget *owner = dialog->parentWidget();
    QRect area;
    // An owner gives the frame of its whole top-level window; with no owner, or with onScreen set,
    // the primary screen's available area is used.
    if (owner && !onScreen)
        area = owner->window()->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With no owner and no primary screen the area stays null, and the dialog is not moved.
    if (area.isNull())
        return;
    QRect r = dialog->frameGeometry();
    r.moveCenter(area.center());
    dialog->move(r.topLeft());
}

} // namespace dialogparts
