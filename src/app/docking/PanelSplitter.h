#pragma once

#include <QWidget>

class TSidePanel;

// The bar on a side panel's inner edge: dragging it changes the panel's width.
class TPanelSplitter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kThickness = 3;

    explicit TPanelSplitter(TSidePanel *panel, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TSidePanel *m_panel;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_startWidth = 0;
};
