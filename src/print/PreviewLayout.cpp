/*
 * Computes preview geometry in screen pixels. fromPrinter scales page geometry from printer dpi to
 * screen dpi, and sheetSize, pictureRect and scrollRange lay out rows by columns of sheets with
 * 12-pixel gaps in the client area, following zoomMode and zoomFactor. setZoomFactor clamps to 0.1
 * to 10 and sets the zoom in and zoom out flags, and sheetsToPrint picks zero-based sheet indices
 * for printing.
 */
#include "PreviewLayout.h"

#include <algorithm>
#include <cmath>

TPreviewLayout TPreviewLayout::fromPrinter(const TPageGeometry &g, int screenDpiX, int screenDpiY)
{
    TPreviewLayout l;
    // The product is formed in 64 bits before dividing, e.g. 10200 printer pixels at 1200 dpi
    // become 816 at 96 dpi.
    const auto sx = [&](int v) { return int(qint64(v) * screenDpiX / g.dpiX); };
    const auto sy = [&](int v) { return int(qint64(v) * screenDpiY / g.dpiY); };
    l.paperW = qMax(1, sx(g.paperWidth));
    l.paperH = qMax(1, sy(g.paperHeight));
    l.offX = sx(g.offsetX);
    l.offY = sy(g.offsetY);
    l.printRight = l.offX + sx(g.printableWidth);
    l.printBottom = l.offY + sy(g.printableHeight);
    l.ratio = double(g.paperHeight) / qMax(1, g.paperWidth);
    return l;
}

void TPreviewLayout::setZoomFactor(double f)
{
    // An unchanged factor returns early and leaves the enable flags as they are.
    if (f == zoomFactor)
        return;
    if (f < 0.1) {
        zoomFactor = 0.1;
        zoomOutEnabled = false;
        zoomInEnabled = true;
    } else if (f > 10) {
        zoomFactor = 10;
        zoomInEnabled = false;
        zoomOutEnabled = true;
    } else {
        zoomFactor = f;
        zoomInEnabled = zoomOutEnabled = true;
    }
}

void TPreviewLayout::fitGrid(QSize client)
{
    // If sheets at full client width would be at least the client height, height sets the zoom,
    // else width; the 12-pixel gaps between sheets are taken off first.
    if (client.width() * ratio * rows / columns >= client.height())
        setZoomFactor((0.95 * client.height() - (rows * 12 - 12)) / rows / paperH);
    else
        setZoomFactor((0.95 * client.width() - (columns * 12 - 12)) / columns / paperW);
}

double TPreviewLayout::zoomFromText(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('%'));
    bool ok = false;
    const int n = digits.trimmed().toInt(&ok);
    // Unreadable text gives 0.5; "150 %" gives 1.5.
    return ok ? n / 100.0 : 0.5;
}

QSize TPreviewLayout::sheetSize(QSize client) const
{
    int mode = zoomMode;
    if (mode == WholePage)
        mode = client.width() * ratio * rows / columns >= client.height() ? PageHeight : PageWidth;
    int b = 0, h = 0;
    switch (mode) {
    case PageWidth:
        // E.g. client width 1000 and one column: round(950 - 3 + 12) - 12 = 947 pixels wide,
        // height from the ratio.
        b = int(std::lround((0.95 * client.width() - 3 + 12) / columns)) - 12;
        h = int(std::lround(b * ratio));
        break;
    case PageHeight:
        h = int(std::lround((0.95 * client.height() - 3 + 12) / rows)) - 12;
        b = int(std::lround(h / ratio));
        break;
    default:
        h = int(std::lround(paperH * zoomFactor));
        b = int(std::lround(zoomFactor * paperW));
        break;
    }
    return QSize(qMax(1, b), qMax(1, h));
}

QString TPreviewLayout::zoomText(QSize client) const
{
    // The shown zoom is the sheet's width against the paper width, so it also holds for the fitted
    // modes.
    return QString::number(std::lround(double(sheetSize(client).width()) / paperW * 100)) + QLatin1Char('%');
}

QSize TPreviewLayout::scrollRange(QSize client) const
{
    const QSize s = sheetSize(client);
    // Each sheet takes its size plus a 12-pixel gap, plus 3 pixels for the whole grid.
    return QSize((s.width() + 12) * columns + 3, (s.height() + 12) * rows + 3);
}

QRect TPreviewLayout::pictureRect(int column, int row, QSize client, QPoint scroll) const
{
    const QSize s = sheetSize(client);
    // The grid is centred when it fits, else starts 6 pixels in, and then moves by the scroll
    // position.
    const int x0 = qMax(6, (client.width() + 9 - (s.width() + 12) * columns) / 2) - scroll.x();
    const int y0 = qMax(6, (client.height() + 9 - (s.height() + 12) * rows) / 2) - scroll.y();
    return QRect(x0 + (s.width() + 12) * column, y0 + (s.height() + 12) * row, s.width(), s.height());
}

QRect TPreviewLayout::printableOutline(const QRect &p) const
{
    const int b = p.width(), h = p.height();
    // Scales the printable area's offsets from paper pixels to the drawn sheet, placing the
    // outline inside the picture rectangle p.
    return QRect(int(std::lround(double(b) * offX / paperW)) + p.left(),
                 int(std::lround(double(offY) * h / paperH)) + p.top(),
                 int(std::lround(double(b) * (printRight - offX) / paperW)),
                 int(std::lround(double(printBottom - offY) * h / paperH)));
}

QString TPreviewLayout::pagePanelText() const
{
    // firstShownPage is divided by compact squared to get the sheet, e.g. compact 2 and
    // firstShownPage 8 read "Page 3".
    return QStringLiteral("Page %1 of %2").arg(firstShownPage / (compact * compact) + 1).arg(sheets());
}

QList<int> TPreviewLayout::sheetsToPrint(int from, int to, int oddEven, bool reverse)
{
    QList<int> sheets;
    // from and to count from 1 while s counts from 0, so an even s is an odd page: oddEven 1 keeps
    // odd pages, 2 even pages, any other value all; e.g. 1 to 5 with 1 gives 0, 2, 4.
    for (int s = from - 1; s <= to - 1; ++s) {
        const bool odd = s % 2 == 0;
        if ((oddEven == 1 && !odd) || (oddEven == 2 && odd))
            continue;
        sheets << s;
    }
    if (reverse)
        std::reverse(sheets.begin(), sheets.end());
    return sheets;
}
