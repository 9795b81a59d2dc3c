#pragma once

#include "search/SearchText.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class TActionList;
class TDocumentSet;
class TDockableForm;
class QTextDocument;
class TfrmSearchFiles;

// Find in Files over the open documents: the window, the documents a search
// takes and the opening of its rows. The search options byte lives here, as
// long as the program runs, and is never saved.
class TSearchCommands : public QObject
{
    Q_OBJECT
public:
    TSearchCommands(QWidget *window, TActionList *actions, TDocumentSet *documents);

    void FindInFiles();

private:
    void open(int document, int start, int length);
    // A document's text as a search takes it, kept while the window is open
    // and until the text changes, so that searching again costs no copy.
    TSearchText textOf(QTextDocument *document);
    void prepareTexts();

    QWidget *m_window;
    TDocumentSet *m_documents;
    quint8 m_options = 0;
    QPointer<TfrmSearchFiles> m_form;
    // The documents of the last search, by its rows' indices; a closed one is null.
    QList<QPointer<TDockableForm>> m_searched;
    QHash<QTextDocument *, TSearchText> m_texts;
};
