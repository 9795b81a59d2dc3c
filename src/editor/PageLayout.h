#pragma once

#include <QList>
#include <QSizeF>

#include <atomic>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

// The editor's format range: a copy of the document laid out for pages whose
// text rectangle has a given size, with the characters each page holds.
// Printing, the print preview and page counting all break pages here, so
// they can never disagree.
class TPageLayout
{
public:
    // textRectTwips: width and height of the page's text rectangle in twips.
    // dpi: the resolution the copy is laid out at (printers: 1200).
    TPageLayout(const QTextDocument &document, QSizeF textRectTwips, int dpi = 1200);
    // Lays out a copy made beforehand (on the thread that owns the document),
    // possibly on another thread. When stop becomes true the layout ends
    // early and stopped() tells so; its pages are then incomplete.
    TPageLayout(std::unique_ptr<QTextDocument> copy, QSizeF textRectTwips, int dpi,
                const std::atomic_bool *stop = nullptr);
    // A copy of the document as the layout needs it.
    static std::unique_ptr<QTextDocument> copyOf(const QTextDocument &document);
    ~TPageLayout();

    int pageCount() const { return int(m_pageStarts.size()); }
    // Entry i is the position where page i + 1 ends and the next begins; the
    // last entry is the end of the text. One entry per page.
    QList<int> pageEnds() const;
    // The page (from 0) that holds a character position.
    int pageOfPosition(int position) const;

    // Lays out the page that starts at `first` and, with a painter, draws it
    // with its top left corner at the painter's origin, in device pixels of
    // the layout's resolution. Returns the first position of the next page,
    // or -1 when this is the last page (or `last` lies on it; -1 for `last`
    // means the end of the text).
    int formatRange(int first, int last, QPainter *painter) const;
    // Draws page `page` (from 0) with its top left corner at the painter's origin.
    void drawPage(int page, QPainter *painter) const;
    bool stopped() const { return m_stopped; }

    double pageHeightPixels() const { return m_pageHeight; }
    // The resolution the copy was laid out at: the one asked for, or a
    // fraction of it for documents too long to lay out at it.
    int dpi() const { return m_dpi; }
    // Layout heights beyond this are not laid out (Qt's fixed-point limit
    // with room to spare); tests lower it.
    static inline double MaxLayoutHeight = double(1 << 24);
    double pageWidthPixels() const { return m_pageWidth; }

private:
    void layOut(QSizeF textRectTwips, int dpi, const std::atomic_bool *stop);
    // The page map; false when the layout ran past MaxLayoutHeight.
    bool mapPages(const std::atomic_bool *stop);

    std::unique_ptr<QTextDocument> m_copy;
    bool m_stopped = false;
    int m_dpi = 1200;
    double m_pageWidth = 0, m_pageHeight = 0;
    QList<int> m_pageStarts; // first position of each page, in the document
    std::vector<int> m_cuts;  // paragraph marks the copy has and the document not
    QList<double> m_pageTops; // where each page starts in the copy's layout
    int m_textEnd = 0;
};
