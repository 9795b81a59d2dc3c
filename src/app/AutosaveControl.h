#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class TDocumentSet;

// The autosave timer, the offer to restore the copies a crash left behind,
// and their removal at a normal exit.
class TAutosave : public QObject
{
    Q_OBJECT
public:
    TAutosave(TDocumentSet *documents, const QString &folder, QObject *parent = nullptr);

    // Every `minutes` minutes; 0 stops it.
    void setInterval(int minutes);
    bool isRunning() const;

    // One tick: a copy of every modified document.
    bool saveCopies();
    // At the first show: the question, then the documents back as they were.
    void OfferRecovery();
    void RemoveAutosaveFiles();

    QString folder() const { return m_folder; }

    // Questions and messages, replaceable for tests.
    std::function<bool(const QString &question)> confirm;
    std::function<QByteArray()> passphrase;
    std::function<void(const QString &message)> report;

private:
    TDocumentSet *m_documents;
    QString m_folder;
    QTimer *m_timer;
};
