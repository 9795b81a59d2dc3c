/*
 * Print, print preview, page setup and header and footer commands for the active document. The
 * constructor sets up one high-resolution QPrinter kept for the whole run and binds the actions;
 * dialogs and error messages go through replaceable callbacks. Every print passes through runJob,
 * which makes sure a PDF target has a file, shows the wait cursor while the engine prints, then
 * clears the PDF file again. The shared print settings are copied into the engine before each use,
 * and anything that moves the page ends is announced through pageSettingsChanged.
 */
#include "PrintCommands.h"

#include "app/docking/DockableForm.h"
#include "DocumentSet.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "print/FrmPageOptions.h"
#include "print/PrintOptionsTab.h"
#include "print/PreviewLayout.h"
#include "print/PrintPaper.h"
#include "print/RichPreviewForm.h"
#include "print/RichPrntProgDlg.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

TPrintCommands::TPrintCommands(QWidget *window, TActionList *actions, TDocumentSet *documents,
                               TPrintSettings &settings)
    : QObject(window)
    , m_window(window)
    , m_documents(documents)
    , m_settings(settings)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No CUPS queue: the PDF printer, on the paper of the locale.
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setResolution(printpaper::kPdfResolution);
        m_printer->setPageLayout(printpaper::defaultLayout());
    }
    // Orientation 1 is landscape; any other value is portrait.
    m_printer->setPageOrientation(settings.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_printer->setCollateCopies(true);
    m_printer->setCreator(QStringLiteral("Quillora"));

    // These defaults run the real modal dialogs and message box.
    runPrintDialog = [](QPrintDialog &dialog) { return dialog.exec() == QDialog::Accepted; };
    askPdfFile = [this](const QString &suggested) {
        return QFileDialog::getSaveFileName(m_window, QStringLiteral("Print to File"), suggested,
                                            QStringLiteral("PDF files (*.pdf)"));
    };
    // A preview widget that is not a QDialog is not shown by this default.
    runPreview = [](QWidget &preview) {
        if (auto *dialog = qobject_cast<QDialog *>(&preview))
            dialog->exec();
    };
    report = [this](const QString &message) { QMessageBox::critical(m_window, QStringLiteral("Quillora"), message); };
    // The engine reports progress through this; an empty status closes the progress dialog.
    m_engine.progress = [this](const QString &status, const QString &title, int page) {
        showProgress(status, title, page);
    };

    auto active = [this] { return m_documents->ActiveDocument(); };
    // Without countedPages, 0 is passed and the print dialog offers no page range.
    actions->bind(QStringLiteral("FilePrintCmd"), [this, active] { printWithDialog(active(), countedPages ? countedPages() : 0); });
    actions->bind(QStringLiteral("FilePrintPreviewCmd"), [this, active] { Preview(active()); });
    actions->bind(QStringLiteral("FilePageSetup"), [this] { PageSetup(); });
    actions->bind(QStringLiteral("ToolsHeaderFooter"), [this] { HeaderFooterDialog(); });

    // The standard toolbar's button prints at once, without the dialog.
    if (auto *entry = qobject_cast<QWidgetAction *>(actions->toolbarEntry(QStringLiteral("Standard Toolbar"),
                                                                           QStringLiteral("FilePrintCmd")))) {
        if (auto *button = qobject_cast<QToolButton *>(entry->defaultWidget())) {
            QAction *print = actions->action(QStringLiteral("FilePrintCmd"));
            // A separate action copying the print action's icon and texts; its enabled state
            // follows the original through enabledChanged, and the button owns it.
            auto *now = new QAction(print->icon(), print->text(), button);
            now->setObjectName(QStringLiteral("FilePrintNow"));
            now->setToolTip(print->toolTip());
            now->setStatusTip(print->statusTip());
            now->setEnabled(print->isEnabled());
            connect(print, &QAction::enabledChanged, now, &QAction::setEnabled);
            connect(now, &QAction::triggered, this, [this, active] { printNow(active()); });
            button->setDefaultAction(now);
        }
    }
}

TPrintCommands::~TPrintCommands() = default;

void TPrintCommands::syncEngine(TDockableForm *document)
{
    // Copied on every job, so settings changed since the last one reach the engine.
    m_engine.settings = m_settings;
    // The title is the file name part of the document's path, or empty without a document.
    m_engine.Title = document ? QFileInfo(document->Path()).fileName() : QString();
}

TPageGeometry TPrintCommands::pageGeometry()
{
    m_engine.settings = m_settings;
    // The geometry depends on both the printer's paper and the settings, so the settings are
    // copied first.
    const QPageLayout paper = m_engine.paperFor(*m_printer);
    return m_engine.geometry(paper, m_printer->logicalDpiX(), m_printer->logicalDpiY());
}

void TPrintCommands::showProgress(const QString &status, const QString &title, int page)
{
    // An empty status ends progress by deleting the dialog; the next non-empty status makes a new
    // one.
    if (status.isEmpty()) {
        delete m_progress;
        m_progress = nullptr;
        return;
    }
    if (!m_progress)
        m_progress = new TRichPrntProgDlg(m_window);
    m_progress->show(status, title, page);
}

