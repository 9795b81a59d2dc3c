#pragma once

#include "ToolTable.h"

#include <QMap>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TActionList;
class TCustomDockableForm;
class TDockManager;
class TSidePanel;
class TToolWindow;
struct TSettings;

// The main window's two side panels and the tool windows that open beside
// the documents: opening a tool (again), the panels' context menu, and the
// memory of the open tools from one run to the next.
class TSidePanels : public QObject
{
    Q_OBJECT
public:
    enum class Place { LeftPanel, RightPanel, Floating };

    // Builds the panels around the document strip inside `parent`, which
    // becomes the main window's central area.
    TSidePanels(QWidget *parent, QWidget *documents, TDockManager *dock, TSettings &settings);

    TSidePanel *LeftPanel() const { return m_left; }
    TSidePanel *RightPanel() const { return m_right; }

    // A tool's content is made by its window's factory; a tool without one
    // shows its empty frame.
    using Factory = std::function<QWidget *(TToolWindow *frame)>;
    void setFactory(ToolId tool, Factory factory);

    TToolWindow *OpenTool(ToolId tool, Place place);
    TToolWindow *toolWindow(ToolId tool) const;
    // The tool as a pop-up below `caret` (global coordinates), with the
    // focus; a tool already open only comes forward.
    TToolWindow *popUpTool(ToolId tool, const QRect &caret);
    // The Dock button of a tool's own bar: into the left panel, or out of
    // whatever holds it to float.
    void dockOrFloat(TToolWindow *window);

    // The tool commands open their tools floating.
    void bindCommands(TActionList *actions);

    // The "Windows" settings: the left panel's width and the open tools are
    // noted, then every tool closes (and so writes its files).
    void recordAndClose();
    // The tools noted at the last close, again, in the left panel.
    void reopen();

    QMenu *popup() const { return m_popup; }

private:
    void buildPopup();
    void showPopup(TSidePanel *panel, const QPoint &globalPos);
    void moveSelected(TSidePanel *to);
    QWidget *selectedWindow() const;
    void forget(TToolWindow *window);
    void floatNearby(TCustomDockableForm *window);

    TDockManager *m_dock;
    TSettings &m_settings;
    TSidePanel *m_left;
    TSidePanel *m_right;
    QMap<ToolId, QPointer<TToolWindow>> m_tools;
    QMap<ToolId, Factory> m_factories;
    QMenu *m_popup = nullptr;
    QAction *m_dockLeft = nullptr;
    QAction *m_dockRight = nullptr;
    TSidePanel *m_popupPanel = nullptr;
};
