#include "documents/Autosave.h"
#include "app/AutosaveControl.h"
#include "app/docking/DockableForm.h"
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "documents/RecentFiles.h"
#include "app/StoreMenus.h"
#include "documents/Templates.h"
#include "commands/ActionList.h"
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"
#include "settings/DataFolders.h"
#include "settings/SettingsLists.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include "TestFolders.h"

#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// Autosave and recovery, recent files, bookmarks and templates.
class TestAutosave : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_root; // where the running copies keep their autosave folders

    static QByteArray read(const QString &file)
    {
        QByteArray data;
        byteio::readFile(file, data);
        return data;
    }

    static int mode(const QString &path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    QStringList copyFolders() const
    {
        return QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Starts a copy of the program that autosaves three modified documents
    // (one of them sealed) and runs on; returns the folder it saved them in.
    QString startCopy(QProcess &copy)
    {
        copy.setProcessChannelMode(QProcess::SeparateChannels);
        copy.start(CRASH_HELPER, {m_dir.path()});
        QByteArray out;
        QDeadlineTimer deadline(20000);
        while (!out.contains('\n') && copy.waitForStarted() && !deadline.hasExpired()) {
            copy.waitForReadyRead(100);
            out += copy.readAllStandardOutput();
        }
        if (!out.startsWith("saved "))
            qWarning() << out << copy.readAllStandardError();
        return out.startsWith("saved ") ? QString::fromLocal8Bit(out.mid(6).trimmed()) : QString();
    }

    static void crash(QProcess &copy)
    {
        ::kill(pid_t(copy.processId()), SIGKILL);
        copy.waitForFinished();
    }

    // A new start of the program: the recovery question is answered by
    // `restore`, sealed copies are opened with their passphrase.
    struct Start
    {
        TMainForm form;
        QStringList questions;
        explicit Start(bool restore)
        {
            form.autosave()->confirm = [this, restore](const QString &q) {
                questions << q;
                return restore;
            };
            form.autosave()->passphrase = [] { return QByteArray("open sesame"); };
            form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        }
        // Shows the window and waits until a file handed to it at start is
        // open, which comes after the recovery offer.
        bool startWith(const QString &file)
        {
            form.openWhenStarted(file);
            form.show();
            return QTest::qWaitFor([&] { return form.documents()->ActiveDocument()->Path() == file; }, 10000);
        }
    };

private slots:
    void initTestCase()
    {
        useTemporaryUserFolders(m_dir);
        // Under the state folder, which survives logout, for the user alone.
        m_root = datafolders::autosaveFolder();
        QCOMPARE(m_root, m_dir.filePath("state/Velloran/Quillora/Autosave/"));
        QCOMPARE(mode(m_root), 0700);
        QCOMPARE(mode(m_dir.filePath("state")), 0700);
    }

    // Files opened by one test are not among the next one's recent files,
    // and a test that failed half-way leaves no copies for the next to find.
    void cleanup()
    {
        TSettingsStore store;
        settingslists::writeRecentFiles(store, {});
        for (const QString &name : copyFolders())
            QDir(m_root + name).removeRecursively();
    }

    void numberingAndRemoval()
    {
        const QString folder = m_dir.filePath("numbering");
        QDir().mkpath(folder);
        QString error;
        // Three documents, the second and third modified: copies 1 and 2.
        QVERIFY(autosave::write(folder, {{"/d/b.rtf", "{\\rtf1 b}", {}}, {"Untitled", "{\\rtf1 c}", {}}}, &error));
        QCOMPARE(read(autosave::fileName(folder, 1)), QByteArray("/d/b.rtf\r\n{\\rtf1 b}"));
        QCOMPARE(read(autosave::fileName(folder, 2)), QByteArray("Untitled\r\n{\\rtf1 c}"));
        QVERIFY(autosave::write(folder, {{"/d/a", "A", {}}, {"/d/b", "B", {}}, {"/d/c", "C", {}}}, &error));
        // A later tick with one modified document leaves the older 2 and 3.
        QVERIFY(autosave::write(folder, {{"/d/c", "C2", {}}}, &error));
        QCOMPARE(autosave::countRun(folder), 3);
        QCOMPARE(read(autosave::fileName(folder, 2)), QByteArray("/d/b\r\nB"));
        // A stray number after a gap survives the removal of the run, and
        // every removed file is overwritten first (seen through a hard link).
        QVERIFY(byteio::writeFileAtomically(autosave::fileName(folder, 5), "stray"));
        QCOMPARE(::link(QFile::encodeName(autosave::fileName(folder, 1)).constData(),
                        QFile::encodeName(folder + "/witness").constData()), 0);
        autosave::removeRun(folder);
        QCOMPARE(autosave::countRun(folder), 0);
        QVERIFY(QFileInfo::exists(autosave::fileName(folder, 5)));
        QVERIFY(!QFileInfo::exists(autosave::fileName(folder, 3)));
        QCOMPARE(read(folder + "/witness"), QByteArray("This file has been deleted!"));
    }

    void intervalZeroWritesNothing()
    {
        TMainForm form;
        form.settings().AutoSaveInterval = 0;
        form.ApplySettings();
        QVERIFY(!form.autosave()->isRunning());
        form.settings().AutoSaveInterval = 5;
        form.ApplySettings();
        QVERIFY(form.autosave()->isRunning());
        form.settings().AutoSaveInterval = 0;
        form.ApplySettings();
        QVERIFY(!form.autosave()->isRunning());
        // Nothing was saved, so not even a folder was made.
        QVERIFY(form.autosave()->saveCopies());
        QCOMPARE(copyFolders(), QStringList());
    }

    void recoveryAfterAKill()
    {
        // The copy writes its copies and is killed before it can clean up.
        QProcess copy;
        const QString folder = startCopy(copy);
        QVERIFY(folder.startsWith(m_root));
        QCOMPARE(mode(folder), 0700);
        crash(copy);
        QCOMPARE(autosave::countRun(folder), 3);
        // No plaintext of the sealed document on disk, and nothing for others to read.
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(!read(autosave::fileName(folder, i)).contains("Zebrafinch"));
            QCOMPARE(mode(autosave::fileName(folder, i)), 0600);
        }

        TMainForm form;
        QStringList questions;
        form.autosave()->confirm = [&questions](const QString &q) {
            questions << q;
            return true;
        };
        int asked = 0;
        form.autosave()->passphrase = [&asked] {
            ++asked;
            return QByteArray("open sesame");
        };
        form.show();
        QTRY_COMPARE(questions.size(), 1);
        QCOMPARE(questions.first(), QStringLiteral("Quillora has found automatically saved copies (3). Restore documents?"));
        QCOMPARE(asked, 1);
        const QList<TDockableForm *> docs = form.documents()->DocumentList();
        QCOMPARE(docs.size(), 3); // the first reused the untouched untitled window
        QCOMPARE(docs[0]->Path(), m_dir.filePath("letter.rtf"));
        QCOMPARE(docs[0]->Editor->text(), QStringLiteral("Dear Sir, the letter"));
        QCOMPARE(docs[0]->Format, DocumentFormat::RTF);
        QVERIFY(docs[0]->isModified());
        QCOMPARE(docs[1]->Path(), QStringLiteral("Untitled"));
        QCOMPARE(docs[1]->Format, DocumentFormat::TXT);
        QCOMPARE(docs[2]->Editor->text(), QStringLiteral("Zebrafinch hides here"));
        QCOMPARE(docs[2]->Format, DocumentFormat::ETF);
        QCOMPARE(docs[2]->passphrase(), QByteArray("open sesame"));
        QVERIFY(docs[2]->isModified());

        // A normal exit removes the copies it took over, and their folder.
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.close();
        QCOMPARE(autosave::countRun(folder), 0);
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(copyFolders(), QStringList());
    }

    // A copy that still runs keeps its autosave files: a second start neither
    // offers them nor deletes them at its exit. Once that copy is killed, the
    // next start offers them.
    void aRunningCopysFilesAreLeftAlone()
    {
        QProcess live, dead;
        const QString liveFolder = startCopy(live);
        const QString deadFolder = startCopy(dead);
        QVERIFY(!liveFolder.isEmpty() && !deadFolder.isEmpty() && liveFolder != deadFolder);
        crash(dead);
        QList<QByteArray> liveBytes;
        for (int i = 1; i <= 3; ++i)
            liveBytes << read(autosave::fileName(liveFolder, i));

        const QString file = m_dir.filePath("named.txt");
        QVERIFY(byteio::writeFileAtomically(file, "named"));
        {
            Start second(true);
            QVERIFY(second.startWith(file));
            QCOMPARE(second.questions,
                     QStringList{"Quillora has found automatically saved copies (3). Restore documents?"});
            QCOMPARE(second.form.documents()->DocumentList().size(), 4);
            // While it runs, a third start finds nothing to offer.
            Start third(true);
            QVERIFY(third.startWith(file));
            QCOMPARE(third.questions, QStringList());
            // The second copy autosaves the documents it restored, in a
            // folder of its own.
            QVERIFY(second.form.autosave()->saveCopies());
            QVERIFY(second.form.autosave()->folder() != liveFolder);
            third.form.close();
            second.form.close();
        }
        QVERIFY(!QFileInfo::exists(deadFolder));
        QCOMPARE(live.state(), QProcess::Running);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(read(autosave::fileName(liveFolder, i)), liveBytes[i - 1]);
        QCOMPARE(copyFolders(), QStringList{QFileInfo(liveFolder).fileName()});

        crash(live);
        {
            Start next(false);
            QVERIFY(next.startWith(file));
            QCOMPARE(next.questions,
                     QStringList{"Quillora has found automatically saved copies (3). Restore documents?"});
            // Declined: the files stay until this copy ends normally.
            QCOMPARE(autosave::countRun(liveFolder), 3);
            next.form.close();
        }
        QCOMPARE(copyFolders(), QStringList());
    }

    // The question is on the screen before the file named on the command line
    // is opened, and that file opens after the restored documents.
    void recoveryQuestionComesBeforeTheCommandLineFile()
    {
        QProcess copy;
        QVERIFY(!startCopy(copy).isEmpty());
        crash(copy);
        const QString file = m_dir.filePath("command-line.txt");
        QVERIFY(byteio::writeFileAtomically(file, "named on the command line"));

        TMainForm form;
        form.autosave()->passphrase = [] { return QByteArray("open sesame"); };
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        QString question;
        QStringList openWhileAsked;
        QTimer answer;
        connect(&answer, &QTimer::timeout, &form, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !question.isEmpty())
                return;
            question = box->text();
            for (TDockableForm *doc : form.documents()->DocumentList())
                openWhileAsked << doc->Path();
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        answer.start(20);
        // Named after the window is up, as a copy started meanwhile hands it over.
        form.show();
        form.openWhenStarted(file);
        QTRY_COMPARE_WITH_TIMEOUT(form.documents()->DocumentList().size(), 4, 10000);
        QCOMPARE(question, QStringLiteral("Quillora has found automatically saved copies (3). Restore documents?"));
        QCOMPARE(openWhileAsked, QStringList{"Untitled"});
        QStringList paths;
        for (TDockableForm *doc : form.documents()->DocumentList())
            paths << doc->Path();
        QCOMPARE(paths, (QStringList{m_dir.filePath("letter.rtf"), "Untitled", m_dir.filePath("secret.etf"), file}));
        QCOMPARE(form.documents()->ActiveDocument()->Editor->text(), QStringLiteral("named on the command line"));
        form.close();
        QCOMPARE(copyFolders(), QStringList());
    }

    void recentFiles()
    {
        TRecentFiles list(4);
        for (const char *name : {"D", "C", "B", "A"})
            list.add(QLatin1String(name));
        QCOMPARE(list.files(), (QStringList{"A", "B", "C", "D"}));
        QVERIFY(list.add("E"));
        QCOMPARE(list.files(), (QStringList{"E", "A", "B", "C"}));
        QVERIFY(!list.add("B"));
        QCOMPARE(list.files(), (QStringList{"E", "A", "B", "C"}));
        TRecentFiles paths(4, {"C:/Docs/a.TXT"});
        QVERIFY(!paths.add("c:/docs/A.txt"));
        QCOMPARE(paths.files().size(), 1);

        // Through the window: entries in the File menu, written at once.
        TMainForm form;
        TStoreMenus *stores = form.stores();
        for (const QString &f : QStringList{"/w/one.txt", "/w/two.rtf"})
            stores->AddRecentFile(f);
        QCOMPARE(stores->recentEntries().size(), 4);
        QCOMPARE(stores->recentEntries()[0]->text(), QStringLiteral("&1 two.rtf"));
        QCOMPARE(stores->recentEntries()[0]->statusTip(), QStringLiteral("Open this document: /w/two.rtf"));
        QVERIFY(stores->recentEntries()[1]->isVisible());
        QVERIFY(!stores->recentEntries()[2]->isVisible());
        TSettingsStore store;
        QCOMPARE(settingslists::readRecentFiles(store, 4), (QStringList{"/w/two.rtf", "/w/one.txt"}));
        // Opening a file puts it in the list; the Open button lists the same.
        const QString file = m_dir.filePath("opened.txt");
        QVERIFY(byteio::writeFileAtomically(file, "x"));
        QVERIFY(form.files()->OpenDocument(file, DocumentFormat::TXT));
        QCOMPARE(stores->recentFiles().files().first(), file);
        emit stores->openDropDown()->aboutToShow();
        QCOMPARE(stores->openDropDown()->actions().size(), 3);
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    }

    void bookmarks()
    {
        const QString file = m_dir.filePath("marked.txt");
        QVERIFY(byteio::writeFileAtomically(file, "0123456789 bookmarked text"));
        TMainForm form;
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        TStoreMenus *stores = form.stores();
        QStringList answers = {"first", "second"};
        stores->askText = [&answers](const QString &caption, const QString &, const QString &text) {
            return caption == QLatin1String("New Bookmark") && text == QLatin1String("marked.txt") ? answers.takeFirst()
                                                                                                  : QString();
        };
        QVERIFY(form.files()->OpenDocument(file, DocumentFormat::TXT));
        TDockableForm *doc = form.documents()->ActiveDocument();
        doc->Editor->setSelection(3, 0);
        stores->AddBookmark(doc);
        doc->Editor->setSelection(5, 0);
        stores->AddBookmark(doc);
        // Closing the document moves both to the caret's last place.
        doc->Editor->setSelection(11, 0);
        form.documents()->Close(doc);
        TSettingsStore store;
        const QList<TBookmark> marks = settingslists::readBookmarks(store);
        QCOMPARE(marks.size(), 2);
        for (const TBookmark &m : marks) {
            QCOMPARE(m.path, file);
            QCOMPARE(m.position, 11);
        }
        // Choosing one opens the file at its place; the menu lists them.
        stores->openBookmark("&second");
        QCOMPARE(form.documents()->ActiveDocument()->Path(), file);
        QCOMPARE(form.documents()->ActiveDocument()->Editor->selStart(), 11);
        QMenu *edit = form.actions()->menu("EditMenu");
        emit edit->aboutToShow();
        QStringList captions;
        for (QAction *a : edit->actions())
            if (a->property("bookmarkEntry").toBool() && !a->isSeparator())
                captions << a->text();
        QCOMPARE(captions, (QStringList{"first", "second"}));
        QVERIFY(form.actions()->action("EditAddBookmark")->isEnabled());
    }

    void templatesMenu()
    {
        TMainForm form;
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.settings().TemplatesFolder = m_dir.filePath("templates/");
        QMenu *menu = form.actions()->menu("TemplatesMenu");
        auto entries = [menu] {
            QStringList out;
            for (QAction *a : menu->actions())
                if (a->property("templateEntry").toBool())
                    out << a->text() + (a->isEnabled() ? "" : " (disabled)");
            return out;
        };
        emit menu->aboutToShow();
        QCOMPARE(entries(), QStringList{"(Empty) (disabled)"});
        QVERIFY(!form.actions()->action("ToolsRemoveTemplate")->isEnabled());

        form.documents()->ActiveDocument()->Editor->setText("Dear reader,");
        form.stores()->askText = [](const QString &caption, const QString &, const QString &) {
            return caption == QLatin1String("New Template") ? QStringLiteral("Letter") : QString();
        };
        form.actions()->action("ToolsTemplate")->trigger();
        QVERIFY(QFileInfo::exists(m_dir.filePath("templates/Letter.etm")));
        QCOMPARE(form.documents()->ActiveDocument()->Path(), QStringLiteral("Untitled"));
        QVERIFY(templates::save(m_dir.filePath("templates"), "Memo", "{\\rtf1 memo}"));
        emit menu->aboutToShow();
        QCOMPARE(entries(), (QStringList{"Memo", "Letter"})); // the listing reversed
        // Choosing a template fills a new document (this one is modified).
        form.documents()->ActiveDocument()->setModified(true);
        form.stores()->newFromTemplate("&Memo");
        QCOMPARE(form.documents()->DocumentList().size(), 2);
        QCOMPARE(form.documents()->ActiveDocument()->Editor->text(), QStringLiteral("memo"));

        // "Normal" starts every later new document.
        form.documents()->ActiveDocument()->Editor->setText("From Normal");
        form.actions()->action("ToolsSaveAsNormal")->trigger();
        form.actions()->action("FileNewCmd")->trigger();
        QCOMPARE(form.documents()->ActiveDocument()->Editor->text(), QStringLiteral("From Normal"));
    }
};

QTEST_MAIN(TestAutosave)
#include "tst_autosave.moc"
