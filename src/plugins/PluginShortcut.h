#pragma once

#include <QKeySequence>
#include <QtGlobal>

namespace plugins {

// A plug-in's shortcut as PluginShortCut gives it: a key code in the low
// byte (letters and digits as their ASCII capitals, F1 0x70 ... F24 0x87,
// the cursor and editing keys at their classic codes) plus 0x2000 for Shift,
// 0x4000 for Ctrl and 0x8000 for Alt. 0, or a code no key has, is none.
QKeySequence shortcutFromCode(quint16 code);

} // namespace plugins
