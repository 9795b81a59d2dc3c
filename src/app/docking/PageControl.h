#pragma once

#include <QTabWidget>

// The main window's document tab strip. Tabs can be reordered by dragging
// along the strip; dragging one well clear of the strip tears it off.
class TPageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent = nullptr);

signals:
    // The page at index was dragged out; the pointer is at globalPos.
    void tearOff(int index, const QPoint &globalPos);
    // While a tab is dragged: clear says whether letting go here would tear
    // it off. Index -1 ends the drag.
    void tabDragMoved(int index, const QPoint &globalPos, bool clear);
};
