/*
 * Builds and runs the popup grid that picks a table or column count. The two Kind factories set
 * the grid's shape and status wording. The constructor sizes the widget from the starting grid,
 * and popup() places it under or above its button and fixes whether rows count upwards. Pointer
 * moves go through selectAt, which turns a position into a selection counted from the edge next to
 * the button. While the left button is held, grow() first adds a row or column when the pointer
 * passes an edge. The release closes the popup and emits picked, and paintEvent draws from the
 * same shown and selected counts.
 */
#include "TablePicker.h"

#include <QMouseEvent>
#include <QPainter>

TTablePicker::Kind TTablePicker::tableKind()
{
    Kind k;
    // Every other field keeps the Kind defaults: a 4 by 5 grid of 24-pixel cells with no size
    // limit. For 3 rows and 2 columns the status reads "3 by 2 Table".
    k.status = [](int rows, int columns) { return QStringLiteral("%1 by %2 Table").arg(rows).arg(columns); };
    return k;
}

TTablePicker::Kind TTablePicker::columnsKind()
{
    Kind k;
    // One row of tall, narrow cells. A maxRows of 1 stops grow() from ever adding a row, and
    // columns stop at seven.
    k.rows = 1;
    k.columns = 4;
    k.cellHeight = 48;
    k.cellWidth = 24;
    k.maxRows = 1;
    k.maxColumns = 7;
    k.picture = columnPicture();
    k.status = [](int, int columns) { return QStringLiteral("%1 column(s)").arg(columns); };
    return k;
}

QPixmap TTablePicker::columnPicture()
{
    // A narrow page with lines of text on it; what is not drawn stays clear.
    QPixmap p(14, 36);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, p.width() - 1, p.height() - 1);
    painter.setPen(QColor(40, 40, 40));
    // Lines are 3 pixels apart from y = 4 while y < 33, so they fall at 4, 7, …, 31. At y = 10 and
    // y = 22, y/3 gives 3 and 7, so those lines stop at x 8 instead of x 10.
    for (int y = 4; y < p.height() - 3; y += 3) {
        const int end = (y / 3) % 4 == 3 ? p.width() - 6 : p.width() - 4; // shorter paragraph ends
        painter.drawLine(3, y, end, y);
    }
    return p;
}

TTablePicker::TTablePicker(const Kind &kind, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_kind(kind)
    , m_shownRows(kind.rows)
    , m_shownColumns(kind.columns)
{
    setObjectName(QStringLiteral("TablePicker"));
    // Closing deletes the widget, so no caller may keep its pointer after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, moves with no button held would not reach mouseMoveEvent, and the
    // highlight would not follow the pointer.
    setMouseTracking(true);
    // Together with setFocus in popup(), this lets the popup take keyboard input as soon as it
    // opens.
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeFor(m_shownRows, m_shownColumns));
}

QSize TTablePicker::sizeFor(int rows, int columns) const
{
    // Each cell takes its own size plus one grid line, plus a margin on both sides and the status
    // strip below. The default table kind gives 5 × 27 + 10 = 145 pixels wide and 4 × 27 + 10 + 20
    // = 138 high.
    return {columns * (m_kind.cellWidth + Line) + 2 * Margin, rows * (m_kind.cellHeight + Line) + 2 * Margin + StatusHeight};
}

void TTablePicker::popup(const QRect &button, const QRect &screen)
{
    const QSize size = sizeFor(m_shownRows, m_shownColumns);
    QPoint topLeft(button.left(), button.bottom() + 1);
    // If the popup would end within 50 pixels of the screen's bottom, it opens upwards. With the
    // screen bottom at 1079 and the button bottom at 900, the top would be 901, and 901 + 138 =
    // 1039 exceeds 1080 − 50 = 1030, so it opens upwards.
    m_upwards = topLeft.y() + size.height() > screen.bottom() + 1 - 50;
    if (m_upwards)
        topLeft.setY(button.top() - size.height());
    setGeometry(QRect(topLeft, size));
    show();
    setFocus();
}

QRect TTablePicker::cellRect(int r, int c) const
{
    // Cells start at Margin + Line/2 = 6 and repeat every 27 pixels, so 24-pixel column 2 starts
    // at x = 60.
    return {Margin + Line / 2 + c * (m_kind.cellWidth + Line), Margin + Line / 2 + r * (m_kind.cellHeight + Line),
            m_kind.cellWidth, m_kind.cellHeight};
}

QString TTablePicker::statusText() const
{
    // No selection shows "Cancel", because a release then emits nothing.
    if (m_rows == 0 || m_columns == 0)
        return QStringLiteral("Cancel");
    return m_kind.status(m_rows, m_columns);
}

