#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// What a user does with the mouse on the main window's menus: the title in
// the menu bar clicked open, then the item clicked. False when the menu did
// not open or the item could not be chosen (hidden or disabled).
inline bool clickMenuItem(QMenuBar *bar, QMenu *menu, QAction *item)
{
    if (!bar || !menu || !item)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        return false;
    const QRect place = menu->actionGeometry(item);
    if (!item->isVisible() || !item->isEnabled() || place.isEmpty()) {
        menu->close();
        return false;
    }
    QTest::mouseMove(menu, place.center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    return true;
}

// A key pressed where the focus is in `window`. The offscreen platform
// activates no window again after a dialog closes; a window manager gives
// the main window its focus back, and so does this.
inline bool pressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
    }
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        return false;
    QTest::keyClick(focus, key, modifiers);
    return true;
}

// Text typed on a keyboard that has its letters (QTest's own typing knows
// only ASCII): each character one key press with that text.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
