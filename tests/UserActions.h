#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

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

// The file type picked in an open file dialog as a user does: the type box
// given the focus, then the arrow keys until the type wanted is shown.
inline void chooseFileType(QFileDialog *dialog, const QString &filterText)
{
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    if (!types)
        return;
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Home);
    for (int i = 0; i < types->count() && !types->currentText().startsWith(filterText); ++i)
        QTest::keyClick(types, Qt::Key_Down);
}

// A name typed over what an open file dialog's name box holds, then Enter.
inline void typeFileName(QFileDialog *dialog, const QString &name)
{
    auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // The completion list would take the Enter that should accept the
    // dialog, at a moment the file system model decides.
    box->setCompleter(nullptr);
    // A file elsewhere: the user goes to its folder first, then types its
    // name (a whole path typed into a multiple-choice dialog selects every
    // folder on the way).
    QString typed = name;
    if (QFileInfo(name).isAbsolute()) {
        dialog->setDirectory(QFileInfo(name).absolutePath());
        typed = QFileInfo(name).fileName();
    }
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
}

// Answers the modal windows that come up, one step each, in order.
class ModalScript
{
public:
    using Step = std::function<void(QWidget *)>;
    explicit ModalScript(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == m_last || m_steps.isEmpty())
                return;
            m_last = modal;
            const Step step = m_steps.takeFirst();
            step(modal);
            if (m_steps.isEmpty())
                m_poll.stop();
        });
        m_poll.start();
    }
    bool finish() { return QTest::qWaitFor([this] { return m_steps.isEmpty(); }, 10000); }

private:
    QList<Step> m_steps;
    QTimer m_poll;
    QPointer<QWidget> m_last;
};

// The entry of an open menu by its text.
inline QAction *menuEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// An entry clicked in an open menu, as long as the user can see it; for a submenu, the submenu is returned.
inline QMenu *clickMenuEntry(QMenu *menu, const QString &text)
{
    QAction *a = menuEntry(menu, text);
    if (!a || !a->isVisible())
        return nullptr;
    const QPoint at = menu->actionGeometry(a).center();
    QTest::mouseMove(menu, at);
    if (QMenu *sub = a->menu()) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        return QTest::qWaitFor([sub] { return sub->isVisible(); }, 2000) ? sub : nullptr;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    return nullptr;
}

// The first node below `parent`, at any depth, whose caption is `name`.
inline QModelIndex nodeNamed(const QAbstractItemModel *model, const QString &name, const QModelIndex &parent = {})
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        if (i.data().toString() == name)
            return i;
        if (QModelIndex found = nodeNamed(model, name, i); found.isValid())
            return found;
    }
    return {};
}

// A right click on a node of the view (below every node when there is none)
// and the context menu it asks for; the view's `menu` once it shows, else none.
inline QMenu *contextMenuAt(QAbstractItemView *view, QMenu *menu, const QModelIndex &index)
{
    QPoint at(5, view->viewport()->height() - 5);
    if (index.isValid()) {
        view->scrollTo(index);
        at = view->visualRect(index).center();
    }
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    return QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000) ? menu : nullptr;
}