QString TPrintCommands::suggestedPdf(TDockableForm *document)
{
    const QFileInfo info(document->Path());
    // Example: "/home/u/notes.rtf" gives "/home/u/notes.pdf"; a path that is not absolute falls
    // back to the home folder, and only the last extension is replaced, so "a.b.rtf" becomes
    // "a.b.pdf".
    return (info.isAbsolute() ? info.absolutePath() : QDir::homePath()) + QLatin1Char('/') + info.completeBaseName()
           + QStringLiteral(".pdf");
}

bool TPrintCommands::readyForPdf(TDockableForm *document)
{
    // A real printer, or a PDF printer that already has its file, needs no question.
    if (m_printer->outputFormat() != QPrinter::PdfFormat || !m_printer->outputFileName().isEmpty())
        return true;
    const QString file = askPdfFile ? askPdfFile(suggestedPdf(document)) : QString();
    // An empty answer, from a cancelled dialog or a missing askPdfFile, cancels the job.
    if (file.isEmpty())
        return false;
    m_printer->setOutputFileName(file);
    return true;
}

void TPrintCommands::proposePdfFile(TDockableForm *document)
{
    // The print dialog fills its file field when it is made: the PDF
    // printer's file beside the document must be there by then.
    if (m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty())
        m_printer->setOutputFileName(suggestedPdf(document));
}

void TPrintCommands::forgetPdfFile()
{
    // The next print to the PDF printer asks for its own file.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        m_printer->setOutputFileName(QString());
}

bool TPrintCommands::runJob(TDockableForm *document, const std::function<int()> &job)
{
    if (!readyForPdf(document)) {
        // The file is cleared even when the choice was cancelled, so no earlier name lingers.
        forgetPdfFile();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The job returns the sheets printed; zero or less means failure or nothing printed.
    const int sheets = job();
    QApplication::restoreOverrideCursor();
    forgetPdfFile();
    // A failure without an engine error message is not reported.
    if (sheets <= 0 && !m_engine.error().isEmpty())
        report(m_engine.error());
    return sheets > 0;
}

TPrintOptionsTab *TPrintCommands::askPrintOptions(QPrintDialog &dialog, bool fromPreview, int pages)
{
    // The returned tab is read after the dialog closes, so each caller keeps the dialog alive
    // while using it.
    auto *options = new TPrintOptionsTab(fromPreview);
    dialog.setOptionTabs({options});
    // Printing a selection is offered only from the document, never from preview.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !fromPreview);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    // A page range is offered only when a count is known; for 12 pages, 1 to 12 is preset.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages > 0);
    if (pages > 0) {
        dialog.setMinMax(1, pages);
        dialog.setFromTo(1, pages);
    }
    // The dialog always opens on All Pages, whatever was chosen before.
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    m_printer->setCollateCopies(true);
    // The paper before the dialog, compared afterwards to see whether it was changed.
    const QPageLayout paper = m_printer->pageLayout();
    if (runPrintDialog(dialog)) {
        // Another paper chosen here moves the page ends as Page Setup does.
        if (!m_printer->pageLayout().isEquivalentTo(paper))
            emit pageSettingsChanged();
        return options;
    }
    // A cancel drops the file proposed before the dialog was made.
    forgetPdfFile();
    return nullptr;
}

bool TPrintCommands::printDocument(TDockableForm *document, const TPrintRange &range)
{
    if (!document)
        return false;
    // The job runs inside runJob before this call returns, so the range captured by reference is
    // still alive.
    return runJob(document, [this, document, &range] {
        syncEngine(document);
        m_printer->setDocName(m_engine.Title);
        return m_engine.PrintDocument(*document->Editor->document(), range, *m_printer);
    });
}

bool TPrintCommands::printNow(TDockableForm *document)
{
    return printDocument(document, TPrintRange());
}

bool TPrintCommands::printWithDialog(TDockableForm *document, int pageCount)
{
    if (!document)
        return false;
    proposePdfFile(document);
    QPrintDialog dialog(m_printer.get(), m_window);
    const TPrintOptionsTab *options = askPrintOptions(dialog, false, pageCount);
    if (!options)
        return false;
    TPrintRange range;
    // The odd or even choice applies to every kind of range.
    range.oddEven = options->oddEven();
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection:
        range.kind = TPrintRange::Selection;
        range.selectionStart = document->Editor->selStart();
        range.selectionLength = document->Editor->selLength();
        break;
    case QAbstractPrintDialog::PageRange:
        range.kind = TPrintRange::Pages;
        // Example: From 5 To 3 becomes 5 to 5; a From below 1 is raised to 1.
        range.fromPage = qMax(1, dialog.fromPage());
        range.toPage = qMax(range.fromPage, dialog.toPage());
        range.startNumber = range.fromPage;
        break;
    // All Pages, and any other choice, keeps the range's default kind.
    default:
        break;
    }
    return printDocument(document, range);
}

