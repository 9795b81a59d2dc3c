/*
 * Turns the command table into one QAction per command, owned by and added to the owner widget,
 * then builds the menu bar, popups and toolbars from the table's lists so that they share those
 * actions rather than copy them. Every action starts disabled. bind connects a handler, records
 * the name as bound and enables the action, and only bound names respond to setEnabled afterwards.
 * The fillPlace, dropDownFor and widgetFor callbacks must be set before the build calls, because
 * the builders consult them only while building.
 */
#include "ActionList.h"

#include "CommandTable.h"
#include "IconTable.h"

#include <QAction>
#include <QDir>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Breeze when the desktop's theme has no pictures for our names.
void ensureIconTheme()
{
    // Shared by every TActionList, so the theme check runs at most once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    // A theme without "document-new" is taken as one lacking these icon names; the theme is
    // switched only when the fallback theme's directory is installed.
    if (!QIcon::hasThemeIcon(QStringLiteral("document-new")) && QDir(QStringLiteral("/usr/share/icons/breeze")).exists())
        QIcon::setThemeName(QStringLiteral("breeze"));
}

// Toolbar object names are the titles without spaces, e.g. "Standard Toolbar" becomes
// "StandardToolbar".
QString objectNameOf(const QString &toolbar)
{
    QString name = toolbar;
    name.remove(QLatin1Char(' '));
    return name;
}

} // namespace

TActionList::TActionList(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
    ensureIconTheme();
    // Actions are made in table order; a repeated name would leave only the later action in
    // m_actions, though both would be added to the owner.
    for (const commands::Command &c : commands::all()) {
        auto *action = new QAction(QString::fromUtf8(c.caption), owner);
        action->setObjectName(QLatin1String(c.name));
        action->setToolTip(commands::tooltipOf(c));
        action->setStatusTip(commands::statusTipOf(c));
        action->setCheckable(c.checkable);
        // An image of -1 means no icon, and an index that the icon table maps to an empty name
        // also leaves the action without one.
        if (c.image >= 0) {
            const QString icon = icons::nameFor(c.image);
            if (!icon.isEmpty())
                action->setIcon(QIcon::fromTheme(icon));
        }
        // An empty shortcut string means none; PortableText reads the table's "Ctrl+Shift+Z" style
        // whatever the locale.
        if (*c.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut), QKeySequence::PortableText));
        // Shortcuts work whether or not the command shows in a menu.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(false);
        // Adding the action to the owner lets its shortcut fire even for commands that are in no
        // menu, such as EscapeCmd.
        owner->addAction(action);
        m_actions.insert(QLatin1String(c.name), action);
    }
}

QAction *TActionList::bind(const QString &name, std::function<void()> handler)
{
    // In debug builds an unknown name asserts; otherwise bind returns nullptr and nothing is
    // connected or enabled.
    QAction *action = m_actions.value(name);
    Q_ASSERT_X(action, "TActionList::bind", qPrintable(name));
    if (!action)
        return nullptr;
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    m_bound.insert(name);
    action->setEnabled(true);
    return action;
}

void TActionList::setEnabled(const QString &name, bool enabled)
{
    // Unbound commands stay disabled whatever is asked, so no menu offers a command with nothing
    // behind it.
    if (QAction *action = m_actions.value(name); action && m_bound.contains(name))
        action->setEnabled(enabled);
}

