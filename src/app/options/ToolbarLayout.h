#pragma once

#include <QList>

class QMainWindow;
class QToolBar;
class TSettingsStore;

// The five main toolbars between runs: where each one sits (dock, row,
// position, visibility) and which of its items show, read while the main
// window is made and written when it closes.
class TToolbarLayout
{
public:
    TToolbarLayout(QMainWindow *window, QList<QToolBar *> toolbars, TSettingsStore &store);

    // The component name each toolbar's place is stored under.
    static QString componentName(int index);

    void LoadToolbarLayout();
    void SaveToolbarLayout();
    void LoadToolbarButtons();
    void SaveToolbarButtons();

private:
    QMainWindow *m_window;
    QList<QToolBar *> m_toolbars;
    TSettingsStore &m_store;
};