void TPrintCommands::Preview(TDockableForm *document)
{
    if (!document)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    syncEngine(document);
    const TPageGeometry g = pageGeometry();
    QTextDocument *text = document->Editor->document();
    // The pages are recorded once up front with the current settings and geometry.
    TRichPreviewForm preview(m_window, g, m_engine.RecordPages(*text, g), m_engine.CompactMode,
                             m_settings.ShowPrintableArea);
    preview.setWindowTitle(m_engine.Title + QStringLiteral(" - Print Preview"));
    preview.settings = [this] { return HeaderFooterDialog(); };
    // g is captured by reference; it lives until runPreview returns. Each rebuild copies the
    // settings again, so header and footer changes show in the preview.
    preview.rebuild = [this, document, text, &g] {
        syncEngine(document);
        return m_engine.RecordPages(*text, g);
    };
    connect(&preview, &TRichPreviewForm::printRequested, this, [this, document, &g](const QList<QPicture> &pages, int compact) {
        // Sheets when compact × compact pages share one sheet: 10 pages at compact 2 give (10 - 1)
        // / 4 + 1 = 3 sheets.
        const int sheets = (int(pages.size()) - 1) / (compact * compact) + 1;
        proposePdfFile(document);
        QPrintDialog dialog(m_printer.get(), m_window);
        const TPrintOptionsTab *options = askPrintOptions(dialog, true, sheets);
        if (!options)
            return;
        int from = 1, to = sheets;
        if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
            // The range is clamped to the sheets: From 0 To 9 with 3 sheets prints 1 to 3.
            from = qBound(1, dialog.fromPage(), sheets);
            to = qBound(from, dialog.toPage(), sheets);
        }
        const QList<int> chosen = TPreviewLayout::sheetsToPrint(from, to, options->oddEven(), options->reverse());
        // No sheet left after range, odd or even and reverse order: nothing is printed and the
        // proposed file is dropped.
        if (chosen.isEmpty()) {
            forgetPdfFile();
            return;
        }
        runJob(document, [&] {
            const int resolution = m_printer->resolution();
            // The recorded pictures are played back at the resolution they were recorded at; the
            // printer's own resolution is put back afterwards.
            m_printer->setResolution(TRichPrinter::recordedResolution());
            const int printed = m_engine.PrintRecorded(pages, g, chosen, compact, *m_printer);
            m_printer->setResolution(resolution);
            return printed;
        });
    });
    if (m_window)
        preview.setGeometry(m_window->geometry());
    // The wait cursor covers only the recording; it is gone before the modal preview runs.
    QApplication::restoreOverrideCursor();
    runPreview(preview);
}

bool TPrintCommands::PageSetup()
{
    // Any unit other than inches is handled as millimetres.
    const int unit = m_settings.MeasureUnit == pageunits::Inches ? pageunits::Inches : pageunits::Millimeters;
    const QPageLayout::Unit layoutUnit = unit == pageunits::Inches ? QPageLayout::Inch : QPageLayout::Millimeter;
    // The pageunits dialog values are whole thousandths of an inch or hundredths of a millimetre,
    // which this scale turns into inches or millimetres for QPageLayout.
    const double scale = unit == pageunits::Inches ? 1000.0 : 100.0;
    const auto toUnit = [&](double twips) { return pageunits::toDialog(twips, unit) / scale; };
    QPageLayout layout = m_printer->pageLayout();
    // In standard mode the layout keeps its margins within the printer's minimum margins.
    layout.setMode(QPageLayout::StandardMode);
    layout.setUnits(layoutUnit);
    layout.setOrientation(m_settings.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setMargins(QMarginsF(toUnit(m_settings.MarginLeft), toUnit(m_settings.MarginTop),
                                toUnit(m_settings.MarginRight), toUnit(m_settings.MarginBottom)));
    m_printer->setPageLayout(layout);
    QPageSetupDialog dialog(m_printer.get(), m_window);
    // Centred across, with a third of the free height above it.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (QScreen *screen = dialog.screen()) {
            const QRect area = screen->availableGeometry();
            const QSize size = dialog.frameGeometry().size();
            dialog.move(area.left() + (area.width() - size.width()) / 2,
                        area.top() + (area.height() - size.height()) / 3);
        }
    });
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Confirmed or not, the margins come back through the dialog's units.
    const QMarginsF m = m_printer->pageLayout().margins(layoutUnit);
    // Each margin is rounded to the nearest whole dialog unit before it goes back to twips, so
    // even a cancelled dialog can shift a margin by that rounding.
    const auto back = [&](double v) { return pageunits::fromDialog(int(std::lround(v * scale)), unit); };
    m_settings.MarginLeft = back(m.left());
    m_settings.MarginTop = back(m.top());
    m_settings.MarginRight = back(m.right());
    m_settings.MarginBottom = back(m.bottom());
    m_settings.Orientation = m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    // Emitted whether or not the dialog was confirmed.
    emit pageSettingsChanged();
    return confirmed;
}

bool TPrintCommands::HeaderFooterDialog()
{
    TfrmPageOptions dialog(m_settings, m_window);
    // A rejected dialog and a failed apply both count as no change, with no signal.
    if (dialog.exec() != QDialog::Accepted || !dialog.apply())
        return false;
    emit pageSettingsChanged();
    return true;
}
