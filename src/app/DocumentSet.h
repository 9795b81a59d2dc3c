#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QMenu;
class TDockManager;
class TDockableForm;
class TPageControl;

// The open documents in creation order, the one that is active, and the
// commands that work on the set: New, Close, Close All, Next, Previous and the
// Window menu's document entries. There is always at least one document.
class TDocumentSet : public QObject
{
    Q_OBJECT
public:
    enum class Answer { Yes, No, Cancel };

    explicit TDocumentSet(TPageControl *pages, QObject *parent = nullptr);

    TDockManager *docking() const { return m_dock; }

    const QList<TDockableForm *> &DocumentList() const { return m_documents; }
    TDockableForm *ActiveDocument() const { return m_active; }

    TDockableForm *NewTab(const QString &name);
    void ActivateDocument(int index);
    void Next();
    void Previous();

    // False when the user cancelled (or the save failed): nothing more closes.
    bool Close(TDockableForm *document);
    bool CloseAll();

    // Takes the document out of the tab strip into a floating window.
    void Float(TDockableForm *document, const QRect &geometry);
    bool isFloating(TDockableForm *document) const;
    // Every document back into the tab strip; the last one's page shown.
    void Tabbed();
    // One page of the tab strip holding every document, stacked from top to
    // bottom (Horizontal) or side by side (Vertical).
    void TileHorizontal();
    void TileVertical();
    // The first document in the strip, the others floating, each moved right
    // and down by a caption's height.
    void Cascade();

    // Rebuilds the document entries after the menu's first eight.
    void fillWindowMenu(QMenu *menu);

    // "Save changes to %s?" and the save itself belong to the window and the
    // file layer; the set only asks through these.
    std::function<Answer(TDockableForm *)> askSave;
    std::function<bool(TDockableForm *)> save;

signals:
    void activeDocumentChanged(TDockableForm *document);
    void documentCreated(TDockableForm *document);
    // A window now holds a new empty document, made or reset: whoever knows
    // the settings and the templates prepares it, before it is shown.
    void emptied(TDockableForm *document);
    // A document is about to close, after its save question.
    void aboutToClose(TDockableForm *document);

private:
    // At the next idle moment: a tab strip left empty gets a new untitled
    // document, and the document that was active stays active.
    void scheduleIdle();
    void idleUpdate();
    void setActive(TDockableForm *document);
    void resetToUntitled(TDockableForm *document);

    // Selecting a page of the strip (or a host's strip) activates what it shows.
    void pageSelected(QWidget *page);

    TPageControl *m_pages;
    TDockManager *m_dock;
    QList<TDockableForm *> m_documents;
    TDockableForm *m_active = nullptr;
    bool m_idlePending = false;
};
