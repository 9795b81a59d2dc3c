#pragma once

#include "app/docking/CustomDockableForm.h"
#include "ToolTable.h"

class QVBoxLayout;

// The frame every tool window shares: the grabber while it floats, the
// tool's caption as its Path, its picture on a side panel's tab, and the
// tool's own content below. Closing it frees it; the next open makes it anew.
class TToolWindow : public TCustomDockableForm
{
    Q_OBJECT
public:
    explicit TToolWindow(ToolId tool, QWidget *parent = nullptr);

    ToolId tool() const { return m_tool; }
    int tabImage() const override;

    // The tool's own window inside the frame.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Opened as a pop-up at the caret: it closes (and so saves what it
    // holds) as soon as the focus goes elsewhere, its own dialogs and menus
    // apart. Docking it ends that.
    void setPopUp(bool popUp) { m_popUp = popUp; }
    bool isPopUp() const { return m_popUp; }

signals:
    // After the window accepted its close; the owner lets it go.
    void closed(TToolWindow *window);
    // Whether it sits in a panel or host now (told on each move and show).
    void dockedChanged(bool docked);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    ToolId m_tool;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    bool m_popUp = false;
};
