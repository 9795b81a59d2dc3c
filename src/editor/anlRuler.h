#pragma once

#include "RulerState.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

class TRulerGuide;

// The ruler above each editor: scale, margins, indent handles and tab
// markers, painted from its TRulerState, which also takes the mouse. While
// something is dragged, a dashed guide line runs down the attached editor.
class TanlRuler : public QWidget
{
    Q_OBJECT
public:
    explicit TanlRuler(QWidget *parent = nullptr);
    ~TanlRuler() override;

    TRulerState &state() { return m_state; }
    const TRulerState &state() const { return m_state; }

    // The editor the guide line is drawn over (Richedit).
    void setRichedit(QWidget *editor);
    QWidget *richedit() const { return m_editor; }

    QColor Color;
    QString LeftIndentHint, RightIndentHint, FirstIndentHint, BothIndentHint, TabHint;

    QSize sizeHint() const override { return QSize(300, 25); }

signals:
    // The state's gestures, each with its handle (TRulerState::Handle), tab
    // index or margin (TRulerState::Margin): a drag ended, a step of a drag,
    // a press, a double click.
    void indentChanged(int handle);
    void indentDragged(int handle);
    void indentClicked(int handle);
    void indentDoubleClicked(int handle);
    void tabChanged(int index);
    void tabAdded(int index);
    void tabDoubleClicked(int index);
    void marginChanged(int margin);
    void marginDragged(int margin);
    void marginClicked(int margin);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void showGuide(double rulerX);
    void paintTabShape(QPainter &p, const QRect &box, TTabAlignment kind) const;

    TRulerState m_state;
    QPointer<QWidget> m_editor;
    TRulerGuide *m_guide = nullptr;
};
