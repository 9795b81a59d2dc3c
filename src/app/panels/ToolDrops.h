#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QDropEvent;
class QMimeData;
class TDocumentSet;
class TDockableForm;

// Items of the tool windows dropped onto a document's editor (a snippet,
// later a catalog entry or a contact): the document becomes the active one,
// the caret goes where the item was let go, and the tool does with the item
// what a double click on it does. Text and files keep going to the editor
// and the main window as before.
class TToolDrops : public QObject
{
    Q_OBJECT
public:
    // The one watcher of the documents of `documents`, made on first use.
    static TToolDrops *of(TDocumentSet *documents);

    struct Source
    {
        // True when the dragged data is an item this tool would insert.
        std::function<bool(const QMimeData *)> accepts;
        // Inserts it into the active document.
        std::function<void(const QMimeData *)> drop;
    };
    void addSource(Source source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TToolDrops(TDocumentSet *documents);
    void watch(TDockableForm *document);
    const Source *sourceFor(const QMimeData *data) const;
    void dropInto(TDockableForm *document, QDropEvent *event, const Source &source);

    TDocumentSet *m_documents;
    QList<Source> m_sources;
};
