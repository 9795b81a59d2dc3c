#pragma once

#include <QWidget>

class QToolButton;

// The handle of a dockable window that floats or shares a conjoined host: its
// name, and a close button. Dragging it carries the window to another place;
// the dock manager listens to the gesture.
class TDockGrabber : public QWidget
{
    Q_OBJECT
public:
    explicit TDockGrabber(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    QSize sizeHint() const override;

signals:
    void dragMoved(const QPoint &globalPos);
    void dropped(const QPoint &globalPos);
    void dragCancelled();
    void closeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_caption;
    QToolButton *m_close;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
};
