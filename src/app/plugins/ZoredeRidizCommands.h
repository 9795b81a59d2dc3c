#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;
struct TSettings;

// The ZoredeRidiz submenu and what the settings ask of the link: attach
// when it is enabled, detach when not and when the program ends. A missing
// server only ever leads to the download question.
class TZoredeRidizCommands : public QObject
{
    Q_OBJECT
public:
    explicit TZoredeRidizCommands(QWidget *window);

    // The submenu's items, inserted before `before` in `menu`.
    void fillMenu(QMenu *menu, QAction *before);

    void applySettings(const TSettings &settings);
    void StopLink();
    void SendCommand(int number);
    void OfferDownload();

    static QString downloadPage();

private:
    QWidget *m_window;
};
