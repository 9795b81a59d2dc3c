#pragma once

#include <QPageLayout>

// The paper of the PDF printer, which is always there: Letter where the
// locale measures in inches (United States), A4 elsewhere; no unprintable
// strips. Printing, page counting and `--convert-to pdf` use the same paper.
namespace printpaper {

constexpr int kPdfResolution = 1200;

QPageLayout defaultLayout();

} // namespace printpaper
