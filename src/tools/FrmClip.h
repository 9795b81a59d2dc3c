#pragma once

#include <QWidget>

#include <functional>

class QToolButton;
class TToolDockButtons;
class TClipboardViewerEx;
class TRichEditPro;

// The Clipboard Manager tool: what is on the system clipboard now, and the
// side bar that loads a file onto it, saves it, empties it, pastes it into
// the active document, and pastes every new content by itself (Auto Paste).
class TfrmClip : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmClip(QWidget *parent = nullptr);

    // The editor of the active document, where Paste and Auto Paste go.
    std::function<TRichEditPro *()> activeEditor;
    // Messages to the user.
    std::function<void(const QString &)> report;
    // The Dock button (disabled when the tool may not dock); `docked` says
    // whether it now sits in a panel or host.
    void setDockHandler(std::function<void()> dock, bool enabled);
    void setDocked(bool docked);

    TClipboardViewerEx *viewer() const { return m_viewer; }

    void openFile(const QString &path, int filter);
    void saveFile(const QString &path, int filter);

signals:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paste();
    void openClicked();
    void saveClicked();

    TClipboardViewerEx *m_viewer;
    QToolButton *m_btnOpen, *m_btnSave, *m_btnClear, *m_btnPaste, *m_btnAutoPaste;
    TToolDockButtons *m_dockButtons;
};
