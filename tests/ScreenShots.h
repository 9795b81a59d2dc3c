#pragma once

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

// The picture of a window as it stands on the screen (with its frame, and
// with `extra` when something such as an open menu reaches out of it),
// saved as folder/name.png. For the programs that write docs/screenshots.
// A window shown at the same place for every picture, active and settled;
// false when the display never showed it.
inline bool showForShots(QWidget &window, QSize size)
{
    window.resize(size);
    window.move(40, 40);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    QTest::qWait(300);
    return true;
}

inline void shootWindow(QWidget *w, const QString &folder, const QString &name, QRect extra = {})
{
    QTest::qWait(300);
    QRect r = w->frameGeometry();
    if (extra.isValid())
        r = r.united(extra);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    shot.save(folder + u'/' + name + QStringLiteral(".png"));
}
