#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// The main window's commands as actions, made from the command table: each
// with its caption, hint, icon and shortcut, disabled until something is bound
// to it. Menus, context menus and toolbars are built from the table's lists.
class TActionList : public QObject
{
    Q_OBJECT
public:
    explicit TActionList(QWidget *owner);

    QAction *action(const QString &name) const { return m_actions.value(name); }
    // Attaches what the command does and enables it.
    QAction *bind(const QString &name, std::function<void()> handler);
    bool isBound(const QString &name) const { return m_bound.contains(name); }
    // Enables a bound command (unbound ones stay disabled).
    void setEnabled(const QString &name, bool enabled);

    // Fills places marked "@Name" in the menus; called once per place.
    std::function<void(const QString &place, QMenu *menu, QAction *before)> fillPlace;
    // A drop-down menu for a toolbar button, or none.
    std::function<QMenu *(const QString &command)> dropDownFor;
    // A widget for a toolbar place ("@ZoomBox" ...).
    std::function<QWidget *(const QString &place)> widgetFor;

    void buildMenuBar(QMenuBar *bar);
    QMenu *menu(const QString &objectName) const { return m_menus.value(objectName); }
    QMenu *buildPopup(const QStringList &entries, QWidget *parent);
    // The five toolbars, placed top and bottom as the table says.
    void buildToolbars(QMainWindow *window);
    QList<QToolBar *> toolbars() const { return m_toolbars; }
    // The toolbar button of a command (hidden ones included).
    QAction *toolbarEntry(const QString &toolbar, const QString &command) const;

private:
    void addEntries(QMenu *menu, const QStringList &entries, int &i);

    QWidget *m_owner;
    QHash<QString, QAction *> m_actions;
    QSet<QString> m_bound;
    QHash<QString, QMenu *> m_menus;
    QList<QToolBar *> m_toolbars;
    QHash<QString, QAction *> m_toolbarEntries; // "toolbar/command"
};
