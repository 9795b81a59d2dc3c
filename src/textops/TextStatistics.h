#pragma once

#include <QStringView>

// Counts over a document's whole text (paragraph ends as CR LF): words are
// maximal runs of characters other than TAB, LF, CR, space and comma.
namespace textstats {

struct Counts
{
    qint64 words = 0;
    qint64 spaces = 0;
    qint64 length = 0; // characters and spaces
    qint64 charactersWithoutSpaces() const { return length - spaces; }
};

Counts count(QStringView text);

} // namespace textstats
