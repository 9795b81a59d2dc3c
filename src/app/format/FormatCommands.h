#pragma once

#include <QObject>

class QWidget;
class TActionList;
class TDocumentSet;
class TDockableForm;
struct TPrintSettings;

// The Format menu's dialogs on the active document: Paragraph (also from the
// line-spacing drop-down's "More..." and the ruler's indent handles), Tabs
// (also from the ruler's tab markers) and Numbering Style.
class TFormatCommands : public QObject
{
    Q_OBJECT
public:
    TFormatCommands(QWidget *window, TActionList *actions, TDocumentSet *documents, const TPrintSettings &print);

    void paragraph();
    void tabs();
    // The Numbering Style dialog ("More Styles..." of the numbering menus).
    void numberingStyles();

signals:
    void formattingChanged();

private:
    TDockableForm *active() const;
    void changed(TDockableForm *doc);

    QWidget *m_window;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    const TPrintSettings &m_print;
};
