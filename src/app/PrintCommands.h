#pragma once

#include "print/RichPrinter.h"

#include <QObject>
#include <QPicture>

#include <functional>
#include <memory>

class QPrinter;
class QPrintDialog;
class QWidget;
class TActionList;
class TDocumentSet;
class TDockableForm;
class TRichPrntProgDlg;
class TPrintOptionsTab;
struct TPrintSettings;

// Print, Print Preview, Page Setup and Header and Footer: the print engine
// and the printer the program prints on. Printing to a PDF file is always
// possible, so there is always a printer; real ones come from CUPS.
class TPrintCommands : public QObject
{
    Q_OBJECT
public:
    TPrintCommands(QWidget *window, TActionList *actions, TDocumentSet *documents, TPrintSettings &settings);
    ~TPrintCommands() override;

    static bool PrintersPresent() { return true; }
    QPrinter *printer() const { return m_printer.get(); }
    TRichPrinter &engine() { return m_engine; }
    // The page geometry printing uses now, for page counting.
    TPageGeometry pageGeometry();

    // The Print command: the print dialog, then the job. pageCount: the
    // counted pages when page counting is on (page ranges offered), else 0.
    bool printWithDialog(TDockableForm *document, int pageCount);
    // The toolbar's Print button: the whole document, at once.
    bool printNow(TDockableForm *document);
    bool printDocument(TDockableForm *document, const TPrintRange &range);
    void Preview(TDockableForm *document);
    bool PageSetup();
    bool HeaderFooterDialog();

    // The counted pages of the active document while page counting is on,
    // else 0: the print dialog then offers page ranges.
    std::function<int()> countedPages;
    // Replaceable for tests: runs a print dialog (exec by default).
    std::function<bool(QPrintDialog &dialog)> runPrintDialog;
    // The PDF file to print into when the printer is the PDF printer and no
    // file has been chosen; empty cancels. A save dialog by default.
    std::function<QString(const QString &suggested)> askPdfFile;
    // Shows the preview window, modal (exec by default).
    std::function<void(QWidget &preview)> runPreview;
    // Error boxes (QMessageBox by default).
    std::function<void(const QString &message)> report;

signals:
    // The paper, its margins, orientation, header or footer may have changed:
    // the pages fall elsewhere.
    void pageSettingsChanged();

private:
    void syncEngine(TDockableForm *document);
    bool readyForPdf(TDockableForm *document);
    // The PDF printer's file beside the document, before a print dialog is made.
    void proposePdfFile(TDockableForm *document);
    void forgetPdfFile();
    // Asks for the PDF file when needed, runs the job under the busy cursor
    // and reports its error; job returns the sheets printed.
    bool runJob(TDockableForm *document, const std::function<int()> &job);
    // The print dialog with our tab (page ranges 1..pages when pages > 0);
    // the tab, or null when the dialog was cancelled.
    TPrintOptionsTab *askPrintOptions(QPrintDialog &dialog, bool fromPreview, int pages);
    static QString suggestedPdf(TDockableForm *document);
    void showProgress(const QString &status, const QString &title, int page);

    QWidget *m_window;
    TDocumentSet *m_documents;
    TPrintSettings &m_settings;
    std::unique_ptr<QPrinter> m_printer;
    TRichPrinter m_engine;
    TRichPrntProgDlg *m_progress = nullptr;
};
