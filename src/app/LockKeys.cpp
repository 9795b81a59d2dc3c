/*
 * Reads and switches the Caps Lock and Num Lock states through the X keyboard extension of the
 * display Qt is connected to. Without an X11 display, read reports the state as unknown and toggle
 * does nothing.
 */
#include "LockKeys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace lockkeys {

State read()
{
    State state;
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return state;
    // By indicator name rather than modifier bit: Num Lock sits on whichever
    // modifier the keymap gives it.
    auto indicator = [display](const char *name, bool *on) {
        const Atom atom = XInternAtom(display, name, False);
        Bool lit = False;
        if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &lit, nullptr, nullptr))
            return false;
        *on = lit;
        return true;
    };
    state.known = indicator("Caps Lock", &state.caps);
    // known stays true only when both indicators were found, so one missing indicator leaves known
    // false for both keys.
    state.known = indicator("Num Lock", &state.num) && state.known;
    return state;
}

void toggle(bool capsLock)
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    const State now = read();
    const unsigned mask = capsLock ? unsigned(LockMask) : XkbKeysymToModifiers(display, XK_Num_Lock);
    const bool on = capsLock ? now.caps : now.num;
    // The second mask is the value to set: zero unlocks a key that is lit, and the full mask locks
    // one that is dark. XSync waits until the server has handled the request, so a read straight
    // after sees the new state.
    XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? 0 : mask);
    XSync(display, False);
}

} // namespace lockkeys
