#pragma once

#include "search/SearchThread.h"

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QElapsedTimer;
class QPushButton;
class QTreeView;
class TSearchResults;

// Find in Files: a text looked for in every open document on a worker
// (TSearchThread), each occurrence listed with the document's name and its
// position; a double click opens the occurrence. A small window of its own
// that stays above the main window and is destroyed when it closes.
class TfrmSearchFiles : public QDialog
{
    Q_OBJECT
public:
    // `options` is the search options byte, kept by the program for its whole
    // run: the window shows and changes it but does not own it.
    explicit TfrmSearchFiles(quint8 &options, QWidget *parent = nullptr);
    ~TfrmSearchFiles() override;

    // The documents to search in list order with their names, taken on this
    // thread when a search starts.
    std::function<QList<TSearchDocument>(QStringList &names)> takeDocuments;
    // A row opened: the document's index in the list its search took, and
    // the occurrence as a selection.
    std::function<void(int document, int start, int length)> openResult;

    void setSearchText(const QString &text);
    bool isSearching() const { return m_thread != nullptr; }
    // The document with this index in the running search's list is closing.
    void skipDocument(int index);

    void FindNow();
    void Stop();
    void NewSearch();

    QComboBox *searchBox() const { return m_cmbFind; }
    QPushButton *findNowButton() const { return m_btnFindNow; }
    QPushButton *stopButton() const { return m_btnStop; }
    QPushButton *newSearchButton() const { return m_btnNewSearch; }
    QPushButton *settingsButton() const { return m_btnSettings; }
    QPushButton *closeButton() const { return m_btnClose; }
    QAction *caseSensitiveItem() const { return m_caseSensitive; }
    QAction *wholeWordsItem() const { return m_wholeWords; }
    QTreeView *results() const { return m_list; }

signals:
    // The controls are back as they are between searches.
    void searchEnded();

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateFindNow();
    void endSearch();
    // Stops a running search and waits for its worker, delivering nothing more.
    void abandonSearch();
    void openRow(const QModelIndex &index);

    quint8 &m_options;
    QComboBox *m_cmbFind;
    QPushButton *m_btnFindNow, *m_btnStop, *m_btnNewSearch, *m_btnSettings, *m_btnClose;
    QAction *m_caseSensitive, *m_wholeWords;
    QTreeView *m_list;
    TSearchResults *m_rows;
    TSearchThread *m_thread = nullptr;
    // Receives the running search's rows; deleting it releases a worker that
    // waits on a hand-over.
    QObject *m_handover = nullptr;
    bool m_stopped = false;
    bool m_delivering = false;
    std::unique_ptr<QElapsedTimer> m_timing;
};
