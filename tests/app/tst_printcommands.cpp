/*
 * Drives the main window's printing as a user would and checks what comes out: the page count
 * shown in the status bar, the print and page setup dialogs, the toolbar's direct print, the
 * preview, and PDFs written in process or by the program's command-line conversion. Each test
 * builds its own TMainForm and swaps the printing object's dialog hooks (runPrintDialog,
 * askPdfFile, runPreview) for lambdas that inspect or fill in the dialog and return at once. No
 * modal loop is left waiting. PDF output is read back through the pdftext fixtures, and the
 * expected page count comes from the page counter's signal or from a fresh TPageLayout. Modal
 * dialogs that cannot be hooked, like Page Setup, are driven by a polling timer that finds the
 * active modal widget.
 */
#include "../print/PrintFixtures.h"
#include "TestFolders.h"
#include "UserActions.h"
#include "app/docking/DockableForm.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/PageCounting.h"
#include "app/PrintCommands.h"
#include "app/StatusPanel.h"
#include "commands/ActionList.h"
#include "editor/PageLayout.h"
#include "editor/RichEditPro.h"
#include "print/PageCountThread.h"
#include "print/PrintOptionsTab.h"
#include "print/RichPreviewForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QApplication>

namespace {

// Fills the document with n pages through the print fixture; the PDF checks below show page k
// holding the text "Body k".
void pagesOf(QTextDocument *doc, int n)
{
    printfixture::pagesOf(*doc, n);
}

// The text of the status bar's page panel, "Page x of y" once a count is done and empty while
// counting is off.
QString panel2(TMainForm &form)
{
    return form.panel(TMainForm::Panel::Page)->text();
}

} // namespace

