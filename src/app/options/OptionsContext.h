#pragma once

#include "settings/Settings.h"

#include <QFont>
#include <QList>

#include <functional>

class QStatusBar;
class QToolBar;
class QWidget;
class TDockableForm;
class TSettingsStore;

// What the options dialog reads and changes: the settings variables, the
// store (for the signature and the file associations, written at once), the
// active document (its encryption) and the few objects of the main window
// that the dialog sets directly.
struct TOptionsContext
{
    TOptionsContext(TSettings &s, TPrintSettings &p, TSettingsStore &st)
        : settings(s)
        , print(p)
        , store(st)
    {
    }

    TSettings &settings;
    TPrintSettings &print;
    TSettingsStore &store;
    TDockableForm *document = nullptr;  // the active document, or none
    QList<QToolBar *> toolbars;          // the five main toolbars, in their order
    QStatusBar *statusBar = nullptr;
    QString programPath;                 // the executable the file associations start
    std::function<void(QToolBar *)> customizeToolbar;
    std::function<void(const QString &theme)> switchTheme;
    std::function<void()> applySettings; // after Apply (OK's caller runs it itself)
    std::function<void(int unit)> measureUnitChanged;
};

// The default font and the editor background as the dialog shows them: the
// View page's colour and the Default Font page's sample share it, because a
// new background also gives the font its inverse colour.
struct TFontSample
{
    QFont font;
    TColor fontColor = clWindowText;
    TColor background = clWindow;
};
