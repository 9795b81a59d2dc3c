#pragma once

#include "UserActions.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>

// A ModalScript step for a message box: what it says noted in `seen`, then
// the button with that caption ("&Yes", "OK") clicked.
inline ModalScript::Step answerBox(QStringList *seen, const QString &button)
{
    return [seen, button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        *seen << box->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == button)
                QTest::mouseClick(b, Qt::LeftButton);
    };
}
