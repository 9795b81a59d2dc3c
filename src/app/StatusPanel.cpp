/*
 * A status bar label that keeps its full text and shows it cut with a trailing ellipsis to fit the
 * current width, redone on each resize.
 */
#include "StatusPanel.h"

#include <QMouseEvent>

TStatusPanel::TStatusPanel(QWidget *parent)
    : QLabel(parent)
{
}

void TStatusPanel::setPanelText(const QString &text)
{
    m_text = text;
    elide();
}

void TStatusPanel::elide()
{
    // Before layout gives the panel a width, the full text is shown.
    const int room = contentsRect().width();
    QLabel::setText(room > 0 ? fontMetrics().elidedText(m_text, Qt::ElideRight, room) : m_text);
}

void TStatusPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void TStatusPanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}
