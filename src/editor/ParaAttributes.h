#pragma once

#include "FormatVocabulary.h"

#include <QList>

// Paragraph attributes as the program speaks of them: the first-line indent
// from the formatting rectangle's left edge, the left indent of the other
// lines relative to it, the right indent from the right edge, all in points.
struct TParaAttributes
{
    static constexpr int MaxTabs = 64; // a paragraph holds at least 32

    TParaAlignment alignment = TParaAlignment::Left;
    double firstIndent = 0;
    double leftIndent = 0;
    double rightIndent = 0;
    double spaceBefore = 0, spaceAfter = 0;
    TLineSpacingRule lineSpacingRule = TLineSpacingRule::Single;
    double lineSpacing = 0; // points, or lines for Multiple
    TNumberingStyle numbering = TNumberingStyle::None;
    TNumberingFormat numberingFormat = TNumberingFormat::Period;
    int numberingStart = 1;
    double numberingTab = 18; // points; a list that names none hangs its number a quarter inch
    QList<TTabStop> tabs;
};
