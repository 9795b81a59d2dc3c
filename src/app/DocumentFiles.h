#pragma once

#include "documents/DocumentFormat.h"
#include "editor/TextFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;
namespace docio {
struct Fetched;
}
namespace converters {
class TConversion;
class TConversionQueue;
}
class TDocumentSet;
class TDockableForm;
struct TSettings;

// Files in and out of document windows: Open, Save, Save As, Save Selected,
// Save All, backups, Delete the document, Refresh from Disk, Insert > Text
// File, and Tools > Import and Export through the converters.
//
// What goes through LibreOffice (opening and saving Word documents, Import,
// Export) runs in the conversion queue while every window stays in use: the
// command returns once the conversion is under way, and its end opens the
// document, marks it saved or reports the error.
class TDocumentFiles : public QObject
{
    Q_OBJECT
public:
    TDocumentFiles(TDocumentSet *documents, TSettings &settings, QWidget *window);

    // True once the file is read, or once its conversion is under way.
    bool OpenDocument(const QString &name, DocumentFormat format);
    // Told when a save has written its file; `unchanged` when the document
    // still exists and was not changed while a conversion wrote it.
    using Saved = std::function<void(bool unchanged)>;
    // Writes the document (or only its selection), making the backup first;
    // `saved` then does what the command does after a save. A text file is
    // written in textFormat when one is given (Save keeps the file's own),
    // else in "Encoding" with LF line ends; its format as written goes to
    // writtenAs before `saved` is told. A Word document is written by a
    // conversion: true once it is under way, unless `wait` asks to wait for
    // its end (a close or an exit must not go on before the file is written).
    bool SaveDocument(TDockableForm *document, const QString &name, DocumentFormat format, bool selectionOnly = false,
                      const std::optional<textfile::Format> &textFormat = {}, textfile::Format *writtenAs = nullptr,
                      const Saved &saved = {}, bool wait = false);

    // The open dialog as Open shows it (several files); empty when cancelled.
    // Other windows that take files from the user use it too.
    QStringList chooseFilesToOpen();

    // The commands. With `wait`, a save to a Word document is waited for.
    void Open();
    bool Save(TDockableForm *document, bool wait = false);
    bool SaveAs(TDockableForm *document, bool wait = false);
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

    converters::TConversionQueue *conversions() const { return m_conversions; }
    // Before the program ends: opens and imports still converting are
    // dropped, saves and exports are waited for (their Cancel stops them).
    void finishConversions();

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
        // Characters the file's encoding cannot store: 1 save as UTF-8, 0 save
        // with substitutes, -1 do not save.
        std::function<int(const QString &file, int encoding)> unfitCharacters;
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
    // After a document was written to a file of its own.
    static void rememberWritten(TDockableForm *document, DocumentFormat format, const textfile::Format &written);
    TDockableForm *findOpen(const QString &path) const;
    // How the window of an open came to the file: it had it open already,
    // or was a fresh untitled document, or is a new tab. A file that cannot
    // be read gives the last two back.
    enum class Taken { Open, Reused, Created };
    // The window a file opens in: the active one when it is a fresh untitled
    // document, else a new tab.
    TDockableForm *receivingWindow(const QString &name, Taken *taken = nullptr);
    // The end of an open: the fetched file into the window.
    bool load(TDockableForm *document, const QString &name, DocumentFormat format, docio::Fetched &fetched,
              Taken taken = Taken::Open);
    bool convertAndOpen(const QString &name, TDockableForm *reverting);
    void importWith(const QString &file, const QStringList &converters, int next, bool write);
    // Runs the event loop behind a modal progress until `over` holds after
    // a conversion's end; its Cancel runs `cancel`.
    void waitUntil(const std::function<bool()> &over, const std::function<void()> &cancel);

    TDocumentSet *m_documents;
    TSettings &m_settings;
    QWidget *m_window;
    QString m_lastFolder;
    int m_openFilter = 1;
    int m_saveFilter = 1;
    converters::TConversionQueue *m_conversions;
};
