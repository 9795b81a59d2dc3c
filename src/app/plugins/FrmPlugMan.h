#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TPluginCommands;

// "Plug-in Manager": the loaded plug-ins, one line each ("Tools (Plug-in)"),
// with Remove, Configure and About Plug-in. A removal ends with the dialog
// closed and removedOne() true; the owner then closes the main window.
class TfrmPlugMan : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPlugMan(TPluginCommands *commands, QWidget *parent = nullptr);

    QListWidget *lstPlugins() const { return m_list; }
    QPushButton *button(const QString &objectName) const;
    bool removedOne() const { return m_removed; }

    void btnRemoveClick();
    void btnConfigureClick();
    void btnAboutClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The plug-in of the selected line, or -1.
    int selectedPlugin() const;

    TPluginCommands *m_commands;
    QListWidget *m_list;
    bool m_removed = false;
};
