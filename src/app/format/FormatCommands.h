#pragma once

#include <QObject>

class QWidget;
class TActionList;
class TDocumentSet;
class TDockableForm;
struct TPrintSettings;

// The Format menu's dialogs on the active document: Paragraph (also from the
// line-spacing drop-down's "More..." and the ruler's indent handles).
class TFormatCommands : public QObject
{
    Q_OBJECT
public:
    TFormatCommands(QWidget *window, TActionList *actions, TDocumentSet *documents, const TPrintSettings &print);

    void paragraph();

signals:
    void formattingChanged();

private:
    TDockableForm *active() const;

    QWidget *m_window;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    const TPrintSettings &m_print;
};
