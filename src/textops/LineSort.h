#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Line sorting: split the text into lines, sort them by the user's locale
// (with or without case), then filter them in one pass: neighbours equal byte
// for byte, empty lines, lines that contain or lack a text, and trimming.
namespace linesort {

struct Options
{
    bool caseSensitive = false;
    bool descending = false;
    bool removeDuplicates = false;
    bool removeEmpty = true;
    bool trim = true;
    bool removeIfContains = false;
    QString contains;
    bool removeIfNotContains = false;
    QString notContains;
};

// At every CR LF, lone CR or lone LF; a final line end adds no empty line.
QStringList splitLines(const QString &text);
// Not stable; the order of the user's locale.
void sort(QStringList &lines, const Options &options);
// The filter pass; `progress` gets the percentage and returns false to stop
// (then the lines are left half filtered and the pass reports false).
bool filter(QStringList &lines, const Options &options, const std::function<bool(int percent)> &progress = {});
// Each line followed by CR LF, the last one too.
QString join(const QStringList &lines);

// All of it; false when stopped.
bool run(const QString &text, const Options &options, QString *result,
         const std::function<bool(int percent)> &progress = {});

} // namespace linesort
