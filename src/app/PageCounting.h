#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class TDocumentSet;
class TDockableForm;
class TPageCountThread;
class TPrintCommands;
class TStatusPanel;

// Keeps "Page %d of %d" in the status bar: the active document's pages are
// counted on a worker thread whenever the program is idle after its text
// changed, and the caret's page is looked up in the last count.
class TPageCounting : public QObject
{
    Q_OBJECT
public:
    TPageCounting(TDocumentSet *documents, TPrintCommands *printing, TStatusPanel *panel, QObject *parent = nullptr);
    ~TPageCounting() override;

    // On while a printer exists and "ShowPageCount" is set; off empties the
    // panel (the status bar sizes it).
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // Called at idle moments: starts a count, or stops one the text has
    // outrun.
    void IdleCheck();
    // Margins, paper, orientation, header or footer changed: the pages fall
    // elsewhere, so the count starts again.
    void pageSettingsChanged();
    // The page count printing would find now. A stale or unfinished count is
    // replaced by one made at once, so the print dialog offers every page.
    int freshPageCount();

    bool RecountPending = false;
    bool CaretPagePending = false;
    TPageCountThread *CountThread() const { return m_thread; }
    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }

    // A count starts only once the text has been left alone this long: its
    // copy is made on the user-interface thread (a third of a second for a
    // thousand pages), which must not come between keystrokes.
    static constexpr int QuietMilliseconds = 400;

signals:
    // Another idle moment is wanted (the main window's command update).
    void idleWanted();
    // A count or a caret lookup has been shown.
    void reported(int currentPage, int pageCount);

private:
    void watch(TDockableForm *document);
    void finished(TPageCountThread *thread);
    void show(TDockableForm *document);

    TDocumentSet *m_documents;
    TPrintCommands *m_printing;
    TStatusPanel *m_panel;
    TPageCountThread *m_thread = nullptr;
    bool m_active = false;
    QElapsedTimer m_lastChange;
    bool m_quietCheckQueued = false;
    int m_pageCount = 0, m_currentPage = 0;
};