void TTablePicker::selectAt(const QPoint &at)
{
    const int pitchX = m_kind.cellWidth + Line, pitchY = m_kind.cellHeight + Line;
    const int gridBottom = Margin + m_shownRows * pitchY;
    // Points in the margins or the status strip leave the earlier selection as it is.
    if (at.x() < Margin || at.y() < Margin || at.y() >= gridBottom || at.x() >= Margin + m_shownColumns * pitchX)
        return;
    // Integer division by the pitch finds the cell: x = 40 gives (40 − 5) / 27 = 1, so 2 columns
    // are selected.
    const int c = qMin((at.x() - Margin) / pitchX, m_shownColumns - 1);
    const int r = qMin((at.y() - Margin) / pitchY, m_shownRows - 1);
    m_columns = c + 1;
    // When the popup opens upwards, the anchor is the bottom row. With 4 rows shown, pointing at
    // the top row (r = 0) selects 4 rows.
    m_rows = m_upwards ? m_shownRows - r : r + 1;
    update();
}

void TTablePicker::grow(const QPoint &at)
{
    const int pitchX = m_kind.cellWidth + Line, pitchY = m_kind.cellHeight + Line;
    QRect g = geometry();
    bool changed = false;
    // Each move event past the right edge adds exactly one column until maxColumns is reached; a
    // maxColumns of 0 sets no limit.
    if (at.x() >= width() && (m_kind.maxColumns == 0 || m_shownColumns < m_kind.maxColumns)) {
        ++m_shownColumns;
        g.setWidth(g.width() + pitchX);
        changed = true;
    }
    // Opening upwards, the grid grows past its top edge. Its top moves up by a pitch so that the
    // bottom stays against the button.
    const bool pastRowEdge = m_upwards ? at.y() < 0 : at.y() >= height();
    if (pastRowEdge && (m_kind.maxRows == 0 || m_shownRows < m_kind.maxRows)) {
        ++m_shownRows;
        if (m_upwards)
            g.setTop(g.top() - pitchY);
        else
            g.setHeight(g.height() + pitchY);
        changed = true;
    }
    if (changed)
        setGeometry(g);
}

void TTablePicker::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        // Held down, the pointer past an edge keeps sweeping the edge's cells.
        grow(at);
        // Uses the global position mapped again, because grow() may just have moved the widget's
        // top. The event's local position would then be out of date.
        const QPoint local = mapFromGlobal(event->globalPosition().toPoint());
        const int pitchX = m_kind.cellWidth + Line, pitchY = m_kind.cellHeight + Line;
        // Clamping into the grid lets a pointer outside it still select the edge cell, so dragging
        // past an edge sweeps the whole row or column.
        selectAt({qBound(Margin, local.x(), Margin + m_shownColumns * pitchX - 1),
                  qBound(Margin, local.y(), Margin + m_shownRows * pitchY - 1)});
        return;
    }
    selectAt(at);
}

void TTablePicker::mousePressEvent(QMouseEvent *event)
{
    // A Qt::Popup closes when the base class gets a press outside it.
    if (!rect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event); // a press elsewhere closes the popup
        return;
    }
    // Only a left press that lands on the popup counts for the release.
    m_held = event->button() == Qt::LeftButton;
}

void TTablePicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // An inside release selects again where it lands; an outside release keeps what the drag
    // swept.
    const bool inside = rect().contains(event->position().toPoint());
    // A drag past the edge ends outside: what it swept is the choice.
    if (inside)
        selectAt(event->position().toPoint());
    const bool held = m_held;
    m_held = false;
    // A release outside that did not start with a press on the grid picks nothing, and so does an
    // empty selection. In both cases the popup stays open.
    if ((!inside && !held) || m_rows == 0 || m_columns == 0)
        return;
    // The counts are copied before close(), which with WA_DeleteOnClose schedules the widget's
    // deletion. Receivers of picked find the popup already hidden.
    const int rows = m_rows, columns = m_columns;
    close();
    emit picked(rows, columns);
}

void TTablePicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(palette().shadow().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int r = 0; r < m_shownRows; ++r) {
        // Rows are counted exactly as selectAt counts them, so the highlight matches the
        // selection. Opening upwards, the top row r = 0 is row m_shownRows.
        const int row = m_upwards ? m_shownRows - r : r + 1; // counted from the anchor
        for (int c = 0; c < m_shownColumns; ++c) {
            const QRect cell = cellRect(r, c);
            const bool selected = row <= m_rows && c < m_columns;
            p.fillRect(cell, selected ? palette().highlight() : palette().base());
            if (!m_kind.picture.isNull())
                p.drawPixmap(cell.center() - QPoint(m_kind.picture.width() / 2, m_kind.picture.height() / 2) +
                                 QPoint(1, 1),
                             m_kind.picture);
        }
    }
    // The status strip spans the bottom inside the margins, below the last row of cells.
    const QRect status(Margin, height() - Margin - StatusHeight, width() - 2 * Margin, StatusHeight);
    p.setPen(palette().buttonText().color());
    p.drawText(status, Qt::AlignCenter, statusText());
}
