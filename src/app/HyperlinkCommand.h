#pragma once

#include <QObject>

class QWidget;
class TActionList;
class TDocumentFiles;
class TDocumentSet;

// Insert Hyperlink: the link dialog, then a link field at the active
// editor's selection, or the location typed in when it is its own text.
class THyperlinkCommand : public QObject
{
    Q_OBJECT
public:
    THyperlinkCommand(QWidget *window, TActionList *actions, TDocumentSet *documents, TDocumentFiles *files);

    void InsertHyperlink();

private:
    QWidget *m_window;
    TDocumentSet *m_documents;
    TDocumentFiles *m_files;
};
