/*
 * Converts between a paragraph's indents in points and the dialog's fields in the chosen unit;
 * applyTo undoes of() up to rounding to whole points.
 */
#include "ParagraphFields.h"

#include "MeasureUnits.h"

TParaFields TParaFields::of(const TParaAttributes &p, int unit)
{
    TParaFields f;
    f.alignment = p.alignment;
    f.left = units::toUnits(p.firstIndent + p.leftIndent, unit);
    f.right = units::toUnits(p.rightIndent, unit);
    f.first = units::toUnits(-p.leftIndent, unit);
    f.before = units::roundEven(p.spaceBefore);
    f.after = units::roundEven(p.spaceAfter);
    f.rule = p.lineSpacingRule;
    f.spacing = takesAmount(p.lineSpacingRule) ? units::roundEven(p.lineSpacing) : 0;
    return f;
}

void TParaFields::applyTo(TParaAttributes &p, int unit) const
{
    const double leftPoints = units::toPoints(left, unit);
    // In inches, Left 1 and First line −0.25 give start = 72 − 18 = 54 points and leftIndent = 72
    // − 54 = 18; of() then shows 1 and −0.25 again.
    const int start = units::wholePoints(leftPoints + units::toPoints(first, unit));
    p.firstIndent = start;
    p.leftIndent = units::wholePoints(leftPoints - start);
    p.rightIndent = units::wholePoints(units::toPoints(right, unit));
    p.alignment = alignment;
    p.spaceBefore = before;
    p.spaceAfter = after;
    p.lineSpacingRule = rule;
    // A rule without an amount stores 0, just as of() shows 0 for it.
    p.lineSpacing = takesAmount(rule) ? spacing : 0;
}

bool TParaFields::takesAmount(TLineSpacingRule rule)
{
    return rule == TLineSpacingRule::AtLeast || rule == TLineSpacingRule::Exactly || rule == TLineSpacingRule::Multiple;
}
