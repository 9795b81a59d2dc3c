#pragma once

#include <QString>

class QMainWindow;

// The three looks of the main window's menus, toolbars and status bar:
// "Default" (the desktop's own style), "Stripes" and "OfficeXP", each a
// style sheet over the desktop's style on those widgets only, so that the
// documents and dialogs keep the desktop's look.
namespace themes {

// The style sheet of a theme; empty for "Default" and unknown names.
QString styleSheet(const QString &theme);
// Gives the menu bar, every menu, the toolbars and the status bar the look.
void apply(QMainWindow *window, const QString &theme);

} // namespace themes
