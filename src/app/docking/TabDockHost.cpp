/*
 * Builds a floating host whose one tab strip fills it edge to edge, and turns its close button
 * into closeRequested.
 */
#include "TabDockHost.h"

#include "PageControl.h"
#include "common/Version.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TTabDockHost::TTabDockHost(QWidget *parent)
    : QWidget(parent)
    , m_strip(new TPageControl(this))
{
    setObjectName(QStringLiteral("TabDockHost"));
    setWindowTitle(QStringLiteral(QUILLORA_NAME));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_strip);
}

void TTabDockHost::closeEvent(QCloseEvent *event)
{
    // Ignored so the window stays open; whoever receives closeRequested decides.
    event->ignore();
    emit closeRequested();
}
