#pragma once

#include <QLabel>

// One panel of the status bar: a text cut with an ellipsis when it does not
// fit, and a double click for the panel's command.
class TStatusPanel : public QLabel
{
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget *parent = nullptr);

    void setPanelText(const QString &text);
    QString panelText() const { return m_text; }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();
    QString m_text;
};
