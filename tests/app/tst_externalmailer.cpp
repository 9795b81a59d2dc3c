// Sending through the desktop's mail program ("ExternalMailer" on): the two
// commands run xdg-email, here a stub first on PATH that records the
// arguments it was given and copies the attachment; with no xdg-email at
// all nothing happens.
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

// Every test drives the one main window built in initTestCase, and QtTest runs the slots in the
// order they are declared. So tabs pile up across tests, and the stub stays first on PATH except
// while missingMailProgram runs.
class TstExternalMailer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Created in initTestCase after PATH is changed, and reset in cleanupTestCase before PATH is
    // put back.
    std::unique_ptr<TMainForm> m_form;
    // The PATH found at start-up, used both to build the stub-first PATH and to restore it.
    QByteArray m_path;

    // Holds the stub named xdg-email; being first on PATH, it is found before any real one.
    QString stubFolder() const { return m_dir.filePath("bin"); }
    // The stub writes each argument here followed by a NUL, then touches a sibling ".done" file as
    // its very last step.
    QString record() const { return m_dir.filePath("args"); }
    // When the second argument is --attach, the stub copies the third argument's file here, so the
    // attachment can be inspected after the program has moved on.
    QString copy() const { return m_dir.filePath("attached"); }

    // The arguments the stub was run with, once it has been run.
    QStringList recorded() const
    {
        // The marker is touched after the record and the copy are written, so once it exists both
        // are complete; waits at most 10 seconds. Returning "<not run>" makes a failing QCOMPARE
        // show that instead of an empty list.
        if (!QTest::qWaitFor([this] { return QFileInfo::exists(record() + ".done"); }, 10000))
            return {QStringLiteral("<not run>")};
        QStringList args;
        // Every argument ends in a NUL, so "--utf8\0--body\0x\0" splits into "--utf8", "--body",
        // "x" and one empty piece.
        for (const QByteArray &a : fileBytes(record()).split('\0'))
            args << QString::fromUtf8(a);
        args.removeLast(); // after the last NUL
        return args;
    }

    void choose(const QString &command)
    {
        // Clears the previous run's files, so recorded() cannot return stale arguments at once.
        QFile::remove(record());
        QFile::remove(record() + ".done");
        QFile::remove(copy());
        QMenu *tools = m_form->actions()->menu("ToolsMenu");
        QVERIFY(clickMenuItem(m_form->menuBar(), tools, menuEntry(tools, command)));
    }

    TRichEditPro *typed(const QString &text)
    {
        // Each call adds a fresh untitled tab; the tests then treat ActiveDocument as that tab.
        m_form->documents()->NewTab(TDockableForm::untitledName());
        TRichEditPro *e = m_form->documents()->ActiveDocument()->Editor;
        // Without focus the typed keys would not reach the editor.
        e->setFocus();
        typeText(e, text);
        return e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        useTemporaryUserFolders(m_dir);
        QDir().mkpath(stubFolder());
        const QString stub = stubFolder() + "/xdg-email";
        // The stub writes each argument with printf '%s\0', copies $3 only when $2 is --attach,
        // and touches the marker last; the paths are wrapped in single quotes.
        writeFile(stub, "#!/bin/sh\n"
                        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + QFile::encodeName(record()) + "'\n"
                        "if [ \"$2\" = --attach ]; then cp \"$3\" '" + QFile::encodeName(copy()) + "'; fi\n"
                        "touch '" + QFile::encodeName(record()) + ".done'\n");
        // Owner read, write and execute only; without the execute bit the shell lookup cannot run
        // the stub.
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        // Must happen before TMainForm is created; entries are joined with ':' as on POSIX
        // systems.
        qputenv("PATH", QFile::encodeName(stubFolder()) + ":" + m_path);
        m_form = std::make_unique<TMainForm>();
        // Answering No means closing a modified document never waits on a modal question.
        m_form->documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        m_form->settings().ExternalMailer = true;
        m_form->show();
        // The window has to be active before menu clicks reach it.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void cleanupTestCase()
    {
        m_form.reset();
        qputenv("PATH", m_path);
    }

    // The text, and the signature right after it with no line break between.
    void plainTextBody()
    {
        const QString signatureFile = m_dir.filePath("signature.txt");
        writeFile(signatureFile, "-- \r\nAnn");
        m_form->settings().AddSignature = true;
        m_form->settings().SignatureLocation = signatureFile;
        TRichEditPro *e = typed("Dear Bob,");
        QTest::keyClick(e, Qt::Key_Return);
        typeText(e, QString::fromUtf8("grüße"));
        choose("Send as &Plain Text...");
        // The lines are joined with "\r\n", and the signature file's bytes follow the last typed
        // character directly, so "grüße" runs into "-- \r\nAnn".
        QCOMPARE(recorded(), (QStringList{"--utf8", "--body", QString::fromUtf8("Dear Bob,\r\ngrüße-- \r\nAnn")}));
        // Only the location is cleared; AddSignature stays on for the tests that follow.
        m_form->settings().SignatureLocation.clear();
        QVERIFY(!QApplication::activeModalWidget());
    }

    // An untitled document is written as "Document.rtf" and handed over.
    void untitledAttachment()
    {
        typed("Attached text");
        choose("S&end as Attachment...");
        const QStringList args = recorded();
        // Exactly --utf8, --attach and the path of the written file.
        QCOMPARE(args.size(), 3);
        QCOMPARE(args.mid(0, 2), (QStringList{"--utf8", "--attach"}));
        QCOMPARE(QFileInfo(args[2]).fileName(), QStringLiteral("Document.rtf"));
        // The handed-over copy is RTF and holds the typed words.
        QVERIFY(fileBytes(copy()).startsWith("{\\rtf1"));
        QVERIFY(fileBytes(copy()).contains("Attached text"));
        // Writing Document.rtf for the mail does not count as saving: the tab stays modified.
        QVERIFY(m_form->documents()->ActiveDocument()->isModified());
    }

    // A saved, unchanged file is handed over as itself.
    void savedFileAsItself()
    {
        const QString path = m_dir.filePath("plan.txt");
        writeFile(path, "plan\r\n");
        // The opened file becomes the active document that the attachment command sends.
        QVERIFY(m_form->files()->OpenDocument(path, DocumentFormat::TXT));
        choose("S&end as Attachment...");
        // The original path goes to xdg-email unchanged, with no temporary copy.
        QCOMPARE(recorded(), (QStringList{"--utf8", "--attach", path}));
        QCOMPARE(fileBytes(copy()), QByteArray("plan\r\n"));
    }

    // A document with a passphrase leaves sealed, never as plain rich text.
    void passphraseDocumentGoesSealed()
    {
        typed("Secret words");
        TDockableForm *doc = m_form->documents()->ActiveDocument();
        doc->setPassphrase("open sesame");
        choose("S&end as Attachment...");
        const QStringList args = recorded();
        // value(2) yields an empty string when fewer arguments came, so a short list fails on the
        // name instead of indexing out of range.
        QCOMPARE(QFileInfo(args.value(2)).fileName(), QStringLiteral("Document.etf"));
        const QByteArray sent = fileBytes(copy());
        QVERIFY(!sent.contains("Secret words"));
        QVERIFY(!sent.contains("rtf1"));
    }

    // No xdg-email anywhere: nothing happens, nothing is said.
    void missingMailProgram()
    {
        // PATH names only m_dir/empty, where no xdg-email exists.
        qputenv("PATH", QFile::encodeName(m_dir.filePath("empty")));
        typed("Going nowhere");
        TDockableForm *doc = m_form->documents()->ActiveDocument();
        // Cleared first, so the check below shows that the failed sends left the flag alone.
        doc->setModified(false);
        // A marker left by an earlier test would otherwise satisfy the check below.
        QFile::remove(record() + ".done");
        QMenu *tools = m_form->actions()->menu("ToolsMenu");
        QVERIFY(clickMenuItem(m_form->menuBar(), tools, menuEntry(tools, "S&end as Attachment...")));
        QVERIFY(clickMenuItem(m_form->menuBar(), tools, menuEntry(tools, "Send as &Plain Text...")));
        // Gives any process or dialog that was started time to show up.
        QTest::qWait(200);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QFileInfo::exists(record() + ".done"));
        QVERIFY(!doc->isModified());
        // Puts the stub first again; this is reached only when every check above passed, since a
        // failing QVERIFY returns early.
        qputenv("PATH", QFile::encodeName(stubFolder()) + ":" + m_path);
    }
};

QTEST_MAIN(TstExternalMailer)
#include "tst_externalmailer.moc"
