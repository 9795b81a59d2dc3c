#pragma once

#include "clipboard/ClipboardView.h"

#include <QPoint>
#include <QWidget>

class QScrollArea;
class QTextEdit;

// The clipboard manager's display: it follows every change of the system
// clipboard and shows the content in the view its formats call for, text
// and rich text in a read-only editor, pictures at their own size (dragged
// with the open hand to scroll).
class TClipboardViewerEx : public QWidget
{
    Q_OBJECT
public:
    explicit TClipboardViewerEx(QWidget *parent = nullptr);

    TClipboardViewFormat viewFormat() const { return m_format; }
    // The child that shows the content now: a QTextEdit for the text views,
    // a QScrollArea holding the picture for the picture views.
    QWidget *view() const { return m_view; }
    QString shownText() const;

signals:
    // Once for every change of the clipboard (Auto Paste follows it).
    void clipboardChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void rebuild();
    void showText();
    void showPicture();

    TClipboardViewFormat m_format = TClipboardViewFormat::cvDefault;
    QWidget *m_view = nullptr;
    QPoint m_lastDrag;
    bool m_dragging = false;
};
