#pragma once

#include "PageGeometry.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Where the print preview puts its sheets: the zoom, the grid of sheets shown
// at once, and which pages a screenful holds. Lengths are screen pixels.
class TPreviewLayout
{
public:
    enum ZoomMode { Free = 0, PageWidth = 1, PageHeight = 2, WholePage = 3 };
    static constexpr double ZoomStep = 1.2;

    // The printer's paper scaled to the screen's resolution.
    static TPreviewLayout fromPrinter(const TPageGeometry &printer, int screenDpiX, int screenDpiY);

    int paperW = 0, paperH = 0, offX = 0, offY = 0, printRight = 0, printBottom = 0;
    double ratio = 1.0; // physical height / width

    int columns = 1, rows = 1;
    int zoomMode = Free;
    double zoomFactor = 1.0;
    bool zoomInEnabled = true, zoomOutEnabled = true;
    int compact = 1;       // m: m x m pages per sheet
    int lastPageIndex = 0; // pages - 1
    int firstShownPage = 0;

    // Clamped to 10% .. 1000%, with Zoom In and Zoom Out enabled to match.
    void setZoomFactor(double f);
    // Free mode: the factor that shows the whole grid in the client area.
    void fitGrid(QSize client);
    // The number a typed or listed zoom text means: "%" removed, divided by
    // 100; 0.5 when it is not a whole number.
    static double zoomFromText(const QString &text);

    QSize sheetSize(QSize client) const;
    QString zoomText(QSize client) const; // "75%"
    QSize scrollRange(QSize client) const;
    // The picture of slot (column i, row j) with the view scrolled by scroll.
    QRect pictureRect(int column, int row, QSize client, QPoint scroll) const;
    QRect printableOutline(const QRect &picture) const;

    int pagesPerScreen() const { return compact * compact * columns * rows; }
    int sheets() const { return lastPageIndex / (compact * compact) + 1; }
    bool previousEnabled() const { return firstShownPage != 0; }
    bool nextEnabled() const { return lastPageIndex >= firstShownPage + pagesPerScreen(); }
    // First page of the screenful that holds the last page.
    int endStart() const { return lastPageIndex / pagesPerScreen() * pagesPerScreen(); }
    // The current screenful's start, for the present grid and compact mode.
    int screenStart() const { return firstShownPage / pagesPerScreen() * pagesPerScreen(); }
    // Panel 0: the sheet shown first and the number of sheets.
    QString pagePanelText() const;

    // The 0-based sheets a print of sheets from..to (from 1) puts out: sheet
    // 1, 3, ... count as odd (oddEven 1), the others as even (2); reversed
    // from the last when asked.
    static QList<int> sheetsToPrint(int from, int to, int oddEven, bool reverse);
};
