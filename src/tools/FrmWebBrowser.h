#pragma once

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class TPreviewView;

// The browser preview: a document's text shown as a web page. Its preview
// file ("iepreview~.htm") is named when the window opens, rewritten whole on
// every update and deleted when the window goes; a document with a
// passphrase is shown from memory instead, so its text never reaches the disk.
class TfrmWebBrowser : public QWidget
{
    Q_OBJECT
public:
    // `autoUpdate` is the program's Auto Update flag, kept for its whole run.
    TfrmWebBrowser(const QString &previewFile, bool &autoUpdate, QWidget *parent = nullptr);
    ~TfrmWebBrowser() override;

    QString previewFile() const { return m_file; }

    // Shows a document's text: written to the preview file and loaded (or
    // reloaded), or for a sealed document set from memory with the
    // document's folder as the base address. Returns false when the file
    // could not be written (after `report`).
    bool UpdatePreview(const QString &plainText, bool sealed, const QString &documentFolder);

    // The active editor's change notification, as a change in it runs it.
    std::function<void()> documentChanged;
    std::function<void(const QString &message)> report;

    void setDockHandler(std::function<void()> dock, bool enabled);
    void setDocked(bool docked);

    TPreviewView *view() const { return m_view; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *action(const QString &objectName) const;
    QComboBox *addressBox() const { return m_address; }
    QLabel *statusLabel() const { return m_status; }
    // Whether the view shows the preview now (not a page a link led to).
    bool showingPreview() const;

signals:
    void closeRequested();

private:
    void refresh();
    void showDocument();
    void navigated(const QString &address);

    QString m_file;
    bool &m_autoUpdate;
    TPreviewView *m_view;
    QToolBar *m_toolBar;
    QComboBox *m_address;
    QLabel *m_status;
    QAction *m_dock = nullptr;
    std::function<void()> m_dockHandler;
};