// Printing through the main window: its commands, the dialog's options, the
// page count in the status bar, and the command line's PDF output.
class TestPrintCommands : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Points the user folders at the temporary directory, so settings written by any test never
    // reach the real profile.
    void initTestCase() { useTemporaryUserFolders(m_dir); }

    void emptyDocumentCountsOnePage()
    {
        // Even a document with no text counts as one page, and the panel turns visible once the
        // first count reports.
        TMainForm form;
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(panel2(form), QStringLiteral("Page 1 of 1"), 10000);
        QVERIFY(form.panel(TMainForm::Panel::Page)->isVisible());
    }

    void caretMovesWithoutRecount()
    {
        TMainForm form;
        form.show();
        TDockableForm *doc = form.documents()->ActiveDocument();
        pagesOf(doc->Editor->document(), 5);
        // The caret stays at the end of the inserted text.
        QTRY_COMPARE_WITH_TIMEOUT(panel2(form), QStringLiteral("Page 5 of 5"), 10000);
        // Waits until the full count has finished, so PageStarts holds its final result before the
        // caret is moved.
        QTRY_VERIFY(!form.pageCounting()->CountThread());
        const QList<int> counted = doc->PageStarts;
        QCOMPARE(counted.size(), 5);

        QTextCursor c = doc->Editor->textCursor();
        // Two characters into "Body 3" puts the caret inside page 3 without touching the page
        // boundary.
        c.setPosition(int(doc->Editor->document()->toPlainText().indexOf(QLatin1String("Body 3"))) + 2);
        doc->Editor->setTextCursor(c);
        // A caret move only marks the caret's page as stale; the page starts are still valid, so
        // no recount is asked for.
        QVERIFY(form.pageCounting()->CaretPagePending);
        QVERIFY(!form.pageCounting()->RecountPending);
        form.updateCommands();
        // updateCommands is what turns the pending flag into a thread; with Recount false the
        // thread only finds the caret's page among the known starts.
        QVERIFY(form.pageCounting()->CountThread());
        QVERIFY(!form.pageCounting()->CountThread()->Recount);
        QTRY_COMPARE(panel2(form), QStringLiteral("Page 3 of 5"));
        // The caret lookup must leave the stored page starts exactly as the full count left them.
        QCOMPARE(doc->PageStarts, counted);

        // At the very end of the text: the last page.
        c.movePosition(QTextCursor::End);
        doc->Editor->setTextCursor(c);
        QTRY_COMPARE(panel2(form), QStringLiteral("Page 5 of 5"));
    }

    void typingStopsALongCount()
    {
        TMainForm form;
        form.show();
        TDockableForm *doc = form.documents()->ActiveDocument();
        // Waits out the first count of the empty document so the loop below starts with no thread
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(!panel2(form).isEmpty() && !form.pageCounting()->CountThread(), 10000);
        // The keystroke has to fall inside the count. On a busy machine the
        // count may be over before the key arrives; such a try proves nothing
        // and is made again with a longer text.
        bool stoppedWhileCounting = false;
        QSignalSpy reported(form.pageCounting(), &TPageCounting::reported);
        // Four tries at most, each with twice the text of the one before: 60000, 120000, 240000
        // and then 480000 lines.
        for (int attempt = 0, lines = 60000; attempt < 4 && !stoppedWhileCounting; ++attempt, lines *= 2) {
            QString text;
            for (int i = 0; i < lines; ++i)
                text += QStringLiteral("Line %1 of a long document that keeps the counter busy for a while.\n").arg(i);
            QTextCursor(doc->Editor->document()).insertText(text);
            // Not while the text has just changed; once it has been left alone.
            form.updateCommands();
            // updateCommands right after an edit must not start a count; the count starts only
            // later, once the text has been left alone, which the next line waits for.
            QVERIFY(!form.pageCounting()->CountThread());
            QTRY_VERIFY(form.pageCounting()->CountThread());
            QPointer<TPageCountThread> first = form.pageCounting()->CountThread();
            QVERIFY(first);
            // A count started by an edit is a full recount, not a caret lookup.
            QVERIFY(first->Recount);
            // The lambda below runs in the counting thread itself, because of the direct
            // connection to finished, so its results are passed back through atomics.
            std::atomic_bool finished{false}, reportedAtEnd{false}, stopBeforeEnd{false};
            connect(
                first, &QThread::finished, first,
                [&, t = first.data()] {
                    // Report and stopRequested are read as the thread ends, before the test thread
                    // can look at an object that may already be gone.
                    reportedAtEnd = t->Report;
                    stopBeforeEnd = t->stopRequested();
                    finished = true;
                },
                Qt::DirectConnection);
            // Typing while it counts: the count is abandoned, not waited for.
            QTest::keyClicks(doc->Editor, QStringLiteral("x"));
            // The typed key marks a recount as pending; updateCommands then asks the running
            // thread to stop instead of waiting for it.
            QVERIFY(form.pageCounting()->RecountPending);
            form.updateCommands();
            QVERIFY(first->stopRequested());
            QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
            // Only a stop that came before the thread finished proves anything; then the abandoned
            // count must not have reported its pages.
            if (stopBeforeEnd) {
                QVERIFY2(!reportedAtEnd, "a count stopped by typing still reported its pages");
                stoppedWhileCounting = true;
            }
            // Waits until the recount that follows the key has finished too and nothing more is
            // pending.
            QTRY_VERIFY_WITH_TIMEOUT(!form.pageCounting()->CountThread() && !form.pageCounting()->RecountPending,
                                     120000);
            // An inconclusive try clears the spy, so after a conclusive one it holds only that
            // try's signals: none from the stopped count and one from the recount.
            if (!stoppedWhileCounting)
                reported.clear();
        }
        QVERIFY2(stoppedWhileCounting, "every count was over before the key arrived");
        QCOMPARE(reported.size(), 1);
        // An independent layout of the same text, at the printer's text size and vertical dpi,
        // gives the page total the signal should carry as its second argument.
        const int pages = TPageLayout(*doc->Editor->document(), form.printing()->pageGeometry().textSizeTwips(),
                                      form.printing()->pageGeometry().dpiY)
                              .pageCount();
        QCOMPARE(reported.at(0).at(1).toInt(), pages);
        // Over 600 pages shows the text was long enough for the count to take a while.
        QVERIFY(pages > 600);
    }

    void pageCountOffEmptiesThePanelAndTheRanges()
    {
        TMainForm form;
        form.show();
        // Turning the count off through settings must stop the counter, empty the panel and hide
        // it.
        form.settings().ShowPageCount = false;
        form.ApplySettings();
        QVERIFY(!form.pageCounting()->isActive());
        QVERIFY(panel2(form).isEmpty());
        QVERIFY(!form.panel(TMainForm::Panel::Page)->isVisible());
        bool asked = false, ranges = true;
        // The hook stands in for the dialog's exec: it records whether a page range was offered
        // and returns false, as a cancelled dialog would.
        form.printing()->runPrintDialog = [&](QPrintDialog &dialog) {
            asked = true;
            ranges = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
            return false;
        };
        form.actions()->action(QStringLiteral("FilePrintCmd"))->trigger();
        QVERIFY(asked);
        // With no page count the dialog cannot know the last page, so no page range is offered.
        QVERIFY(!ranges);
    }

    void printDialogOptions()
    {
        TMainForm form;
        form.show();
        TDockableForm *doc = form.documents()->ActiveDocument();
        // ShowProgress off keeps the engine from opening a progress window while printing into a
        // file.
        form.printing()->engine().ShowProgress = false;
        // The header puts the page number into each page's text, so the PDF text shows which
        // document page landed where, e.g. "No. 3 Body 3".
        form.printSettings().Header = QStringLiteral("No. {$PAGE}");
        form.printSettings().HeaderFormat = QStringLiteral("<");
        pagesOf(doc->Editor->document(), 5);
        // The dialog's page limits come from the count, so printing waits until the panel shows
        // all five pages.
        QTRY_COMPARE_WITH_TIMEOUT(panel2(form), QStringLiteral("Page 5 of 5"), 10000);
        const QString pdf = m_dir.filePath(QStringLiteral("dialog.pdf"));

        // Odd pages only, from the options tab.
        int from = 0, to = 0, max = 0;
        bool reverseEnabled = true;
        form.printing()->runPrintDialog = [&](QPrintDialog &dialog) {
            from = dialog.fromPage();
            to = dialog.toPage();
            max = dialog.maxPage();
            auto *options = dialog.findChild<TPrintOptionsTab *>();
            reverseEnabled = options->reverseOrder->isEnabled();
            // Index 1 of the options tab's page choice is the odd-pages choice; of 5 pages, 1, 3
            // and 5 print, so the PDF has 3 pages and its second is document page 3.
            options->pages->setCurrentIndex(1);
            // Setting a file name on the dialog's printer makes the print go to a PDF that pdftext
            // can read back.
            dialog.printer()->setOutputFileName(pdf);
            return true;
        };
        form.actions()->action(QStringLiteral("FilePrintCmd"))->trigger();
        // Before the user changes anything the dialog offers the whole document, from 1 to the
        // counted 5.
        QCOMPARE(from, 1);
        QCOMPARE(to, 5);
        QCOMPARE(max, 5);
        QVERIFY(!reverseEnabled);
        QCOMPARE(pdftext::pages(pdf), 3);
        QCOMPARE(pdftext::page(pdf, 2), QStringLiteral("No. 3 Body 3"));

        // Pages 2 to 4.
        form.printing()->runPrintDialog = [&](QPrintDialog &dialog) {
            // Pages 2 to 4 give three PDF pages, the first holding document page 2 and the third
            // page 4.
            dialog.setPrintRange(QAbstractPrintDialog::PageRange);
            dialog.setFromTo(2, 4);
            dialog.printer()->setOutputFileName(pdf);
            return true;
        };
        form.actions()->action(QStringLiteral("FilePrintCmd"))->trigger();
        QCOMPARE(pdftext::pages(pdf), 3);
        QCOMPARE(pdftext::page(pdf, 1), QStringLiteral("No. 2 Body 2"));
        QCOMPARE(pdftext::page(pdf, 3), QStringLiteral("No. 4 Body 4"));
    }

    void toolbarButtonPrintsAtOnce()
    {
        TMainForm form;
        form.show();
        TDockableForm *doc = form.documents()->ActiveDocument();
        form.printing()->engine().ShowProgress = false;
        pagesOf(doc->Editor->document(), 2);
        bool dialogShown = false;
        // The comma expression records that the dialog was asked for and still returns false; the
        // toolbar action must never reach it.
        form.printing()->runPrintDialog = [&](QPrintDialog &) { return dialogShown = true, false; };
        const QString pdf = m_dir.filePath(QStringLiteral("now.pdf"));
        QString suggested;
        // The PDF file chooser is replaced: it records the suggested name and answers with a file
        // in the temporary directory.
        form.printing()->askPdfFile = [&](const QString &name) {
            suggested = name;
            return pdf;
        };
        auto *now = form.findChild<QAction *>(QStringLiteral("FilePrintNow"));
        QVERIFY(now);
        now->trigger();
        QVERIFY(!dialogShown);
        // An unsaved document suggests a file named after its title, Untitled, with the .pdf
        // extension.
        QVERIFY(suggested.endsWith(QLatin1String("Untitled.pdf")));
        QCOMPARE(pdftext::pages(pdf), 2);
        // A cancelled file choice prints nothing.
        QFile::remove(pdf);
        // An empty name is how a cancelled chooser answers; the action must then write nothing.
        form.printing()->askPdfFile = [](const QString &) { return QString(); };
        now->trigger();
        QVERIFY(!QFile::exists(pdf));
    }

    void previewShowsTheDocument()
    {
        TMainForm form;
        form.show();
        TDockableForm *doc = form.documents()->ActiveDocument();
        form.printing()->engine().ShowProgress = false;
        pagesOf(doc->Editor->document(), 3);
        QString title, panel;
        int compactAfter = 0;
        // The preview form is handed to the hook instead of being run modally, so the test can
        // read it and change it before returning.
        form.printing()->runPreview = [&](QWidget &w) {
            auto &preview = static_cast<TRichPreviewForm &>(w);
            preview.show();
            title = preview.windowTitle();
            panel = preview.panelText(TRichPreviewForm::Panel::Page);
            // Switching the preview to compact mode 2 must reach the shared print engine, which is
            // what compactAfter records.
            preview.setCompact(2);
            compactAfter = form.printing()->engine().CompactMode;
        };
        form.actions()->action(QStringLiteral("FilePrintPreviewCmd"))->trigger();
        QCOMPARE(title, QStringLiteral("Untitled - Print Preview"));
        QCOMPARE(panel, QStringLiteral("Page 1 of 3"));
        QCOMPARE(compactAfter, 2);
    }

    void pageSetupRestartsTheCount_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("wider top and bottom margins") << false;
        QTest::newRow("landscape") << true;
    }
    void pageSetupRestartsTheCount()
    {
        QFETCH(bool, landscape);
        TMainForm form;
        form.show();
        // The menu click and the Page Setup dialog need an active window to receive input.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.printing()->engine().ShowProgress = false;
        TDockableForm *doc = form.documents()->ActiveDocument();
        QString text;
        for (int i = 1; i <= 160; ++i)
            text += QStringLiteral("Paragraph %1 of a letter that runs over a few pages.\n").arg(i);
        QTextCursor(doc->Editor->document()).insertText(text);
        // Reads the total from "Page x of y": split on spaces that gives four words with the total
        // at index 3; an empty or partial panel gives 0.
        auto counted = [&form] {
            const QStringList words = panel2(form).split(QLatin1Char(' '));
            return words.size() == 4 ? words.at(3).toInt() : 0;
        };
        // 160 paragraphs run over more than one page; the wait also lets the count finish before
        // the baseline is taken.
        QTRY_VERIFY_WITH_TIMEOUT(counted() > 1 && !form.pageCounting()->CountThread(), 10000);
        const int before = counted();

        // Page Setup from the File menu: the paper turned, or wide top and
        // bottom margins typed in.
        bool typed = false;
        // The Page Setup dialog runs its own modal loop inside the menu click, so a 20 ms timer
        // finds it as the active modal widget and fills it in.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&typed, landscape] {
            auto *dialog = qobject_cast<QPageSetupDialog *>(QApplication::activeModalWidget());
            // The typed flag makes the lambda act once; later ticks find the same dialog or none.
            if (!dialog || !dialog->isVisible() || typed)
                return;
            typed = true;
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            if (landscape) {
                auto *turn = dialog->findChild<QRadioButton *>(QStringLiteral("landscape"));
                // A failed QVERIFY here only returns from the lambda; the QVERIFY(typed) after the
                // menu click still catches a dialog that never showed.
                QVERIFY(turn);
                // The click lands 5 pixels from the button's left edge, at half its height.
                QTest::mouseClick(turn, Qt::LeftButton, {}, QPoint(5, turn->height() / 2));
                QVERIFY(turn->isChecked());
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                return;
            }
            auto *unit = dialog->findChild<QComboBox *>(QStringLiteral("unitCombo"));
            // Without a unit box the margins are taken as millimetres; otherwise the unit shown
            // decides what to type.
            const bool millimetres = !unit || unit->currentText().contains(QLatin1String("Millimeter"));
            for (const char *name : {"topMargin", "bottomMargin"}) {
                auto *box = dialog->findChild<QDoubleSpinBox *>(QLatin1String(name));
                QVERIFY(box);
                box->setFocus();
                // Ctrl+A selects the box's contents so the typed value replaces it.
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                // 70 mm is about 3969 twips and 2.75 inches is 3960, so either passes the check
                // that MarginTop exceeds 3800.
                QTest::keyClicks(box, millimetres ? QStringLiteral("70") : QStringLiteral("2.75"));
                // Tab leaves the box so it takes the typed value before OK is clicked.
                QTest::keyClick(box, Qt::Key_Tab);
            }
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        poll.start();
        QVERIFY(clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("FileMenu")),
                              form.actions()->action(QStringLiteral("FilePageSetup"))));
        QVERIFY(typed);
        if (landscape)
            QCOMPARE(form.printSettings().Orientation, 1);
        else
            QVERIFY(form.printSettings().MarginTop > 3800);
        // Either change leaves less room per page, so the total must grow past the count taken
        // before the setup.
        QTRY_VERIFY_WITH_TIMEOUT(counted() > before && !form.pageCounting()->CountThread(), 10000);
        const int after = counted();

        // What prints: every page of the count, offered by the print dialog.
        const QString pdf = m_dir.filePath(QStringLiteral("margins.pdf"));
        int max = 0;
        form.printing()->runPrintDialog = [&](QPrintDialog &dialog) {
            max = dialog.maxPage();
            dialog.printer()->setOutputFileName(pdf);
            return true;
        };
        // Ctrl+P opens the print dialog through the hook; its last page must be the new count, and
        // so must the PDF's page count.
        QVERIFY(pressKey(&form, Qt::Key_P, Qt::ControlModifier));
        QCOMPARE(max, after);
        QCOMPARE(pdftext::pages(pdf), after);
    }

    void pageSetupKeepsTheMarginsThroughItsUnits_data()
    {
        QTest::addColumn<int>("unit");
        // 1440 twips make one inch, which is 25.4 millimetres.
        QTest::addColumn<double>("shown"); // the top margin of 1440 twips in the dialog's unit
        QTest::newRow("millimetres") << 0 << 25.4;
        QTest::newRow("inches") << 1 << 1.0;
    }

    void pageSetupKeepsTheMarginsThroughItsUnits()
    {
        QFETCH(int, unit);
        QFETCH(double, shown);
        TMainForm form;
        TPrintSettings &s = form.printSettings();
        s.MeasureUnit = unit;
        s.MarginTop = 1440;
        s.MarginLeft = 1000;
        double seen = 0;
        // After 300 ms the dialog is up: the printer's layout is read in the settings' unit, and
        // the dialog is then closed without accepting it.
        QTimer::singleShot(300, [&] {
            const QPageLayout::Unit u = unit == 1 ? QPageLayout::Inch : QPageLayout::Millimeter;
            seen = form.printing()->printer()->pageLayout().margins(u).top();
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        // PageSetup returns false once its dialog is closed rather than accepted.
        QVERIFY(!form.printing()->PageSetup());
        QCOMPARE(seen, shown);
        // A whole number of the dialog's unit survives the trip through the dialog unchanged.
        QCOMPARE(s.MarginTop, 1440.0);
        // 1000 twips is no whole unit of the dialog: it moves by less than one.
        QVERIFY(qAbs(s.MarginLeft - 1000) < (unit == 1 ? 1.44 : 0.57));
        QVERIFY(s.MarginLeft != 1000);
    }

    // Hidden text is in the document, not on paper: neither the Print
    // command nor the command line's PDF shows it, and the words around it
    // stand together as they would without it.
    void hiddenTextIsNotPrinted()
    {
        // Two hidden groups (\v), the first also in a large font; the hidden text keeps its
        // trailing space, so the visible words around it keep a single space between them.
        const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0 Visible "
                               "{\\v\\fs72 SECRET NOTE }words.\\par Second {\\v hidden}line.\\par}";
        TMainForm form;
        form.show();
        TDockableForm *doc = form.documents()->ActiveDocument();
        form.printing()->engine().ShowProgress = false;
        doc->Editor->setText(QString::fromLatin1(rtf));
        // The editor still holds the hidden text, so its absence from the PDF comes from printing
        // and not from loading.
        QVERIFY(doc->Editor->text().contains(QLatin1String("SECRET NOTE")));
        const QString pdf = m_dir.filePath(QStringLiteral("hidden.pdf"));
        form.printing()->askPdfFile = [&](const QString &) { return pdf; };
        form.findChild<QAction *>(QStringLiteral("FilePrintNow"))->trigger();
        QCOMPARE(pdftext::pages(pdf), 1);
        // One page, although the first hidden group asks for large type.
        QCOMPARE(pdftext::page(pdf, 1), QStringLiteral("Visible words. Second line."));

        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("memo.rtf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(rtf);
        f.close();
        QProcess p;
        // The same RTF converted by the program's command line in a separate process must drop the
        // hidden text in the same way.
        p.start(QStringLiteral(QUILLORA_BIN), {QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                              QStringLiteral("--outdir"), dir.path(), f.fileName()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(pdftext::page(dir.filePath(QStringLiteral("memo.pdf")), 1), QStringLiteral("Visible words. Second line."));
    }

    void convertToPdfUsesTheStoredSettings()
    {
        QTemporaryDir dir;
        const QString rtf = dir.filePath(QStringLiteral("letter.rtf"));
        QFile f(rtf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // \page forces a page break, so the PDF must have two pages.
        f.write("{\\rtf1\\ansi Dear reader,\\par \\page Second page.\\par}");
        f.close();
        // The child process finds its settings under XDG_CONFIG_HOME, here pointed into the
        // temporary directory, so the ini file below stands in for the stored settings.
        QDir().mkpath(dir.filePath(QStringLiteral("config/Velloran")));
        QFile ini(dir.filePath(QStringLiteral("config/Velloran/Quillora.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Print]\nHeader=Page {$PAGE}|{$TITLE}\nHeaderFormat=<|>\nPageNumberFormat=4\n");
        ini.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUILLORA_BIN), {QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                              QStringLiteral("--outdir"), dir.path(), rtf});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString pdf = dir.filePath(QStringLiteral("letter.pdf"));
        QCOMPARE(pdftext::pages(pdf), 2);
        QCOMPARE(pdftext::page(pdf, 1), QStringLiteral("Page I letter.rtf Dear reader,"));
        QCOMPARE(pdftext::page(pdf, 2), QStringLiteral("Page II letter.rtf Second page."));

        // A file that cannot be read leaves no PDF behind.
        p.start(QStringLiteral(QUILLORA_BIN), {QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                              QStringLiteral("--outdir"), dir.path(), dir.filePath("missing.rtf")});
        QVERIFY(p.waitForFinished(60000));
        // A file that cannot be read ends the conversion with exit code 1.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing.pdf"))));
    }
};

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
