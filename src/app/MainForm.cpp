#include "MainForm.h"

#include "common/Version.h"
#include "settings/DataFolders.h"

#include <QCloseEvent>

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    LoadOptions(m_store, m_settings, datafolders::applicationDataHome());
    LoadPrintSettings(m_store, m_print);
    applyPlacement();
    updateCaption(QStringLiteral("Untitled"));
}

void TMainForm::applyPlacement()
{
    const TMainWindowPlacement p = mainWindowPlacement(m_settings);
    resize(p.restored.size());
    if (p.keepPosition)
        move(p.restored.topLeft());
    if (p.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (m_settings.StayOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void TMainForm::updateCaption(const QString &documentName)
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(documentName, QStringLiteral(QUILLORA_NAME)));
}

void TMainForm::saveSettings()
{
    m_settings.WindowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    const QRect normal = normalGeometry();
    if (m_settings.WindowState == 0 && normal.isValid()) {
        m_settings.Left = normal.left();
        m_settings.Top = normal.top();
        m_settings.Width = normal.width();
        m_settings.Height = normal.height();
    }
    SaveWindowsSection(m_store, m_settings);
    SaveOptions(m_store, m_settings);
    SavePrintSettings(m_store, m_print);
    m_store.sync();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    saveSettings();
    event->accept();
}
