#include "CustomDockableForm.h"

TCustomDockableForm::TCustomDockableForm(QWidget *parent)
    : QWidget(parent)
{
}

void TCustomDockableForm::SetPath(const QString &path)
{
    if (path == m_path && !m_shortName.isNull())
        return;
    m_path = path;
    m_shortName = shortNameFor(path);
    setWindowTitle(m_shortName);
    emit pathChanged(m_path);
}
