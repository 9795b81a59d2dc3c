#pragma once

#include <QString>
#include <QStringView>

// Where a text occurs in a document's text as the editor holds it: one
// character per paragraph break, so that a position found here is the
// editor's own position of the occurrence.
namespace textoccurrences {

// The bits of the search options byte.
constexpr quint8 WholeWordsOnly = 1;
constexpr quint8 CaseSensitive = 2;

// The search text as the editor's text holds it: each line break the user
// sees (CR LF, CR or LF) is one paragraph break.
QString needleOf(const QString &typed);

// The first occurrence of `needle` at or after `from` (0-based), or -1.
// Case is compared by simple case folding unless CaseSensitive is set;
// WholeWordsOnly wants no letter, digit or underscore on either side.
qsizetype next(QStringView text, QStringView needle, quint8 options, qsizetype from);

} // namespace textoccurrences
