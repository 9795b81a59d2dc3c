#pragma once

#include "commands/SmallCommands.h"

#include <QObject>

class QComboBox;
class QMainWindow;
class QToolBar;
class TActionList;
class TDocumentSet;
class TDockableForm;
struct TSettings;

// The View menu: toolbars, rulers, status bar, background colour, full
// screen, non-printing symbols, word wrap, the window styles, zoom and the
// hand tool.
class TViewCommands : public QObject
{
    Q_OBJECT
public:
    TViewCommands(QMainWindow *window, TActionList *actions, TDocumentSet *documents, TSettings &settings);

    // The Standard toolbar's zoom box.
    QComboBox *zoomBox() const { return m_zoomBox; }

    void applyStyle(smallcmd::Style style);
    smallcmd::Layout currentLayout() const;
    // Ticks of the View menu and its Style submenu, as the window is now.
    void updateTicks();
    // The zoom box from the active editor.
    void showZoom(TDockableForm *document);

    void zoomTo(smallcmd::Ratio zoom);
    bool zoomToText(const QString &text);
    void setRulers(bool visible);
    void toggleFullScreen();
    void setBackground(const QColor &color);
    void setHandTool(bool on);

    // Asked for the background colour; replaceable for tests.
    std::function<QColor(const QColor &initial)> chooseColor;

private:
    QToolBar *bar(int index) const;

    QMainWindow *m_window;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    TSettings &m_settings;
    QComboBox *m_zoomBox;
    Qt::WindowStates m_stateBeforeFullScreen;
};
