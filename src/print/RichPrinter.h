#pragma once

#include "PageGeometry.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPicture>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;
class TPageLayout;
namespace printmacros {
struct Values;
}

// What part of a document a job prints.
struct TPrintRange
{
    enum Kind { All = 0, Selection = 1, Pages = 2 };
    int kind = All;
    int selectionStart = 0, selectionLength = 0; // Selection
    int fromPage = 1, toPage = 1;                 // Pages, from 1, inclusive
    int oddEven = 0;                              // 0 all, 1 odd only, 2 even only
    int startNumber = 1;                          // number of the range's first page
};

// The print engine: lays a document out on pages of the printer's text
// rectangle (the same layout page counting uses), decorates each page with
// the header, footer and borders, and sends the pages to a printer or a PDF
// writer, or records them as pictures for the print preview.
class TRichPrinter
{
public:
    TRichPrinter();
    ~TRichPrinter();

    // The Print key: margins, header and footer, fonts, numbering, borders.
    TPrintSettings settings;
    QString Title;
    bool ShowProgress = true;
    // Gap between the text and the border lines, twips; also places the lines.
    double BorderOffset = 114;
    int CompactMode = 1;

    // Status texts of the progress window ("" when the job is over), the job
    // title and the page counter.
    std::function<void(const QString &status, const QString &title, int page)> progress;
    // The moment the date and time macros show; the clock when unset.
    std::function<QDateTime()> clock;

    // The page geometry on a paper (with the printer's unprintable margins)
    // at a resolution, with the margins of the settings.
    TPageGeometry geometry(const QPageLayout &paper, int dpiX, int dpiY) const;
    // The paper of the settings' orientation for a device.
    QPageLayout paperFor(const QPagedPaintDevice &device) const;

    // Prints onto a device (a printer or a PDF writer) whose painter is not
    // yet begun. pageStarts: the document's page ends from page counting
    // (Pages range). Returns the number of sheets produced, -1 when the
    // device could not be opened (error() says why).
    int PrintDocument(const QTextDocument &document, const TPrintRange &range, QPagedPaintDevice &device);

    // Records every page as a picture of the printable area, for the preview.
    // reference: the printer's geometry.
    QList<QPicture> RecordPages(const QTextDocument &document, const TPageGeometry &reference);

    // Draws recorded pages onto a device, m x m per sheet, sheets in the given
    // order (0-based sheet numbers). Returns the number of sheets, or -1.
    // Pictures replay their text true to size only on a device of the
    // resolution they were recorded at (recordedResolution()); Qt rescales it
    // on others, so the caller sets the device to it for the job.
    int PrintRecorded(const QList<QPicture> &pages, const TPageGeometry &recordedOn, const QList<int> &sheets,
                      int compact, QPagedPaintDevice &device);

    static int recordedResolution();

    // The fonts of the lines at a device's vertical resolution.
    static QFont deviceFont(const TPrintFontSettings &font, int dpiY);

    QString error() const { return m_error; }

private:
    void status(const QString &text, int page) const;
    // Sets the device to the settings' paper and begins painting on it, the
    // origin at the printable area's corner; g gets the page geometry.
    bool beginJob(QPagedPaintDevice &device, QPainter &painter, TPageGeometry &g);
    // Page `index` of a layout with its header, footer and borders.
    void drawPage(QPainter &painter, const TPageGeometry &g, const TPageLayout &layout, int index, int number) const;
    void decorate(QPainter &painter, const TPageGeometry &g, int pageCounter) const;
    void drawLine(QPainter &painter, const TPageGeometry &g, const QString &text, const QString &format, int y,
                  const printmacros::Values &values) const;

    QString m_error;
};
