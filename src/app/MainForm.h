#pragma once

#include <QMainWindow>

// The program's main window.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);

    // "%s - %s": the active document's short name and the program name.
    void updateCaption(const QString &documentName);
};
