/*
 * Runs TDocumentFiles' open, save, backup, encryption, delete, refresh and import commands against
 * files in a temporary folder. Every dialog is replaced through the ui callbacks by a lambda that
 * records what it was asked and returns the answer the test preset. init builds a fresh page
 * control, document set and files object with one untitled tab for each test, so each test starts
 * from a single window. Save filter numbers are 1-based: the preselected filter 2 shows as combo
 * index 1.
 */
#include "app/docking/DockableForm.h"
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/docking/PageControl.h"
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"
#include "settings/DataFolders.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QDir>
#include "TestFolders.h"

#include <QTest>
#include <QTextDocument>

#include <csignal>
#include <sys/resource.h>

// The file commands against real files, with the dialogs answered by the test.
class TestDocumentFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TPageControl *m_pages = nullptr;
    TDocumentSet *m_set = nullptr;
    TDocumentFiles *m_files = nullptr;
    TSettings m_settings;

    // What the dialogs were asked, and what they answer.
    QStringList m_reports, m_questions, m_saveProposals;
    // The filter each save dialog had preselected when it opened, one entry per dialog.
    QList<int> m_saveFilters;
    QStringList m_openAnswer;
    int m_openFilterAnswer = 1;
    QString m_saveAnswer;
    int m_saveFilterAnswer = 0; // 0: keep the preselection
    bool m_confirmAnswer = true;
    // Answers for successive passphrase prompts, one taken per prompt; once it is empty the prompt
    // returns an empty array, which the tests use as Cancel.
    QList<QByteArray> m_passphrases;
    // Counts encoding prompts, so tests can show when the question is skipped.
    int m_encodingAsked = 0;
    int m_encodingAnswer = 0;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    static void write(const QString &file, const QByteArray &data) { QVERIFY(byteio::writeFileAtomically(file, data)); }
    static QByteArray read(const QString &file)
    {
        QByteArray data;
        byteio::readFile(file, data);
        return data;
    }
    // The set's current document; init's untitled tab means there is always one.
    TDockableForm *active() const { return m_set->ActiveDocument(); }

