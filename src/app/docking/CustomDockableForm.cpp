/*
 * Keeps a dockable window's path, short name and modified mark. It shows the resulting caption as
 * both the window title and the grabber text, and SetPath and setModifiedMark redraw only on a
 * change.
 */
#include "CustomDockableForm.h"

#include "DockGrabber.h"

TCustomDockableForm::TCustomDockableForm(QWidget *parent)
    : QWidget(parent)
    , Grabber(new TDockGrabber(this))
{
    Grabber->hide();
    connect(Grabber, &TDockGrabber::closeClicked, this, &QWidget::close);
}

void TCustomDockableForm::setModifiedMark(bool modified)
{
    if (modified == m_marked)
        return;
    m_marked = modified;
    showCaption();
}

void TCustomDockableForm::showCaption()
{
    const QString caption = m_marked ? m_shortName + QLatin1Char('*') : m_shortName;
    setWindowTitle(caption);
    Grabber->setCaption(caption);
}

void TCustomDockableForm::SetPath(const QString &path)
{
    // A null short name means no caption was ever set, so the first call goes through even with an
    // unchanged path.
    if (path == m_path && !m_shortName.isNull())
        return;
    m_path = path;
    m_shortName = shortNameFor(path);
    showCaption();
    emit pathChanged(m_path);
}
