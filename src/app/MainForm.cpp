#include "MainForm.h"

#include "common/Version.h"

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    resize(640, 470);
    updateCaption(QStringLiteral("Untitled"));
}

void TMainForm::updateCaption(const QString &documentName)
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(documentName, QStringLiteral(QUILLORA_NAME)));
}
