#include "CustomDockableForm.h"

#include "DockGrabber.h"

TCustomDockableForm::TCustomDockableForm(QWidget *parent)
    : QWidget(parent)
    , Grabber(new TDockGrabber(this))
{
    Grabber->hide();
    connect(Grabber, &TDockGrabber::closeClicked, this, &QWidget::close);
}

void TCustomDockableForm::SetPath(const QString &path)
{
    if (path == m_path && !m_shortName.isNull())
        return;
    m_path = path;
    m_shortName = shortNameFor(path);
    setWindowTitle(m_shortName);
    Grabber->setCaption(m_shortName);
    emit pathChanged(m_path);
}
