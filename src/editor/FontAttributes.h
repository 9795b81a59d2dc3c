#pragma once

#include <QColor>
#include <QString>
#include <QTextCursor>

#include <optional>

// Every character attribute of a stretch of text at once, each one unknown
// (empty) where the stretch mixes values: what the font dialog shows and
// what it changes. Changing sets only the attributes that are known, so a
// mixed attribute the user left alone keeps each part as it was.
struct TFontAttributes
{
    enum Vertical { Normal, Subscript, Superscript };

    std::optional<QString> name;
    std::optional<double> size; // points
    std::optional<bool> bold, italic, underline, strikeOut;
    std::optional<QColor> color; // an invalid colour: the automatic one
    std::optional<Vertical> vertical;
    std::optional<int> spacing;  // letter spacing, points: expanded above 0
    std::optional<int> position; // raised (above 0) or lowered, points

    bool operator==(const TFontAttributes &) const = default;

    // What the dialog works on: the selection; with none, the whole word
    // when the caret stands strictly inside one; otherwise the caret alone
    // (what is typed next).
    static QTextCursor target(const QTextCursor &cursor);

    // The attributes of the target's text; of the caret's insertion format
    // when it selects nothing.
    static TFontAttributes of(const QTextCursor &target);

    // Sets the known attributes on the target's text as one undo step; on
    // the target's insertion format when it selects nothing (the caller
    // hands that cursor back to the editor).
    void applyTo(QTextCursor &target) const;
};
