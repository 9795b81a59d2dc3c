/*
 * Turns a PluginShortCut code into a QKeySequence. keyOf maps the low byte to a Qt key, and the
 * top three bits become Shift, Ctrl and Alt. A low byte that keyOf does not know yields an empty
 * sequence, whatever modifier bits are set.
 */
#include "PluginShortcut.h"

namespace plugins {

namespace {

// Returns 0 for a code it has no mapping for, which shortcutFromCode takes as no shortcut.
int keyOf(int vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk; // Qt's codes for these are their ASCII capitals too
    // Both runs are consecutive: 0x73 gives Qt::Key_F1 + 3, that is Key_F4.
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    // A pad 5 (0x65) gives Key_5, the same key as the main '5' (0x35).
    if (vk >= 0x60 && vk <= 0x69)
        return Qt::Key_0 + (vk - 0x60); // the number pad's digits
    switch (vk) {
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x13: return Qt::Key_Pause;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    // The pad's operator keys share Qt keys with the punctuation codes below. 0x6D and 0xBD both
    // give Key_Minus, and 0x6E and 0xBE both give Key_Period.
    case 0x6A: return Qt::Key_Asterisk;
    case 0x6B: return Qt::Key_Plus;
    case 0x6D: return Qt::Key_Minus;
    case 0x6E: return Qt::Key_Period;
    case 0x6F: return Qt::Key_Slash;
    case 0xBA: return Qt::Key_Semicolon;
    case 0xBB: return Qt::Key_Equal;
    case 0xBC: return Qt::Key_Comma;
    case 0xBD: return Qt::Key_Minus;
    case 0xBE: return Qt::Key_Period;
    case 0xBF: return Qt::Key_Slash;
    case 0xC0: return Qt::Key_QuoteLeft;
    case 0xDB: return Qt::Key_BracketLeft;
    case 0xDC: return Qt::Key_Backslash;
    case 0xDD: return Qt::Key_BracketRight;
    case 0xDE: return Qt::Key_Apostrophe;
    default: return 0;
    }
}

} // namespace

QKeySequence shortcutFromCode(quint16 code)
{
    // Only the low byte picks the key; bits 0x0100 to 0x1000 are ignored.
    const int key = keyOf(code & 0xFF);
    if (!key)
        return {};
    Qt::KeyboardModifiers modifiers;
    if (code & 0x2000)
        modifiers |= Qt::ShiftModifier;
    if (code & 0x4000)
        modifiers |= Qt::ControlModifier;
    if (code & 0x8000)
        modifiers |= Qt::AltModifier;
    // Example: 0x6046 carries 0x4000 and 0x2000 with 0x46, 'F', and gives Ctrl+Shift+F.
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

} // namespace plugins
