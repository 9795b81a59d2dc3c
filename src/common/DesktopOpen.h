#pragma once

#include <QString>
#include <QUrl>

// The desktop's "open" for a file or an address: the program the user chose
// for its type runs or shows it.
namespace desktop {

// The platform's own way first (portals, the desktop's launcher); where the
// platform offers none, the freedesktop launcher `xdg-open` is run with the
// address as its one argument. False when neither could be started.
bool open(const QUrl &url);

// A file on disk, by its path.
bool openFile(const QString &path);

} // namespace desktop
