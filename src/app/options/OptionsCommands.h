#pragma once

#include <QObject>

class TMainForm;

// Edit › Options…: the options dialog on the main window's settings, then
// the settings applied everywhere when it closes with OK; the toolbars'
// Customize…; Help › About….
class TOptionsCommands : public QObject
{
    Q_OBJECT
public:
    explicit TOptionsCommands(TMainForm *window);

    void Options1Click();

private:
    TMainForm *m_window;
};
