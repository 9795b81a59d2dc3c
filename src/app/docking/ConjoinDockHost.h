#pragma once

#include <QList>
#include <QWidget>

class QSplitter;
class TCustomDockableForm;

// A floating tool window holding dockable windows side by side or stacked,
// each under its own grabber. Its caption lists the clients' short names as
// "[a] [b] "; a tab showing the host shows the same text.
class TConjoinDockHost : public QWidget
{
    Q_OBJECT
public:
    explicit TConjoinDockHost(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation orientation() const;

    void insertClient(int index, TCustomDockableForm *client);
    // Takes the client out; it is left without a parent, hidden.
    void removeClient(TCustomDockableForm *client);
    bool holds(const QWidget *widget) const;
    // Clients still counted: those not closed out of the host (tag -1).
    QList<TCustomDockableForm *> clients() const;

    void updateCaption();

    // -1 once the host has been closed.
    int Tag = 0;

signals:
    void captionChanged(const QString &caption);
    // The window's close button: the dock manager closes the clients.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QSplitter *m_splitter;
};
