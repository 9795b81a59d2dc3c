#pragma once

#include <QObject>

#include <functional>

class QWidget;
class TActionList;
class TDocumentSet;
class TDockableForm;
struct TSettings;

// The Convert menu and Join Paragraphs on the selection, each one undoable
// replacement, the UNIX and Macintosh plain-text exports, and the HTML export.
class TConvertCommands : public QObject
{
    Q_OBJECT
public:
    TConvertCommands(QWidget *window, TActionList *actions, TDocumentSet *documents, TSettings &settings);

    // Runs a transformation over the selection (paragraph ends as CRs).
    void convertSelection(TDockableForm *document, const std::function<QString(const QString &)> &transform);
    // Every paragraph followed by the line end; false with the system's error.
    bool exportLines(TDockableForm *document, const QString &file, const QByteArray &lineEnd, QString *error);

    // Questions, replaceable for tests: the width text (null on Cancel) and
    // the export's file name.
    std::function<QString()> askWidth;
    std::function<QString(const QString &title)> askExportFile;
    std::function<void(const QString &message)> report;

private:
    TDockableForm *active() const;

    QWidget *m_window;
    TActionList *m_actions;
    TDocumentSet *m_documents;
    TSettings &m_settings;
};
