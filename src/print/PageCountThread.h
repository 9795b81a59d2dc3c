#pragma once

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QThread>

#include <atomic>
#include <memory>

class QTextDocument;

// The page (from 1) that holds a character position, given the page ends of
// a count: the first page whose end lies beyond the position, else the last;
// 0 when nothing has been counted.
int PageOfPosition(int position, const QList<int> &pageStarts);

// Lays out a copy of a document with the print geometry and returns its
// page ends (entry i is where page i + 1 ends; the last is the end of the
// text). Stops early, with an empty list, when stop becomes true.
QList<int> CountPages(std::unique_ptr<QTextDocument> copy, QSizeF textRectTwips, int dpi,
                      const std::atomic_bool *stop);

// Counts the pages of one document below normal priority. The copy is made
// by the caller on the document's thread; the thread only lays it out, so
// the user can go on typing. A stop request abandons the count: Report turns
// false and nothing is delivered.
class TPageCountThread : public QThread
{
    Q_OBJECT
public:
    TPageCountThread(QObject *document, std::unique_ptr<QTextDocument> copy, QSizeF textRectTwips, int dpi,
                     bool recount, bool updateCurrent, QObject *parent = nullptr);
    ~TPageCountThread() override;

    QPointer<QObject> Document;
    const bool Recount;
    bool UpdateCurrent;
    bool Report = true;
    int PageCount = 0;
    int CurrentPage = 0;
    QList<int> PageStarts; // the new page ends when Recount and not stopped

    void requestStop() { m_stop.store(true); }
    bool stopRequested() const { return m_stop.load(); }

protected:
    void run() override;

private:
    std::unique_ptr<QTextDocument> m_copy;
    QSizeF m_textRect;
    int m_dpi;
    std::atomic_bool m_stop{false};
};
