/*
 * Counts the print pages of a document copy on a worker thread. The constructor takes the copy and
 * moves it to the thread, run lays it out through CountPages and publishes PageStarts and
 * PageCount, and the destructor stops and joins the thread.
 */
#include "PageCountThread.h"

#include "editor/PageLayout.h"

#include <QTextDocument>

#include <algorithm>

int PageOfPosition(int position, const QList<int> &pageStarts)
{
    // E.g. with ends {100, 250}, position 50 is on page 1, 100 on page 2 and 300 on page 2.
    if (pageStarts.isEmpty())
        return 0;
    for (qsizetype i = 0; i < pageStarts.size(); ++i)
        if (position < pageStarts.at(i))
            return int(i + 1);
    return int(pageStarts.size());
}

QList<int> CountPages(std::unique_ptr<QTextDocument> copy, QSizeF textRectTwips, int dpi,
                      const std::atomic_bool *stop)
{
    const TPageLayout layout(std::move(copy), textRectTwips, dpi, stop);
    if (layout.stopped())
        return {};
    return layout.pageEnds();
}

TPageCountThread::TPageCountThread(QObject *document, std::unique_ptr<QTextDocument> copy, QSizeF textRectTwips,
                                   int dpi, bool recount, bool updateCurrent, QObject *parent)
    : QThread(parent)
    , Document(document)
    , Recount(recount)
    , UpdateCurrent(updateCurrent)
    , m_copy(std::move(copy))
    , m_textRect(textRectTwips)
    , m_dpi(dpi)
{
    // The copy is laid out, and its layout's timers run, on this thread.
    if (m_copy)
        m_copy->moveToThread(this);
}

TPageCountThread::~TPageCountThread()
{
    // The stop flag is set first so a running layout can give up early; wait then returns only
    // once run has finished with the members.
    requestStop();
    wait();
}

void TPageCountThread::run()
{
    if (Recount && m_copy) {
        PageStarts = CountPages(std::move(m_copy), m_textRect, m_dpi, &m_stop);
        PageCount = int(PageStarts.size());
        // A fresh count always marks the current page for updating.
        UpdateCurrent = true;
    }
    // The copy is released here, on the thread it was moved to, even when no count ran.
    m_copy.reset();
    if (stopRequested())
        Report = false;
}
