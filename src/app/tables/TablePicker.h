#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

// The drop-down grid of the Insert bar's Table and Columns buttons: square
// cells the user sweeps over from the anchor cell, a status line that names
// the size, and a grid that grows when the pointer is dragged past its edge.
// A click picks the size; Escape or a click elsewhere closes it unpicked.
class TTablePicker : public QWidget
{
    Q_OBJECT
public:
    struct Kind
    {
        int rows = 4, columns = 5;              // shown at the start
        int cellHeight = 24, cellWidth = 24;    // pixels
        int maxRows = 0, maxColumns = 0;        // 0: no limit
        QPixmap picture;                        // drawn centred in every cell
        std::function<QString(int rows, int columns)> status;
    };
    static Kind tableKind();
    static Kind columnsKind();
    // The picture of a column of text, as the column picker's cells show it.
    static QPixmap columnPicture();

    explicit TTablePicker(const Kind &kind, QWidget *parent = nullptr);

    // Opens under `button` (global rectangle), or above it when the grid
    // would come within 50 pixels of the bottom of `screen`.
    void popup(const QRect &button, const QRect &screen);

    bool opensUpwards() const { return m_upwards; }
    int shownRows() const { return m_shownRows; }
    int shownColumns() const { return m_shownColumns; }
    int selectedRows() const { return m_rows; }
    int selectedColumns() const { return m_columns; }
    QString statusText() const;
    // The cell in row r, column c as shown (row 0 at the top), in the
    // popup's coordinates.
    QRect cellRect(int r, int c) const;

signals:
    void picked(int rows, int columns);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static constexpr int Line = 3;   // grid line between cells
    static constexpr int Margin = 5; // around the grid
    static constexpr int StatusHeight = 20;
    QSize sizeFor(int rows, int columns) const;
    void grow(const QPoint &at);
    void selectAt(const QPoint &at);

    Kind m_kind;
    int m_shownRows, m_shownColumns;
    int m_rows = 0, m_columns = 0; // selected; 0 until the pointer met a cell
    bool m_upwards = false;
    bool m_held = false; // the left button went down on the grid
};
