#pragma once

#include "editor/ParaAttributes.h"

// The eight values of the Paragraph dialog, as its fields show them:
// indents in centimetres or inches ("MeasureUnit"), spacing in whole points.
struct TParaFields
{
    TParaAlignment alignment = TParaAlignment::Left;
    double left = 0;  // where the lines after the first start: S + O
    double right = 0;
    double first = 0; // the first line against the others: −O (negative hangs)
    int before = 0, after = 0;
    TLineSpacingRule rule = TLineSpacingRule::Single;
    int spacing = 0;  // points, or lines for Multiple

    bool operator==(const TParaFields &) const = default;

    // The fields for a paragraph.
    static TParaFields of(const TParaAttributes &paragraph, int measureUnit);
    // The fields written into a paragraph: S := whole points of (Left + First
    // line), O := whole points of Left − S, the right indent in whole points;
    // everything else of the paragraph stays.
    void applyTo(TParaAttributes &paragraph, int measureUnit) const;
    // Whether the "At:" amount means anything for the rule.
    static bool takesAmount(TLineSpacingRule rule);
};
