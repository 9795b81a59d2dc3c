#include "ToolWindow.h"

#include "app/docking/DockGrabber.h"

#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>

TToolWindow::TToolWindow(ToolId tool, QWidget *parent)
    : TCustomDockableForm(parent)
    , m_tool(tool)
    , m_layout(new QVBoxLayout(this))
{
    const TToolRow &row = tools::row(tool);
    setObjectName(QLatin1String(row.key));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(Grabber);
    m_layout->addStretch(1);
    SetPath(QLatin1String(row.caption));
    FloatingWidth = 260;
    resize(260, 420);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!m_popUp || !now || now == this || isAncestorOf(now))
            return;
        if (!isWindow()) {
            m_popUp = false; // docked: a window like any other
            return;
        }
        // A question or a menu of its own is still the pop-up at work.
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        m_popUp = false;
        // Not inside the focus change: Qt still refers to the window that
        // lost the activation once its handlers have run.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
}

int TToolWindow::tabImage() const
{
    return tools::row(m_tool).image;
}

void TToolWindow::setContent(QWidget *content)
{
    if (m_content)
        delete m_content;
    else
        delete m_layout->takeAt(1); // the stretch that stood in for it
    m_content = content;
    m_layout->addWidget(content, 1);
}

void TToolWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed(this);
}

bool TToolWindow::event(QEvent *event)
{
    const bool handled = TCustomDockableForm::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        emit dockedChanged(!isWindow());
    return handled;
}
