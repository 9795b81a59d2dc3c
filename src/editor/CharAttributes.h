#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>

// Character attributes as the program speaks of them.
struct TCharAttributes
{
    enum Style { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    QString name;
    double size = 0; // points
    int style = 0;
    QColor color;    // invalid: the automatic colour
    bool isProtected = false;
    int vertical = 0; // 0 normal, 1 subscript, 2 superscript

    static TCharAttributes from(const QTextCharFormat &format);
    QTextCharFormat toFormat() const;
};
