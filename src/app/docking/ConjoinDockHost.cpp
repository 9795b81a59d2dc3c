/*
 * A floating window that lays dockable windows out in a splitter and keeps its caption built from
 * their short names. A window is a client exactly when its parent is the splitter: insertClient
 * places it there, removeClient takes the parent away, and holds tests the parent. Each change
 * rebuilds the caption, and captionChanged is emitted only when the text differs. Closing the
 * window is refused and turned into closeRequested.
 */
#include "ConjoinDockHost.h"

#include "CustomDockableForm.h"
#include "DockZones.h"

#include <QCloseEvent>
#include <QSplitter>
#include <QVBoxLayout>

TConjoinDockHost::TConjoinDockHost(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_splitter(new QSplitter(orientation, this))
{
    setObjectName(QStringLiteral("ConjoinDockHost"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    // Panes cannot be dragged down to nothing, so no client vanishes inside the host.
    m_splitter->setChildrenCollapsible(false);
}

Qt::Orientation TConjoinDockHost::orientation() const
{
    return m_splitter->orientation();
}

void TConjoinDockHost::insertClient(int index, TCustomDockableForm *client)
{
    m_splitter->insertWidget(index, client);
    client->show();
    // Equal shares: a newcomer gets as much room as the windows already there.
    QList<int> sizes(m_splitter->count(), 1000);
    m_splitter->setSizes(sizes);
    updateCaption();
}

void TConjoinDockHost::removeClient(TCustomDockableForm *client)
{
    if (!holds(client))
        return;
    client->hide();
    // Clearing the parent takes the client out of the splitter, which is what holds and clients
    // test.
    client->setParent(nullptr);
    updateCaption();
}

bool TConjoinDockHost::holds(const QWidget *widget) const
{
    return widget && widget->parentWidget() == m_splitter;
}

QList<TCustomDockableForm *> TConjoinDockHost::clients() const
{
    QList<TCustomDockableForm *> result;
    for (int i = 0; i < m_splitter->count(); ++i) {
        auto *client = qobject_cast<TCustomDockableForm *>(m_splitter->widget(i));
        // Clients tagged -1 stay in the splitter but are left out of the list and so out of the
        // caption.
        if (client && client->Tag != -1)
            result << client;
    }
    return result;
}

void TConjoinDockHost::updateCaption()
{
    QStringList names;
    for (TCustomDockableForm *client : clients())
        if (!client->isHidden())
            names << client->ShortName();
    const QString caption = dock::conjoinCaption(names);
    if (caption == windowTitle())
        return;
    setWindowTitle(caption);
    emit captionChanged(caption);
}

void TConjoinDockHost::closeEvent(QCloseEvent *event)
{
    // The event is ignored so the window stays open; the receiver of closeRequested decides what
    // closes.
    event->ignore();
    emit closeRequested();
}
