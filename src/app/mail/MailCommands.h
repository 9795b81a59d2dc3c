#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QMainWindow;
class TActionList;
class TDocumentSet;
class TDockableForm;
class TfrmBook;
class TfrmMail;
struct TSettings;

// The mail commands of the main window: the address book, kept at most once
// and non-modal, whose Insert types the addresses into the active document
// (also when contacts are dropped onto a document); and sending the active
// document as an attachment or as plain text, through the mail dialog and
// SMTP or through the desktop's mail program.
class TMailCommands : public QObject
{
    Q_OBJECT
public:
    TMailCommands(QMainWindow *window, TActionList *actions, TDocumentSet *documents, TSettings &settings);

    void AddressBook();
    TfrmBook *book() const;
    void SendAsAttachment();
    void SendAsPlainText();

    // The program's error report; replaceable for tests.
    std::function<void(const QString &message)> report;

private:
    QString contactsFile() const;
    QString signature() const;
    // The file that goes with the message: the document's own when it has
    // one and is unchanged, else the temporary one the document is written to.
    QString attachmentFor(TDockableForm *doc) const;
    bool needsWriting(TDockableForm *doc) const;
    bool writeTemporary(TDockableForm *doc, const QString &path);
    void openDialog(bool attachment);
    void external(bool attachment);
    void send(TfrmMail *dialog, TDockableForm *doc, const QString &attachment);

    QMainWindow *m_window;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    TSettings &m_settings;
    QPointer<TfrmBook> m_book;
};
