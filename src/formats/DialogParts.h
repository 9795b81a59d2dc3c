#pragma once

class QLineEdit;
class QWidget;

// Small pieces the program's dialogs share.
namespace dialogparts {

// A field for a passphrase: every character shown as "*", whatever mask the
// style would use.
QLineEdit *passphraseField(QWidget *parent, const char *objectName);

// Centres the dialog on its owner's window, or on the screen when it has
// no owner (or when `onScreen` asks for it).
void centre(QWidget *dialog, bool onScreen = false);

} // namespace dialogparts
