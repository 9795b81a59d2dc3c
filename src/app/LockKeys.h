#pragma once

// The keyboard's Caps Lock and Num Lock state, for the status bar. Read from
// the X server's keyboard extension; on a display without one the state is
// unknown and both panels stay greyed.
namespace lockkeys {

struct State {
    bool known = false;
    bool caps = false;
    bool num = false;
};

State read();
// Switches Caps Lock (or Num Lock) over, as pressing the key would.
void toggle(bool capsLock);

} // namespace lockkeys
