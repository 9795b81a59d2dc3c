// Sorts a file's lines as Line Sorting does with its default options (by the
// user's locale, ignoring case; empty lines removed, lines trimmed) and
// writes them to another file: the same work GNU sort is timed on.
#include "textops/LineSort.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return 1;
    QString result;
    linesort::run(QString::fromUtf8(in.readAll()), linesort::Options(), &result);
    out.write(result.toUtf8());
    return 0;
}
