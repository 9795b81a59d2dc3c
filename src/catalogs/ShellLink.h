#pragma once

#include <QString>

// A file or subfolder found inside a linked folder: its full path and the
// mask and action of the link it was found under. It is never stored.
struct TShellLink
{
    QString path;
    QString mask;
    QString action;

    // True when a file of this name passes the mask: one of the masks split
    // at ";" ("*" and "?", without regard to case); an empty mask or "*.*"
    // lets everything through.
    static bool matchesMask(const QString &fileName, const QString &mask);
};
