#pragma once

#include <QObject>

#include <functional>

class QWidget;
class TActionList;
class TDocumentSet;
class TDockableForm;
struct TSettings;

// Document Properties, Go to Line, Go to Page and Date and Time on the
// active document.
class TDocumentInfoCommands : public QObject
{
    Q_OBJECT
public:
    TDocumentInfoCommands(QWidget *window, TActionList *actions, TDocumentSet *documents, TSettings &settings);

    // The desktop's properties window of a file (Document Properties' More...).
    std::function<void(const QString &path)> showFileProperties;

private:
    TDockableForm *active() const;

    QWidget *m_window;
    TDocumentSet *m_documents;
    TSettings &m_settings;
};
