#pragma once

#include "PdfText.h"
#include "print/PrintPaper.h"
#include "print/RichPrinter.h"

#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

// Documents of known pages and their printing into PDF files, for the
// printing suites.
namespace printfixture {

// n pages, each one paragraph "Body k" after a page break.
inline void pagesOf(QTextDocument &doc, int n, const QTextCharFormat &format = {})
{
    QTextCursor c(&doc);
    for (int k = 1; k <= n; ++k) {
        if (k > 1) {
            QTextBlockFormat f;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.insertBlock(f);
        }
        c.insertText(QStringLiteral("Body %1").arg(k), format);
    }
}

// Prints into a PDF file on the PDF printer's paper; the sheets produced.
inline int printToPdf(TRichPrinter &engine, const QTextDocument &doc, const TPrintRange &range, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(printpaper::kPdfResolution);
    writer.setPageLayout(printpaper::defaultLayout());
    return engine.PrintDocument(doc, range, writer);
}

} // namespace printfixture
