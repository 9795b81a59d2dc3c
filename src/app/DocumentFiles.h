#pragma once

#include "DocumentFormat.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;
class TDocumentSet;
class TDockableForm;
struct TSettings;

// Files in and out of document windows: Open, Save, Save As, Save Selected,
// Save All, backups, Delete the document, Refresh from Disk, Insert > Text
// File, and Tools > Import and Export through the converters.
class TDocumentFiles : public QObject
{
    Q_OBJECT
public:
    TDocumentFiles(TDocumentSet *documents, TSettings &settings, QWidget *window);

    bool OpenDocument(const QString &name, DocumentFormat format);
    // Writes the document (or only its selection), making the backup first.
    // Path, format and modified state are left to the caller.
    bool SaveDocument(TDockableForm *document, const QString &name, DocumentFormat format, bool selectionOnly = false);

    // The commands.
    void Open();
    bool Save(TDockableForm *document);
    bool SaveAs(TDockableForm *document);
    bool SaveSelected(TDockableForm *document);
    bool SaveAll();
    void DeleteDocument(TDockableForm *document);
    void RefreshFromDisk(TDockableForm *document);
    void InsertTextFile(TDockableForm *document);
    struct ImportEntry {
        const char *caption, *titleSuffix, *filter;
        QStringList converters;
    };
    static const QList<ImportEntry> &importEntries();
    void Import(int entry);
    struct ExportEntry {
        const char *caption, *title, *filter, *converter;
    };
    static const QList<ExportEntry> &exportEntries();
    void Export(TDockableForm *document, int entry);
    void EditInWord(TDockableForm *document);

    // The dialogs and questions, real ones unless a test puts its own.
    struct Ui {
        // Files chosen (empty when cancelled); the filter index (from 1) goes
        // in as the preselection and comes back as the one chosen.
        std::function<QStringList(const QString &title, const QString &filter, int *filterIndex, bool many)> openFiles;
        std::function<QString(const QString &title, const QString &filter, const QString &proposed, int *filterIndex,
                              const QString &defaultExt)>
            saveFile;
        std::function<bool(const QString &question, bool warning)> confirm;
        std::function<void(const QString &message, bool warning)> report;
        std::function<QByteArray()> passphrase;
        std::function<int(bool reading)> encoding;
    } ui;

    // Where the open and save dialogs start: "DocumentFolder" when set, else
    // the active document's folder, else the folder last chosen in one.
    QString dialogFolder() const;
    // A file was chosen in a dialog: its folder becomes the last used.
    void folderUsed(const QString &file);

    // The save dialog as Save As shows it: choosing a filter puts its
    // extension on the name in the box, and a name typed without one gets it.
    static QFileDialog *makeSaveDialog(QWidget *parent, const QString &title, const QString &filter,
                                       const QString &folder, const QString &proposed, int filterIndex,
                                       const QString &defaultExt);

signals:
    // For the recent files list.
    void fileUsed(const QString &path);
    // For the highlighter: a document was read from a file.
    void documentOpened(TDockableForm *document, const QString &path);

private:
    void focusActive();
    TDockableForm *findOpen(const QString &path) const;

    TDocumentSet *m_documents;
    TSettings &m_settings;
    QWidget *m_window;
    QString m_lastFolder;
    int m_openFilter = 1;
    int m_saveFilter = 1;
};
