#pragma once

#include "SearchText.h"

#include <QString>

#include <functional>

// The occurrences of one search text in many documents, the same as
// textoccurrences::next finds in each (and so at the editor's positions).
// A narrow text is read as bytes: the search text is put into the bytes of
// that document once, and places are ruled out by the two rarest of them.
class TOccurrenceFinder
{
public:
    // `typed` as the user typed it (line breaks in any form); `options` the
    // bits of textoccurrences.
    TOccurrenceFinder(const QString &typed, quint8 options);

    // Calls found(position) for each occurrence in ascending order, until it
    // returns false.
    void each(const TSearchText &text, const std::function<bool(qsizetype)> &found) const;

private:
    QString m_needle;
    quint8 m_options;
};
