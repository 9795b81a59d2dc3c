#pragma once

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

// What the tool windows' side bars share: their buttons, and the window
// their dialogs centre on.
namespace toolbar {

// A flat button with a picture of the icon theme; the hint's part before
// "|" is its tooltip, the part after it its status text.
inline QToolButton *sideButton(QWidget *parent, const QString &name, const QString &icon, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(QIcon::fromTheme(icon));
    button->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    button->setStatusTip(hint.section(QLatin1Char('|'), -1));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Dialogs centre on the main window, also while the tool floats: a
// floating window's owner is the main window.
inline QWidget *mainWindowOf(QWidget *widget)
{
    QWidget *top = widget->window();
    while (top->parentWidget())
        top = top->parentWidget()->window();
    return top;
}

// The tool's layout: the buttons down its left side, the content beside them.
inline void layOut(QWidget *tool, std::initializer_list<QToolButton *> buttons, QWidget *content)
{
    auto *side = new QVBoxLayout;
    side->setContentsMargins(2, 2, 2, 2);
    side->setSpacing(1);
    for (QToolButton *b : buttons)
        side->addWidget(b);
    side->addStretch(1);
    auto *layout = new QHBoxLayout(tool);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(side);
    layout->addWidget(content, 1);
}

} // namespace toolbar
