#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class TActionList;
class TDocumentSet;
class TDockableForm;
class TfrmCrypt;

// Encrypt and Decrypt of the selection (Base64 text cipher) and the file
// encryption tool.
class TCryptCommands : public QObject
{
    Q_OBJECT
public:
    TCryptCommands(QWidget *window, TActionList *actions, TDocumentSet *documents);

    void encryptSelection(TDockableForm *document);
    void decryptSelection(TDockableForm *document);
    // The one file tool, made or brought to the front.
    TfrmCrypt *showFileTool();

    // The selection as bytes: the ANSI code page when it holds every
    // character, else UTF-8; and back.
    static QByteArray selectionBytes(const QString &text);
    static QString textFromBytes(const QByteArray &bytes);

    // The two passphrase questions, replaceable for tests.
    std::function<QByteArray()> askNewPassphrase;
    std::function<QByteArray()> askPassphrase;

private:
    QWidget *m_window;
    TDocumentSet *m_documents;
    QPointer<TfrmCrypt> m_tool;
};
