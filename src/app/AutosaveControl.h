#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class TAutosaveFolder;
class TDocumentSet;

// The autosave timer, the offer to restore the copies a crash left behind,
// and their removal at a normal exit.
class TAutosaveControl : public QObject
{
    Q_OBJECT
public:
    // `root` holds one folder per running copy (see TAutosaveFolder).
    TAutosaveControl(TDocumentSet *documents, const QString &root, QObject *parent = nullptr);
    ~TAutosaveControl() override;

    // Every `minutes` minutes; 0 stops it.
    void setInterval(int minutes);
    bool isRunning() const;

    // One tick: a copy of every modified document.
    bool saveCopies();
    // At the first show: the question, then the documents back as they were.
    // Only copies of programs no longer running are offered.
    void OfferRecovery();
    // This copy's files and those of the crashed copies it took over.
    void RemoveAutosaveFiles();

    // This copy's own folder (made on first use).
    QString folder();

    // Questions and messages, replaceable for tests.
    std::function<bool(const QString &question)> confirm;
    std::function<QByteArray()> passphrase;
    std::function<void(const QString &message)> report;

private:
    // Copy `number` of `folder` back into a document window.
    void restore(const QString &folder, int number);

    TDocumentSet *m_documents;
    std::unique_ptr<TAutosaveFolder> m_folders;
    QTimer *m_timer;
};
