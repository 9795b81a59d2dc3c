/*
 * Maps a theme name to one of two built-in Qt style sheets and sets that sheet on the main
 * window's menu bar, status bar, toolbars and menus only. styleSheet() compares names exactly, so
 * "Default" and any other name give an empty sheet, which clears the widgets' sheets and leaves
 * the desktop style. apply() gathers its targets anew on each call, so menus and toolbars made
 * after a call need another call.
 */
#include "Themes.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace themes {

namespace {

// Office XP: white menus with a grey band for the pictures, the item under
// the pointer in a pale blue box with a dark blue frame, light bars.
const char kOfficeXP[] = R"(
QMenuBar { background: #F0EEE6; border-bottom: 1px solid #D8D2BD; }
QMenuBar::item { background: transparent; padding: 2px 4px; border: 1px solid transparent; }
QMenuBar::item:selected { background: #C1D2EE; border: 1px solid #316AC5; }
QMenuBar::item:pressed { background: #F8F7F3; border: 1px solid #8A867A; border-bottom: none; }
QMenu { background: #FCFCF9; border: 1px solid #8A867A; padding: 1px; }
QMenu::item { color: #000000; border-left: 26px solid #EDEAE1; padding: 4px 24px 4px 8px; }
QMenu::item:disabled { color: #A7A495; }
QMenu::item:selected { background: #C1D2EE; border: 1px solid #316AC5; padding: 3px 23px 3px 33px; }
QMenu::separator { height: 1px; background: #C5C2B8; margin: 2px 0px 2px 32px; }
QMenu::icon { padding-left: 4px; }
QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FCFCFA, stop:1 #E7E4DA);
           border: 1px solid #D8D2BD; border-radius: 3px; spacing: 1px; padding: 1px; }
QToolBar QToolButton { border: 1px solid transparent; padding: 1px; }
QToolBar QToolButton:hover { background: #C1D2EE; border: 1px solid #316AC5; }
QToolBar QToolButton:pressed, QToolBar QToolButton:checked { background: #98B5E2; border: 1px solid #316AC5; }
QStatusBar { background: #F0EEE6; border-top: 1px solid #D8D2BD; }
)";

// Stripes: fine horizontal pinstripes on every bar and menu, the item under
// the pointer in a blue band with white text.
const char kStripes[] = R"(
QMenuBar { background: qlineargradient(spread:repeat, x1:0, y1:0, x2:0, y2:0.16, stop:0 #F6F6F6, stop:0.5 #F6F6F6, stop:0.51 #E6E6E6, stop:1 #E6E6E6);
           border-bottom: 1px solid #B0B0B0; }
QMenuBar::item { background: transparent; padding: 3px 5px; }
QMenuBar::item:selected, QMenuBar::item:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6E9CE0, stop:1 #2F63C8); color: white; }
QMenu { background: qlineargradient(spread:repeat, x1:0, y1:0, x2:0, y2:0.02, stop:0 #FAFAFA, stop:0.5 #FAFAFA, stop:0.51 #EDEDED, stop:1 #EDEDED);
        border: 1px solid #9A9A9A; }
QMenu::item { background: transparent; color: #000000; padding: 4px 24px 4px 28px; }
QMenu::item:disabled { color: #9A9A9A; }
QMenu::item:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6E9CE0, stop:1 #2F63C8); color: white; }
QMenu::separator { height: 1px; background: #C8C8C8; margin: 3px 6px; }
QToolBar { background: qlineargradient(spread:repeat, x1:0, y1:0, x2:0, y2:0.16, stop:0 #F6F6F6, stop:0.5 #F6F6F6, stop:0.51 #E6E6E6, stop:1 #E6E6E6);
           border: none; spacing: 2px; padding: 1px; }
QToolBar QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 1px; }
QToolBar QToolButton:hover { border: 1px solid #8E8E8E; background: rgba(255, 255, 255, 160); }
QToolBar QToolButton:pressed, QToolBar QToolButton:checked { border: 1px solid #6E6E6E; background: rgba(0, 0, 0, 40); }
QStatusBar { background: qlineargradient(spread:repeat, x1:0, y1:0, x2:0, y2:0.16, stop:0 #F6F6F6, stop:0.5 #F6F6F6, stop:0.51 #E6E6E6, stop:1 #E6E6E6);
             border-top: 1px solid #B0B0B0; }
)";

} // namespace

QString styleSheet(const QString &theme)
{
    // In the Office XP sheet a selected menu item keeps its text in place: the normal item has a
    // 26px band plus 8px padding on the left, 34px, and the selected one a 1px border plus 33px;
    // top 1+3 = 4 and right 1+23 = 24 likewise.
    if (theme == QLatin1String("OfficeXP"))
        return QString::fromLatin1(kOfficeXP);
    // Names are case-sensitive: "stripes" falls through to the empty sheet.
    if (theme == QLatin1String("Stripes"))
        return QString::fromLatin1(kStripes);
    // An empty sheet set on a widget removes any earlier theme from it.
    return {};
}

void apply(QMainWindow *window, const QString &theme)
{
    const QString sheet = styleSheet(theme);
    QList<QWidget *> targets;
    // Both accessors make an empty bar when the window has none yet, so the list never holds null
    // for these two.
    targets << window->menuBar() << window->statusBar();
    // findChildren searches all descendants, so toolbars and menus anywhere under the window,
    // submenus included, are styled.
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        targets << bar;
    for (QMenu *menu : window->findChildren<QMenu *>())
        targets << menu;
    // Skipping widgets whose sheet already matches avoids repolishing each one when the same theme
    // is applied twice.
    for (QWidget *w : targets)
        if (w->styleSheet() != sheet)
            w->setStyleSheet(sheet);
}

} // namespace themes
