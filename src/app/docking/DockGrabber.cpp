/*
 * A caption strip with a close button that turns a left-button drag into dragMoved, dropped or
 * dragCancelled, each carrying global positions. A press arms the strip. Moving past the
 * platform's drag distance starts the drag and grabs the keyboard. Release or Escape ends the drag
 * and lets the keyboard go, and a click without movement emits nothing.
 */
#include "DockGrabber.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

TDockGrabber::TDockGrabber(QWidget *parent)
    : QWidget(parent)
    , m_close(new QToolButton(this))
{
    setObjectName(QStringLiteral("DockGrabber"));
    // The strip never takes focus, so clicking it leaves focus on the window's contents.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::SizeAllCursor);
    m_close->setObjectName(QStringLiteral("DockGrabberClose"));
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setCursor(Qt::ArrowCursor);
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QToolButton::clicked, this, &TDockGrabber::closeClicked);
}

void TDockGrabber::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

QSize TDockGrabber::sizeHint() const
{
    // At least 18 pixels high, or the font height plus 4 when that is taller.
    const int h = qMax(fontMetrics().height() + 4, 18);
    return {100, h};
}

void TDockGrabber::resizeEvent(QResizeEvent *)
{
    // The close button is square and sits one pixel inside the top, bottom and right edges. A
    // 20-pixel strip gets an 18 by 18 button at x = width - 19.
    const int side = height() - 2;
    m_close->setGeometry(width() - side - 1, 1, side, side);
}

void TDockGrabber::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window).darker(108));
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, height() - 1, width(), height() - 1);
    p.setPen(pal.color(QPalette::WindowText));
    // The text stops height + 4 short of the right edge, clear of the close button, and is elided
    // to fit.
    const QRect text = rect().adjusted(6, 0, -height() - 4, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(m_caption, Qt::ElideRight, text.width()));
}

void TDockGrabber::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->globalPosition().toPoint();
}

void TDockGrabber::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPoint at = event->globalPosition().toPoint();
    // Short moves count as part of a click. With a drag distance of 10, moving 6 right and 3 down
    // (length 9) does not start a drag.
    if (!m_dragging && (at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_dragging) {
        m_dragging = true;
        // Escape cancels: the keyboard has to come here while dragging.
        grabKeyboard();
    }
    emit dragMoved(at);
}

void TDockGrabber::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // A release that never passed the drag distance only disarms the strip.
    if (!m_dragging)
        return;
    m_dragging = false;
    releaseKeyboard();
    emit dropped(event->globalPosition().toPoint());
}

void TDockGrabber::keyPressEvent(QKeyEvent *event)
{
    if (m_dragging && event->key() == Qt::Key_Escape) {
        m_dragging = false;
        m_pressed = false;
        releaseKeyboard();
        emit dragCancelled();
        return;
    }
    QWidget::keyPressEvent(event);
}
