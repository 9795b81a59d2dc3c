#pragma once

#include <QObject>

class QWidget;
class TActionList;
class TDocumentSet;
class TFormatBar;
struct TSettings;

// Format › Font...: the font dialog on the selection, or on the word the
// caret stands inside, applied as one undo step.
class TFontCommand : public QObject
{
    Q_OBJECT
public:
    TFontCommand(QWidget *window, TActionList *actions, TDocumentSet *documents, TFormatBar *formatBar,
                 TSettings &settings);

    void EditFontCmdExecute();

private:
    QWidget *m_window;
    TDocumentSet *m_documents;
    TFormatBar *m_formatBar;
    TSettings &m_settings;
};
