/*
 * Checks that the Caps and Num status panels follow the keyboard lock state as read by
 * lockkeys::read(). Without an X11 display the state is reported as unknown, both panels stay
 * disabled, and the test is skipped. With a display, the test locks and unlocks the modifiers
 * through XKB. It waits until the state read back agrees, then calls updateLockPanels and checks
 * which panel is enabled.
 */
#include "app/LockKeys.h"
#include "app/MainForm.h"

#include <QGuiApplication>
#include <QLabel>
#include "app/StatusPanel.h"
#include <QDir>
#include "TestFolders.h"

#include <QtTest>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

// Runs twice: offscreen, where the lock state is unknown, and on an X server,
// where the test toggles the locks itself and reads them back.
class TestLockKeys : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    static Display *display()
    {
        // Null when the application is not running on X11, as on the offscreen platform.
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->display() : nullptr;
    }
    static void lock(unsigned mask, bool on)
    {
        // Locks or unlocks the modifiers in `mask` on the core keyboard. XSync waits until the X
        // server has handled the request before the state is read back.
        XkbLockModifiers(display(), XkbUseCoreKbd, mask, on ? mask : 0);
        XSync(display(), False);
    }

private slots:
    void initTestCase()
    {
        useTemporaryUserFolders(m_dir);
    }

    void panelsFollowTheKeyboard()
    {
        TMainForm form;
        if (!display()) {
            QVERIFY(!lockkeys::read().known);
            QVERIFY(!form.panel(TMainForm::Panel::Caps)->isEnabled());
            QVERIFY(!form.panel(TMainForm::Panel::Num)->isEnabled());
            QSKIP("no X server: the lock state cannot be read here");
        }
        // Num Lock's modifier bit depends on the keymap, so it is looked up from its keysym; Caps
        // Lock is driven through LockMask.
        const unsigned numMask = XkbKeysymToModifiers(display(), XK_Num_Lock);
        QVERIFY(numMask != 0);
        lock(LockMask, true);
        lock(numMask, false);
        // The read state may lag behind the request, so QTRY_VERIFY retries until it matches.
        QTRY_VERIFY(lockkeys::read().caps);
        lockkeys::State state = lockkeys::read();
        QVERIFY(state.known);
        QVERIFY(!state.num);
        form.updateLockPanels();
        QVERIFY(form.panel(TMainForm::Panel::Caps)->isEnabled());
        QVERIFY(!form.panel(TMainForm::Panel::Num)->isEnabled());

        lock(LockMask, false);
        lock(numMask, true);
        QTRY_VERIFY(lockkeys::read().num);
        QVERIFY(!lockkeys::read().caps);
        form.updateLockPanels();
        QVERIFY(!form.panel(TMainForm::Panel::Caps)->isEnabled());
        QVERIFY(form.panel(TMainForm::Panel::Num)->isEnabled());
        // Caps was already unlocked above, so both locks end up off.
        lock(numMask, false);
    }
};

QTEST_MAIN(TestLockKeys)
#include "tst_lockkeys.moc"
