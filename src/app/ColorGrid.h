#pragma once

#include <QWidget>

// The sixteen colours in two rows of eight: the left button picks the text
// colour ("FG" on its cell), the right button the background ("BG").
class TColorGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TColorGrid(QWidget *parent = nullptr);

    int foregroundIndex() const { return m_foreground; }
    int backgroundIndex() const { return m_background; }
    void setForegroundIndex(int index);
    void setBackgroundIndex(int index);
    // The cell of a palette index, in the grid's coordinates.
    QRect cellRect(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int indexAt(const QPoint &point) const;

    int m_foreground = 0;
    int m_background = 15;
};
