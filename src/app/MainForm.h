#pragma once

#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "PageControl.h"

#include <QList>
#include <QMainWindow>

class QLabel;
class QMenu;
class QTabWidget;
class TPageControl;
class TDocumentSet;
class TDockableForm;

// The program's main window. It owns the settings store for the run: the
// settings are read once while it is created and written once when it closes.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);

    // "%s - %s": the active document's short name and the program name.
    void updateCaption(const QString &documentName);

    TSettingsStore &store() { return m_store; }
    TSettings &settings() { return m_settings; }
    TPrintSettings &printSettings() { return m_print; }

    TDocumentSet *documents() const { return m_documents; }
    // Pushes the settings into every document and the main window.
    void ApplySettings();
    QTabWidget *MainPageControl() const { return m_pages; }
    QMenu *windowMenu() const { return m_windowMenu; }
    // Status bar panels 0 (hints) to 7 (NUM).
    QLabel *panel(int index) const { return m_panels.value(index); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void applyPlacement();
    void buildMenus();
    void buildStatusBar();
    void watchDocument(TDockableForm *doc);
    void showDocumentState(TDockableForm *doc);
    void saveSettings();

    TSettingsStore m_store;
    TSettings m_settings;
    TPrintSettings m_print;
    TPageControl *m_pages = nullptr;
    TDocumentSet *m_documents = nullptr;
    QMenu *m_windowMenu = nullptr;
    QList<QLabel *> m_panels;
};
