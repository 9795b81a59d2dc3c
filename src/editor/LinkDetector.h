#pragma once

#include <QList>
#include <QStringView>

// Finds web, mail and file addresses in text, as the editor's automatic link
// detection shows and reports them.
namespace linkdetect {

struct Link
{
    int start = 0;
    int length = 0;
};

QList<Link> find(QStringView text);

// The link that holds the offset, or one of length 0.
Link at(QStringView text, int offset);

} // namespace linkdetect
