#pragma once

#include <QList>
#include <QStringView>
#include <QUrl>

// Finds web, mail and file addresses in text, as the editor's automatic link
// detection shows and reports them.
namespace linkdetect {

struct Link
{
    int start = 0;
    int length = 0;
};

QList<Link> find(QStringView text);
// How far before and after a range the search for links that meet it reads.
constexpr qsizetype kReach = 4096;
// The links that meet [from, to) of the text, found without reading all of
// a long text: links longer than a few thousand characters that start
// outside the range may be missed. Only the text from kReach + 1 before the
// range to kReach after it is read, so that much of it is enough.
QList<Link> find(QStringView text, qsizetype from, qsizetype to);

// The link that holds the offset, or one of length 0.
Link at(QStringView text, int offset);

// The address a found link opens: one written as "www..." is a web address.
QUrl urlFor(const QString &link);

} // namespace linkdetect
