/*
 * Draws the splash picture and derives the window's shape from it. picture paints a rounded card
 * on the cut-out colour, and opaqueRegion scans an image row by row, uniting the runs of pixels
 * not of that colour, so the corners outside the card fall away. The two share only that colour,
 * so a picture drawn on another one needs it passed as the key.
 */
#include "SplashShape.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace splash {

// A stored "0" or "00" hides the splash, while "1" or no stored value shows it.
bool wanted(bool exists, const QString &value)
{
    return !(exists && value.startsWith(u'0'));
}

QRegion opaqueRegion(const QImage &picture, QRgb transparent)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Alpha is masked off on both sides, so only red, green and blue decide.
    const QRgb key = transparent & 0x00FFFFFF;
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        // Each pass skips a run of cut-out pixels, then takes the run after it: a row whose pixels
        // 0–3 and 225–228 are the key gives one rectangle at x 4, width 221.
        while (x < image.width()) {
            while (x < image.width() && (row[x] & 0x00FFFFFF) == key)
                ++x;
            const int start = x;
            while (x < image.width() && (row[x] & 0x00FFFFFF) != key)
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

QImage picture(const QString &name, const QString &version)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // The whole image starts as the key colour, so whatever the card does not cover is cut out.
    image.fill(kTransparentColour);
    // Drawn without antialiasing: blended edge pixels would be neither the
    // card nor the cut-out colour and leave a grey fringe.
    QPainter p(&image);
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, kWidth, kHeight), 14, 14);
    QLinearGradient fill(0, 0, 0, kHeight);
    fill.setColorAt(0, QColor(38, 70, 120));
    fill.setColorAt(1, QColor(20, 38, 72));
    p.fillPath(card, fill);

    p.setRenderHint(QPainter::TextAntialiasing);
    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(38);
    title.setItalic(true);
    p.setFont(title);
    p.setPen(QColor(245, 240, 225));
    p.drawText(QRect(0, 12, kWidth, 52), Qt::AlignCenter, name);

    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(190, 205, 230));
    p.drawText(QRect(0, 66, kWidth, 18), Qt::AlignCenter, QStringLiteral("Version %1").arg(version));
    p.setPen(QColor(226, 180, 90));
    p.drawLine(64, 62, kWidth - 64, 62);
    return image;
}

} // namespace splash
