#pragma once

#include <QImage>
#include <QWidget>

// The frameless splash shown while the main window is being built; it takes
// the shape of its picture.
class TfrmLogo : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmLogo(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};
