/*
 * Renders the splash picture from the application's name and version and sizes the frameless
 * window to it. It clips the window to the picture's opaque region and centres it on the primary
 * screen, if there is one. paintEvent only draws the picture at the origin.
 */
#include "FrmLogo.h"

#include "common/SplashShape.h"
#include "common/Version.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TfrmLogo::TfrmLogo(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_picture(splash::picture(QStringLiteral(QUILLORA_NAME), QStringLiteral(QUILLORA_VERSION)))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(splash::kWidth, splash::kHeight);
    setMask(splash::opaqueRegion(m_picture));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmLogo::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, m_picture);
}
