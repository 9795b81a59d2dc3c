#pragma once

#include <QWidget>

// The Several Pages drop-down: cells of small pages; the cells under the
// pointer show how many columns and rows of sheets a click takes. Dragging
// past the edge adds rows or columns.
class TGridPicker : public QWidget
{
    Q_OBJECT
public:
    explicit TGridPicker(QWidget *parent = nullptr);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    void hoverAt(QPoint position);

signals:
    void picked(int columns, int rows);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static constexpr int Cell = 24;
    int m_shownColumns = 5, m_shownRows = 4;
    int m_columns = 0, m_rows = 0;
};