private slots:
    void initTestCase()
    {
        useTemporaryUserFolders(m_dir);
    }

    void init()
    {
        TSettingsStore store;
        // Options are reloaded into the shared m_settings for each test, so values that a test
        // changes do not carry over through this path.
        LoadOptions(store, m_settings, datafolders::applicationDataHome());
        m_pages = new TPageControl;
        m_pages->resize(600, 400);
        m_set = new TDocumentSet(m_pages, m_pages);
        // When the set reports it has been emptied, the document it hands over is initialised with
        // the current settings; this is what gives the reset last document the template text
        // checked after CloseAll.
        connect(m_set, &TDocumentSet::emptied, m_set, [this](TDockableForm *doc) { doc->initDocument(m_settings); });
        m_files = new TDocumentFiles(m_set, m_settings, m_pages);
        // The set's own save requests go through the files object, and askSave answers No, so
        // closing a modified document discards it without a prompt.
        m_set->save = [this](TDockableForm *doc) { return m_files->Save(doc); };
        m_set->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        m_reports.clear();
        m_questions.clear();
        m_saveProposals.clear();
        m_saveFilters.clear();
        m_passphrases.clear();
        m_encodingAsked = 0;
        m_confirmAnswer = true;
        m_saveFilterAnswer = 0;
        auto &ui = m_files->ui;
        ui.report = [this](const QString &text, bool) { m_reports << text; };
        ui.confirm = [this](const QString &text, bool) {
            m_questions << text;
            return m_confirmAnswer;
        };
        // The open dialog reports m_openFilterAnswer as the chosen filter (1 picks by extension, 2
        // forces RTF) and returns the preset file list.
        ui.openFiles = [this](const QString &, const QString &, int *filter, bool) {
            *filter = m_openFilterAnswer;
            return m_openAnswer;
        };
        ui.saveFile = [this](const QString &, const QString &, const QString &proposed, int *filter, const QString &) {
            m_saveProposals << proposed;
            m_saveFilters << *filter;
            // A zero answer leaves the dialog's preselected filter as the choice.
            if (m_saveFilterAnswer)
                *filter = m_saveFilterAnswer;
            return m_saveAnswer;
        };
        ui.passphrase = [this] { return m_passphrases.isEmpty() ? QByteArray() : m_passphrases.takeFirst(); };
        ui.encoding = [this](bool) {
            ++m_encodingAsked;
            return m_encodingAnswer;
        };
        // Every test starts with one untouched untitled window, which an open may reuse.
        m_set->NewTab(QStringLiteral("Untitled"));
    }
    // Only m_pages is deleted here; init replaces all three pointers before the next test.
    void cleanup() { delete m_pages; }

    void openChoosesTheFormatByFilter()
    {
        // The upper-case extension still selects TXT through the extension filter, and the
        // RTF-like braces load as literal text.
        const QString file = path("a.TXT");
        write(file, "{\\b not rich} plain\r\nsecond");
        m_openAnswer = {file};
        m_openFilterAnswer = 1; // All Supported Formats: by the extension
        m_files->Open();
        QCOMPARE(active()->Path(), file);
        QCOMPARE(active()->Format, DocumentFormat::TXT);
        QCOMPARE(active()->Editor->text(), QStringLiteral("{\\b not rich} plain\r\nsecond"));
        QVERIFY(!active()->isModified());
        QCOMPARE(m_set->DocumentList().size(), 1); // the untouched untitled window took it

        // The same file through the RTF filter: rich text falls back to plain
        // text, and the document's format becomes RTF.
        m_set->CloseAll();
        // Filter 2 forces RTF; the content is not valid RTF, so it is loaded as plain text while
        // the format still becomes RTF.
        m_openFilterAnswer = 2;
        m_files->Open();
        QCOMPARE(active()->Format, DocumentFormat::RTF);
        QCOMPARE(active()->Editor->text(), QStringLiteral("{\\b not rich} plain\r\nsecond"));

        // Missing: a warning, nothing opened.
        QVERIFY(!m_files->OpenDocument(path("gone.txt"), DocumentFormat::TXT));
        // The report is the path, a CRLF, then the message; the window count stays 1.
        QCOMPARE(m_reports, QStringList{path("gone.txt") + "\r\nDocument not found!"});
        QCOMPARE(m_set->DocumentList().size(), 1);
    }

    void reopeningAndReusingWindows()
    {
        const QString a = path("r.txt");
        write(a, "from disk");
        QVERIFY(m_files->OpenDocument(a, DocumentFormat::TXT));
        TDockableForm *doc = active();
        doc->Editor->setText("edited");
        doc->setModified(true);

        // Already open: the revert question; No changes nothing.
        m_confirmAnswer = false;
        // r.txt is already open and modified, so opening it again asks about reverting instead of
        // adding a window.
        QVERIFY(!m_files->OpenDocument(a, DocumentFormat::TXT));
        QCOMPARE(m_questions, QStringList{a + "\r\nDo you want to revert to the saved copy?"});
        QCOMPARE(doc->Editor->text(), QStringLiteral("edited"));
        m_confirmAnswer = true;
        QVERIFY(m_files->OpenDocument(a, DocumentFormat::TXT));
        QCOMPARE(doc->Editor->text(), QStringLiteral("from disk"));
        QVERIFY(!doc->isModified());
        QCOMPARE(m_set->DocumentList().size(), 1);

        // A typed-into untitled document is kept; the file gets a new tab.
        m_set->NewTab(QStringLiteral("Untitled"));
        // Marking the new untitled tab modified stops it from being reused, so b.txt lands in a
        // third tab.
        active()->Editor->setText("typing");
        active()->setModified(true);
        const QString b = path("b.txt");
        write(b, "bee");
        QVERIFY(m_files->OpenDocument(b, DocumentFormat::TXT));
        QCOMPARE(m_set->DocumentList().size(), 3);
        QCOMPARE(m_set->DocumentList()[1]->Editor->text(), QStringLiteral("typing"));
        QCOMPARE(m_pages->tabText(2), QStringLiteral("b.txt"));
    }

    void saveAsOnUntitledAndTheFilters()
    {
        // With DefaultExt "txt", the untitled document that CloseAll leaves behind has the TXT
        // format.
        m_settings.DefaultExt = QStringLiteral("txt");
        m_set->CloseAll();
        TDockableForm *doc = active();
        QCOMPARE(doc->Format, DocumentFormat::TXT);
        doc->Editor->setText("saved text");
        doc->setModified(true);
        m_saveAnswer = path("notes.txt");
        QVERIFY(m_files->Save(doc));
        QCOMPARE(m_saveProposals, QStringList{"Untitled"});
        // Filter 5 is All Files, chosen because the proposed name has no extension a filter
        // recognises.
        QCOMPARE(m_saveFilters, QList<int>{5}); // text, but "Untitled" has no known extension
        QCOMPARE(doc->Path(), path("notes.txt"));
        QCOMPARE(doc->ShortName(), QStringLiteral("notes.txt"));
        QVERIFY(!doc->isModified());
        QCOMPARE(read(path("notes.txt")), QByteArray("saved text"));

        // Save As proposes the text filter now the name ends in .txt; the
        // Enhanced Text Format filter makes it an ETF document.
        m_saveAnswer = path("notes.etf");
        // Answering filter 3 (Enhanced Text Format) turns the document into ETF, whatever the
        // name's extension.
        m_saveFilterAnswer = 3;
        QVERIFY(m_files->SaveAs(doc));
        QCOMPARE(m_saveFilters.last(), 2);
        QCOMPARE(doc->Format, DocumentFormat::ETF);
        QVERIFY(read(path("notes.etf")).startsWith("\x01" "BZh9"));

        // Cancelled: nothing changes.
        m_saveAnswer.clear();
        // An empty answer from the save dialog is a cancel: false, and the path stays as it was.
        QVERIFY(!m_files->SaveAs(doc));
        QCOMPARE(doc->Path(), path("notes.etf"));
    }

    void saveDialogNameFollowsTheFilter()
    {
        // The dialog has no parent, so the unique_ptr owns it. Preselected filter 2 and the name
        // notes.txt give the starting state checked below.
        std::unique_ptr<QFileDialog> dialog(TDocumentFiles::makeSaveDialog(
            nullptr, QString(), kSaveFilter, m_dir.path(), QStringLiteral("notes.txt"), 2, QStringLiteral("rtf")));
        // The object names are those of Qt's widget-based file dialog; the lookups succeed only
        // when that dialog is used and not a native one.
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(box && types);
        QCOMPARE(box->text(), QStringLiteral("notes.txt"));
        QCOMPARE(types->currentIndex(), 1);
        types->setCurrentIndex(2);
        // Setting the index from code does not emit the activation signals, so the test emits
        // textActivated itself, as a user's pick would.
        emit types->textActivated(types->currentText());
        QCOMPARE(box->text(), QStringLiteral("notes.etf"));
        types->setCurrentIndex(4); // All Files leaves the name alone
        emit types->textActivated(types->currentText());
        QCOMPARE(box->text(), QStringLiteral("notes.etf"));
    }

    void backupsAndUnicode()
    {
        const QString file = path("a.txt");
        write(file, "old contents");
        QVERIFY(m_files->OpenDocument(file, DocumentFormat::TXT));
        TDockableForm *doc = active();
        doc->Editor->setText(QStringLiteral("new Ω"));
        // Backup mode 2 copies the old file next to it, with ".bak" placed before the extension
        // (a.txt to a.bak.txt).
        m_settings.Backup = 2;
        QVERIFY(m_files->Save(doc));
        QCOMPARE(read(path("a.bak.txt")), QByteArray("old contents"));

        // A backup folder that does not exist refuses the save.
        m_settings.Backup = 4;
        // Mode 4 backs up into BackupFolder; a missing folder makes Save fail with one report,
        // leaves the document modified and the old bytes on disk, and does not create the folder.
        m_settings.BackupFolder = path("no-such-folder");
        doc->Editor->setText("newer");
        doc->setModified(true);
        QVERIFY(!m_files->Save(doc));
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(doc->isModified());
        QCOMPARE(read(file), QByteArray("new \xCE\xA9"));
        QVERIFY(!QFileInfo::exists(path("no-such-folder")));
        QDir().mkpath(path("backups"));
        m_settings.BackupFolder = path("backups");
        QVERIFY(m_files->Save(doc));
        // The backup holds the previous saved contents, not the text that is being saved.
        QCOMPARE(read(path("backups/a.txt")), QByteArray("new \xCE\xA9"));

        m_settings.Backup = 0;
        m_settings.Encoding = 2; // Unicode
        // Save keeps the encoding the file was read in; Save As takes the setting.
        QVERIFY(m_files->Save(doc));
        QCOMPARE(read(file), QByteArray("newer"));
        m_saveAnswer = file;
        m_saveFilterAnswer = 2;
        QVERIFY(m_files->SaveAs(doc));
        // Save As applies the Encoding setting, so the file now starts with a different byte
        // prefix, not the plain text.
        QVERIFY(read(file).startsWith("\xFF\xFEn\0e\0w\0"));
        // The document is unmodified, and the confirm answer is still Yes, so it is reverted;
        // reading the re-encoded file gives back the same text.
        QVERIFY(m_files->OpenDocument(file, DocumentFormat::TXT)); // revert: Yes
        QCOMPARE(doc->Editor->text(), QStringLiteral("newer"));

        // "Ask": the encoding question once per text file, not for RTF.
        m_settings.Encoding = 3;
        // Encoding 3 asks; answering 2 reads the file the way it was written.
        m_encodingAnswer = 2;
        QVERIFY(m_files->OpenDocument(file, DocumentFormat::TXT));
        QCOMPARE(m_encodingAsked, 1);
        QCOMPARE(doc->Editor->text(), QStringLiteral("newer"));
        write(path("r.rtf"), "{\\rtf1 rich}");
        QVERIFY(m_files->OpenDocument(path("r.rtf"), DocumentFormat::RTF));
        QCOMPARE(m_encodingAsked, 1);
    }

    void interruptedSaveKeepsThePreviousFile()
    {
        // The file sits alone in its own folder, so the listing at the end can show that no
        // temporary file was left.
        QDir(m_dir.path()).mkdir(QStringLiteral("full"));
        const QString file = path("full/big.rtf");
        QByteArray previous = "{\\rtf1 the previous version\\par}";
        write(file, previous);
        QVERIFY(m_files->OpenDocument(file, DocumentFormat::RTF));
        TDockableForm *doc = active();
        // 4000 lines of 61 characters is 244,000 characters, far past the 64 KiB file-size limit
        // set below.
        doc->Editor->setText(QString(QString(60, QLatin1Char('x')) + QLatin1Char('\n')).repeated(4000));
        doc->setModified(true);

        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; while it
        // is ignored, the write fails with EFBIG ("File too large") instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 64 * 1024; // the disk is "full" half-way through
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved = m_files->Save(doc);
        // The limit and handler are restored before any check, since a failing QVERIFY returns at
        // once and would leave them in force for later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!saved);
        QCOMPARE(read(file), previous);
        // The system error text is added to the report after a second CRLF.
        QCOMPARE(m_reports, QStringList{file + "\r\nCannot save the document!\r\nFile too large"});
        QVERIFY(doc->isModified());
        QCOMPARE(QDir(path("full")).entryList(QDir::Files), (QStringList{"big.rtf"}));
    }

    void encryptedDocumentsInEveryMode_data()
    {
        QTest::addColumn<int>("mode");
        // One row for each EtfMode 0 to 3; modes 2 and 3 also get a passphrase.
        for (int mode = 0; mode < 4; ++mode)
            QTest::newRow(qPrintable(QString::number(mode))) << mode;
    }
    void encryptedDocumentsInEveryMode()
    {
        QFETCH(int, mode);
        const QString file = path(QStringLiteral("sealed%1.etf").arg(mode));
        TDockableForm *doc = active();
        doc->Editor->setText(QStringLiteral("secret ünïcode text"));
        doc->EtfMode = quint8(mode);
        doc->setPassphrase(mode >= 2 ? QByteArray("Pass Word ") : QByteArray());
        m_saveAnswer = file;
        m_saveFilterAnswer = 3;
        QVERIFY(m_files->SaveAs(doc));
        // The file's first byte is the EtfMode it was written with.
        QCOMPARE(quint8(read(file).at(0)), quint8(mode));
        m_set->CloseAll();

        // The right passphrase opens it and becomes the document's.
        m_set->NewTab(QStringLiteral("Untitled"))->Editor->setText("keep me");
        // The typed-into tab is not reused, so a successful open adds exactly one window to this
        // count.
        const int windows = int(m_set->DocumentList().size());
        m_passphrases = {QByteArray("Pass Word ")};
        QVERIFY(m_files->OpenDocument(file, DocumentFormat::ETF));
        QCOMPARE(active()->Editor->text(), QStringLiteral("secret ünïcode text"));
        QCOMPARE(active()->EtfMode, quint8(mode));
        QCOMPARE(active()->passphrase(), mode >= 2 ? QByteArray("Pass Word ") : QByteArray());
        QCOMPARE(m_set->DocumentList().size(), windows + 1);
        m_set->Close(active());
        if (mode < 2)
            return;

        // A wrong one (case and blanks count): warned once, no window left.
        m_passphrases = {QByteArray("pass word ")};
        QVERIFY(!m_files->OpenDocument(file, DocumentFormat::ETF));
        QCOMPARE(m_reports, QStringList{"Invalid passphrase! Access denied!"});
        // The window made for the failed open goes away only after queued events run, which
        // QTRY_COMPARE lets happen while it polls.
        QTRY_COMPARE(m_set->DocumentList().size(), windows);
        // The emptied queue shows a wrong passphrase is asked for once, not again.
        QVERIFY(m_passphrases.isEmpty());
        // Cancelled: nothing said, no window either.
        QVERIFY(!m_files->OpenDocument(file, DocumentFormat::ETF));
        // No passphrase is queued now, so the prompt returns empty: a silent cancel that adds no
        // report.
        QCOMPARE(m_reports.size(), 1);
        QTRY_COMPARE(m_set->DocumentList().size(), windows);
        QCOMPARE(m_set->DocumentList().last()->Editor->text(), QStringLiteral("keep me"));
    }

    void deleteAndRefresh()
    {
        // An untitled document has no file: a file called "Untitled" stays.
        const QString decoy = QDir::current().filePath(QStringLiteral("Untitled"));
        // A relative "Untitled" would resolve in the current folder, so a decoy file there shows
        // the command never treats the name as a file. A file that already existed is left alone.
        const bool hadDecoy = QFileInfo::exists(decoy);
        if (!hadDecoy)
            write(decoy, "not ours");
        m_files->DeleteDocument(active());
        QCOMPARE(m_questions, QStringList{"Are you sure you want to delete Untitled?"});
        QVERIFY(QFileInfo::exists(decoy));
        if (!hadDecoy)
            QFile::remove(decoy);
        QCOMPARE(m_set->DocumentList().size(), 1);

        const QString file = path("d.txt");
        write(file, "on disk");
        QVERIFY(m_files->OpenDocument(file, DocumentFormat::TXT));
        TDockableForm *doc = active();
        doc->Editor->setText("changed");
        doc->setModified(true);
        // Refresh asks to save first (the set's question); No reloads from disk.
        int asked = 0;
        m_set->askSave = [&asked](TDockableForm *) {
            ++asked;
            return TDocumentSet::Answer::No;
        };
        m_files->RefreshFromDisk(active());
        QCOMPARE(asked, 1);
        QCOMPARE(active()->Editor->text(), QStringLiteral("on disk"));
        QCOMPARE(active()->Path(), file);
        // Cancel stops the refresh and keeps the edited text.
        m_set->askSave = [](TDockableForm *) { return TDocumentSet::Answer::Cancel; };
        active()->Editor->setText("again");
        active()->setModified(true);
        m_files->RefreshFromDisk(active());
        QCOMPARE(active()->Editor->text(), QStringLiteral("again"));

        m_questions.clear();
        m_files->DeleteDocument(active());
        // For a saved document the question names the full path; after deletion the document
        // becomes Untitled again.
        QCOMPARE(m_questions, QStringList{"Are you sure you want to delete " + file + "?"});
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(active()->Path(), QStringLiteral("Untitled"));
    }

    void saveSelectedAndInsertTextFile()
    {
        TDockableForm *doc = active();
        doc->Editor->setText("one two three");
        // With no selection SaveSelected returns false.
        QVERIFY(!m_files->SaveSelected(doc)); // nothing selected
        // Start 4, length 3 selects "two" in "one two three".
        doc->Editor->setSelection(4, 3);
        m_saveAnswer = path("part.txt");
        m_saveFilterAnswer = 2;
        QVERIFY(m_files->SaveSelected(doc));
        QCOMPARE(read(path("part.txt")), QByteArray("two"));
        // Saving a selection writes only those characters and leaves the document's own path
        // untouched.
        QCOMPARE(doc->Path(), QStringLiteral("Untitled"));

        write(path("insert.txt"), "inserted \xC3\xA9\r\nline");
        m_openAnswer = {path("insert.txt")};
        doc->Editor->setSelection(4, 3);
        // The file's text replaces the selection, CRLF and all, and the selection start stays at
        // 4.
        m_files->InsertTextFile(doc);
        QCOMPARE(doc->Editor->text(), QStringLiteral("one inserted é\r\nline three"));
        QCOMPARE(doc->Editor->selStart(), 4);
    }

    void newDocumentsStartFromNormalTemplate()
    {
        QDir().mkpath(path("templates"));
        // The templates folder is given with a trailing slash; a new tab is plain until Normal.etm
        // exists there.
        m_settings.TemplatesFolder = path("templates/");
        m_set->NewTab(QStringLiteral("Untitled"));
        QCOMPARE(active()->Editor->text(), QString()); // no template yet
        write(path("templates/Normal.etm"), "{\\rtf1 Dear {\\b Sir},\\par}");
        TDockableForm *doc = m_set->NewTab(QStringLiteral("Untitled"));
        // The template is RTF, so only its text shows; loading it neither marks the document
        // modified nor leaves an undo step.
        QCOMPARE(doc->Editor->text(), QStringLiteral("Dear Sir,"));
        QVERIFY(!doc->isModified());
        QVERIFY(!doc->Editor->canUndo());
        // The reset last document starts from it too.
        m_set->CloseAll();
        QCOMPARE(active()->Editor->text(), QStringLiteral("Dear Sir,"));
        QVERIFY(!active()->isModified());
        // The folder is cleared so the template does not reach later tests through m_settings.
        m_settings.TemplatesFolder.clear();
    }

    void importFallsBackForWrite()
    {
        // Not a Write file at all: the converter refuses it, and plain loading
        // still brings the text in.
        write(path("old.wri"), "{\\rtf1 written {\\b long} ago}");
        // Import(5) is the Write import; the file is really RTF, so the converter refuses it and
        // plain loading takes over without a report.
        m_openAnswer = {path("old.wri")};
        m_files->Import(5);
        // The converters run in the background: their answer comes later.
        QTRY_COMPARE(m_set->DocumentList().size(), 2);
        // The imported document stays Untitled, so a later save cannot overwrite the source.
        QVERIFY(m_reports.isEmpty());
        QCOMPARE(active()->Editor->text(), QStringLiteral("written long ago"));
        QCOMPARE(active()->Path(), QStringLiteral("Untitled"));

        // A Lotus import of something that is not a worksheet: the new
        // window goes again and the converter error is shown.
        write(path("sheet.wk1"), "plain words");
        // Import(4) is the Lotus import; a text file is no worksheet, so the error is reported and
        // the extra window goes, leaving two.
        m_openAnswer = {path("sheet.wk1")};
        m_files->Import(4);
        QTRY_COMPARE(m_reports.size(), 1);
        QVERIFY(m_reports.first().startsWith("Converter Error!\r\n\r\nPossible reasons include:"));
        QTRY_COMPARE(m_set->DocumentList().size(), 2);
    }
};

// Widgets are created, so this test needs a full GUI application.
QTEST_MAIN(TestDocumentFiles)
#include "tst_documentfiles.moc"
