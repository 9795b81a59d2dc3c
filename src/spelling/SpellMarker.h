#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class QTextDocument;
class TSpellChecker;

// Finds the misspelt words of one document for the view's wavy underline.
// The words are looked up on a worker thread, a batch of paragraphs at a
// time, the part in view first; the paragraphs keep what was found as
// view-only marks (TBlockMarks). The window's thread only copies the
// paragraphs' text out and the results in, and only after a pause in
// typing, so typing never waits for it.
class TSpellMarker : public QObject
{
    Q_OBJECT
public:
    explicit TSpellMarker(QTextDocument *document, QObject *parent = nullptr);
    ~TSpellMarker() override;

    // The checker to mark with; null removes every mark and stops.
    void setChecker(std::shared_ptr<const TSpellChecker> checker, bool ignoreMarkup);
    // Every paragraph looked at again (the options or the user's words
    // changed); the marks stay shown until then.
    void recheckAll();
    // The positions in view, checked before the rest.
    std::function<QPair<int, int>()> visibleRange;

    // Nothing is waiting to be checked and no batch is out.
    bool isIdle() const;
    // How long after an edit the checking starts again.
    static constexpr int kPauseMs = 250;

Q_SIGNALS:
    // Marks changed in [from, to): the view repaints what it shows of it.
    void marksChanged(int from, int to);

private:
    struct Item
    {
        int position;
        QString text;
    };
    struct Result
    {
        int position;
        QString text;
        QList<QPair<int, int>> ranges;
    };
    void contentsChange(int position, int removed, int added);
    void startBatch();
    void apply(quint64 generation, const QList<Result> &results);
    void clearAll();

    QTextDocument *m_document;
    std::shared_ptr<const TSpellChecker> m_checker;
    bool m_ignoreMarkup = false;
    quint64 m_generation = 0;
    bool m_busy = false;
    bool m_allChecked = false;
    int m_scan = 0;     // where the walk over the paragraphs out of view goes on
    int m_cleanRun = 0; // paragraphs walked over in a row that needed nothing
    QTimer m_timer;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QThreadPool m_pool;
};
