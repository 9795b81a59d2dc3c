#pragma once

#include <QObject>
#include <QPointer>

class QMainWindow;
class TActionList;
class TDocumentSet;
class TDockableForm;
class TfrmBook;
struct TSettings;

// The mail commands of the main window: the address book, kept at most once
// and non-modal, whose Insert types the addresses into the active document
// (also when contacts are dropped onto a document).
class TMailCommands : public QObject
{
    Q_OBJECT
public:
    TMailCommands(QMainWindow *window, TActionList *actions, TDocumentSet *documents, TSettings &settings);

    void AddressBook();
    TfrmBook *book() const;

private:
    QString contactsFile() const;

    QMainWindow *m_window;
    TDocumentSet *m_documents;
    TSettings &m_settings;
    QPointer<TfrmBook> m_book;
};
