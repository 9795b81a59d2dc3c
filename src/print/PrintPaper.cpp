/*
 * Builds the page layout: Letter for the US imperial measurement system, A4 otherwise, portrait,
 * with zero margins in points.
 */
#include "PrintPaper.h"

#include <QLocale>
#include <QPageSize>

namespace printpaper {

QPageLayout defaultLayout()
{
    const bool letter = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point, QMarginsF());
}

} // namespace printpaper