// Reads entries from index i onward and advances the shared index, so the nested call for a
// submenu hands back to its caller just after the closing "<". A "<" at top level ends the list
// there, and a submenu without its "<" takes every remaining entry.
void TActionList::addEntries(QMenu *menu, const QStringList &entries, int &i)
{
    while (i < entries.size()) {
        const QString entry = entries[i++];
        if (entry == QLatin1String("-")) {
            menu->addSeparator();
        } else if (entry == QLatin1String("<")) {
            return;
        } else if (entry.startsWith(QLatin1Char('>'))) {
            // For ">&Purge|EditPurgeMenu" the caption is "&Purge" and the name "EditPurgeMenu";
            // without a '|' the name is empty and menu() cannot find the submenu.
            const QString caption = entry.mid(1).section(QLatin1Char('|'), 0, 0);
            const QString name = entry.section(QLatin1Char('|'), 1, 1);
            QMenu *sub = menu->addMenu(caption);
            if (!name.isEmpty()) {
                sub->setObjectName(name);
                m_menus.insert(name, sub);
            }
            addEntries(sub, entries, i);
        } else if (entry.startsWith(QLatin1Char('@'))) {
            // An invisible marker keeps the place for entries made later.
            auto *marker = new QAction(menu);
            // The marker keeps its '@' as object name, while fillPlace gets the bare place, e.g.
            // "Bookmarks", and the marker to insert before.
            marker->setObjectName(entry);
            marker->setVisible(false);
            menu->addAction(marker);
            if (fillPlace)
                fillPlace(entry.mid(1), menu, marker);
        } else if (QAction *action = m_actions.value(entry)) {
            menu->addAction(action);
        }
    }
}

void TActionList::buildMenuBar(QMenuBar *bar)
{
    for (const commands::Menu &m : commands::menus()) {
        QMenu *menu = bar->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QLatin1String(m.objectName));
        m_menus.insert(QLatin1String(m.objectName), menu);
        int i = 0;
        addEntries(menu, m.entries, i);
    }
}

QMenu *TActionList::buildPopup(const QStringList &entries, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    int i = 0;
    addEntries(menu, entries, i);
    return menu;
}

void TActionList::buildToolbars(QMainWindow *window)
{
    for (const commands::Toolbar &t : commands::toolbars()) {
        const QString title = QLatin1String(t.name);
        auto *bar = new QToolBar(title, window);
        bar->setObjectName(objectNameOf(title));
        bar->setIconSize(QSize(22, 22));
        const Qt::ToolBarArea area = t.top ? Qt::TopToolBarArea : Qt::BottomToolBarArea;
        // A newRow toolbar starts a new row in its area, which puts the Format Bar under the
        // Standard Toolbar.
        if (t.newRow)
            window->addToolBarBreak(area);
        window->addToolBar(area, bar);
        for (const commands::ToolButton &b : t.buttons) {
            const QString name = QLatin1String(b.command);
            QAction *entry = nullptr;
            if (name == QLatin1String("-")) {
                entry = bar->addSeparator();
            } else if (name.startsWith(QLatin1Char('@'))) {
                QWidget *widget = widgetFor ? widgetFor(name.mid(1)) : nullptr;
                // A place for which widgetFor gives no widget is left out and not recorded.
                if (!widget)
                    continue;
                entry = bar->addWidget(widget);
            } else if (QAction *action = m_actions.value(name)) {
                // A button of its own, so that hiding it on one toolbar
                // leaves the command everywhere else.
                auto *button = new QToolButton(bar);
                button->setDefaultAction(action);
                button->setAutoRaise(true);
                button->setIconSize(bar->iconSize());
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
                if (QMenu *drop = dropDownFor ? dropDownFor(name) : nullptr) {
                    button->setMenu(drop);
                    // Checkable or bound commands keep their own click and open the menu from the
                    // arrow; the others open the menu on any click.
                    button->setPopupMode(action->isCheckable() || m_bound.contains(name) ? QToolButton::MenuButtonPopup
                                                                                         : QToolButton::InstantPopup);
                }
                entry = bar->addWidget(button);
                entry->setObjectName(QStringLiteral("tbi") + name);
            }
            if (!entry)
                continue;
            // Hiding the entry rather than leaving it out keeps it available to toolbarEntry for
            // showing later.
            entry->setVisible(b.visible);
            // Separators are not recorded; widget places are, under keys such as "Standard
            // Toolbar/@ZoomBox".
            if (!name.startsWith(QLatin1Char('-')))
                m_toolbarEntries.insert(title + QLatin1Char('/') + name, entry);
        }
        m_toolbars << bar;
    }
}

QAction *TActionList::toolbarEntry(const QString &toolbar, const QString &command) const
{
    // For example "Format Bar" and "EditBold" look up "Format Bar/EditBold"; an unknown pair gives
    // nullptr.
    return m_toolbarEntries.value(toolbar + QLatin1Char('/') + command);
}
