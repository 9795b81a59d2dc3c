/*
 * Converts a character format to the flat attribute set and back; only the first font family, a
 * foreground with a brush and three vertical positions survive the round trip.
 */
#include "CharAttributes.h"

#include "TextProperties.h"

TCharAttributes TCharAttributes::from(const QTextCharFormat &f)
{
    TCharAttributes a;
    // value(0) gives an empty name when no family is set, and toFormat then sets no family.
    a.name = f.fontFamilies().toStringList().value(0);
    a.size = f.fontPointSize();
    // Any weight from DemiBold up counts as bold, and any underline style or the plain underline
    // flag counts as underline; toFormat writes back only Bold or Normal and a single underline or
    // none.
    a.style = (f.fontWeight() >= QFont::DemiBold ? Bold : 0) | (f.fontItalic() ? Italic : 0)
              | (f.underlineStyle() != QTextCharFormat::NoUnderline || f.fontUnderline() ? Underline : 0)
              | (f.fontStrikeOut() ? StrikeOut : 0);
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        a.color = f.foreground().color();
    a.isProtected = f.property(textprop::Protected).toBool();
    // Vertical is 1 for subscript, 2 for superscript and 0 for anything else.
    a.vertical = f.verticalAlignment() == QTextCharFormat::AlignSubScript     ? 1
                 : f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 2
                                                                              : 0;
    return a;
}

QTextCharFormat TCharAttributes::toFormat() const
{
    QTextCharFormat f;
    if (!name.isEmpty())
        f.setFontFamilies(QStringList{name});
    if (size > 0)
        f.setFontPointSize(size);
    f.setFontWeight(style & Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(style & Italic);
    f.setUnderlineStyle(style & Underline ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    f.setFontStrikeOut(style & StrikeOut);
    // An invalid colour clears the foreground, so the format carries none.
    if (color.isValid())
        f.setForeground(color);
    else
        f.clearForeground();
    f.setProperty(textprop::Protected, isProtected);
    f.setVerticalAlignment(vertical == 1   ? QTextCharFormat::AlignSubScript
                           : vertical == 2 ? QTextCharFormat::AlignSuperScript
                                           : QTextCharFormat::AlignNormal);
    return f;
}
