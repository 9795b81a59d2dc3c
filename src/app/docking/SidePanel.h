#pragma once

#include "PageControl.h"

class TPanelSplitter;

// A strip at one edge of the main window that holds dockable windows as tabs
// showing only their pictures. It has no width while it holds nothing: the
// first window dropped opens it to that window's floating width, and it
// closes again when its last counted window leaves.
class TSidePanel : public TPageControl
{
    Q_OBJECT
public:
    enum class Side { Left, Right };

    explicit TSidePanel(Side side, QWidget *parent = nullptr);

    Side side() const { return m_side; }
    // The bar by which the user changes the width, on the inner side.
    TPanelSplitter *Splitter() const { return m_splitter; }

    // The width the panel shows its windows in; 0 while it is collapsed.
    int clientWidth() const { return m_width; }
    void setClientWidth(int width);

    // Pages that count: dockable windows and hosts not closed out.
    int countedWindows() const;

    // Where a dragged window lets go to land in this panel (global
    // coordinates): the panel itself, or, while it is collapsed, a band
    // along the main window's inner edge next to it.
    QRect dropArea() const;

signals:
    // The panel just collapsed: the last window left.
    void emptied();

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    Side m_side;
    TPanelSplitter *m_splitter;
    int m_width = 0;
};
