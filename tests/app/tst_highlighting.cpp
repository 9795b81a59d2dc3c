/*
 * Checks syntax colouring from end to end. Definition files written by definitions::install are
 * compiled by TLexicalParser and scanned into tokens that each carry a kind. The main window then
 * applies them to documents opened by extension or through the file dialog, and while the user
 * types, pastes and undoes. The command-line converter applies them when it writes RTF. Two
 * polling helpers drive modal windows: openThroughDialog types a file name into the open dialog,
 * and messagesDuring records and closes message boxes while an action runs.
 */
#include "app/docking/DockableForm.h"
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/FrmHighlighters.h"
#include "app/Highlighting.h"
#include "app/MainForm.h"
#include "app/StatusPanel.h"
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"
#include "highlight/Definitions.h"
#include "highlight/LexicalParser.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QListWidget>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>
#include "TestFolders.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// Colouring through the program: the shipped C/C++ definition, opening by
// extension, typing and pasting, and the command line.
class TestHighlighting : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Returns the format of the character at zero-based `position`. A QTextCursor reports the
    // format of the character just before it, so the cursor is placed one step further on. For
    // example, formatAt(e, 0) reads the "i" of "int", and formatAt(e, 12) reads the second slash
    // of "// one".
    static QTextCharFormat formatAt(TRichEditPro *e, int position)
    {
        QTextCursor c(e->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }

    // File Open as the user meets it: Ctrl+O, the name typed into the dialog.
    bool openThroughDialog(TMainForm &form, const QString &file)
    {
        // Captured by reference. It stops the lambda from typing twice while the dialog is still
        // up, and it becomes the result once Ctrl+O returns.
        bool typed = false;
        QTimer poll;
        poll.setInterval(20);
        // Ctrl+O below runs the dialog in a nested event loop and returns only when the dialog
        // closes. The name therefore has to be typed from this timer, which fires every 20 ms.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // Only a visible QFileDialog that holds a line edit named "fileNameEdit" is filled in;
            // until one appears, each tick does nothing.
            auto *name = dialog && dialog->isVisible() ? dialog->findChild<QLineEdit *>("fileNameEdit") : nullptr;
            if (!name || typed)
                return;
            typed = true;
            // The dialog opens in the document folder; the name is typed there.
            dialog->setDirectory(QFileInfo(file).absolutePath());
            // Only the bare file name is typed, because the directory was set just before. Return
            // accepts it and ends the nested loop.
            QTest::keyClicks(name, QFileInfo(file).fileName());
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll.start();
        // After a message box the offscreen platform activates no window
        // again; a window manager gives the main window back its focus.
        if (QApplication::activeWindow() != &form) {
            form.activateWindow();
            if (!QTest::qWaitForWindowActive(&form))
                return false;
        }
        // The shortcut goes to whichever widget has focus, so the main window is made active
        // first. If it cannot be activated, the function returns false without pressing anything.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
        // False when no dialog with that line edit showed while the shortcut ran. The local timer
        // is destroyed on return, so it polls nothing afterwards.
        return typed;
    }

    // The texts of the message boxes shown while `action` runs; each is closed.
    QStringList messagesDuring(const std::function<void()> &action)
    {
        QStringList seen;
        QTimer watcher;
        watcher.setInterval(20);
        // Every 20 ms, if the active modal widget is a QMessageBox, its text is recorded and it is
        // closed. Closing it ends its exec(), so `action` can go on.
        connect(&watcher, &QTimer::timeout, this, [&seen] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen << box->text();
                box->close();
            }
        });
        watcher.start();
        // Boxes are caught only while action() runs, because the watcher is a local. An action
        // that shows no box gives an empty list.
        action();
        return seen;
    }

private slots:
    void initTestCase()
    {
        // Runs once before the test functions, so every form built below reads its user folders
        // from under m_dir.
        useTemporaryUserFolders(m_dir);
    }

    // Each row gives a definition file, a source text and the expected tokens as "text:Kind", in
    // order. Tokens with an empty kind are left out of the comparison.
    void shippedDefinitionTokens_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("preprocessor and keywords")
            << "cpp.syn" << "#include <x>\nint main() { return 42; }"
            << QStringList{"#include <x>:Preprocessor", "int:Keyword", "main:Identifier", "return:Keyword", "42:Number"};
        QTest::newRow("comments") << "cpp.syn" << "a // b\n/* c\nd */ e"
                                  << QStringList{"a:Identifier", "// b:Comment", "/* c\nd */:Comment", "e:Identifier"};
        QTest::newRow("strings with escapes") << "cpp.syn" << "s = \"a\\\"b\"; c = '\\'';"
                                              << QStringList{"s:Identifier", "\"a\\\"b\":String", "c:Identifier",
                                                             "'\\'':String"};
        // A keyword at the very end of the input, with no character after it, still ends up as a
        // keyword.
        QTest::newRow("last word of a line") << "cpp.syn" << "return" << QStringList{"return:Keyword"};
        // In cpp.syn, keywords match only in their own case, so "Return" is an identifier.
        QTest::newRow("case counts") << "cpp.syn" << "Return" << QStringList{"Return:Identifier"};
        QTest::newRow("python") << "python.syn" << "@app.get\ndef f(x):  # note\n    return 'a\\'b' + 1.5"
                                << QStringList{"@app.get:Decorator", "def:Keyword", "f:Identifier", "x:Identifier",
                                               "# note:Comment", "return:Keyword", "'a\\'b':String", "1.5:Number"};
        QTest::newRow("shell") << "shell.syn" << "if [ \"$HOME\" ]; then echo ${PATH} $1 # done\nfi"
                               << QStringList{"if:Keyword", "\"$HOME\":String", "then:Keyword", "echo:Identifier",
                                              "${PATH}:Variable", "$1:Variable", "# done:Comment", "fi:Keyword"};
        QTest::newRow("ini") << "ini.syn" << "[main]\nkey=value\n; note"
                             << QStringList{"[main]:Section", "key:Key", "=value:Value", "; note:Comment"};
        QTest::newRow("sql, any case") << "sql.syn" << "SELECT name FROM t WHERE a = 'it''s' -- c\n"
                                       << QStringList{"SELECT:Keyword", "name:Identifier", "FROM:Keyword", "t:Identifier",
                                                      "WHERE:Keyword", "a:Identifier", "'it''s':String", "-- c:Comment"};
        QTest::newRow("java") << "java.syn" << "public class A { int n = 0x1F; } // c"
                              << QStringList{"public:Keyword", "class:Keyword", "A:Identifier", "int:Keyword",
                                             "n:Identifier", "0x1F:Number", "// c:Comment"};
        QTest::newRow("javascript") << "javascript.syn" << "const f = async () => 'x'; /* y */"
                                    << QStringList{"const:Keyword", "f:Identifier", "async:Keyword", "'x':String",
                                                   "/* y */:Comment"};
        // The ">" inside the quoted attribute value does not end the tag: the whole start tag is
        // one Tag token.
        QTest::newRow("html") << "html.syn" << "<p class=\"a>b\">x &amp; y<!-- c --></p>"
                              << QStringList{"<p class=\"a>b\">:Tag", "&amp;:Entity", "<!-- c -->:Comment", "</p>:Tag"};
        QTest::newRow("css") << "css.syn" << "a:hover { color: red; } /* c */"
                             << QStringList{"a:hover :Selector", "{:Brace", " color:Property", "::Colon", " red:Value",
                                            ";:Semicolon", " :Property", "}:Brace", " :Selector", "/* c */:Comment"};
        QTest::newRow("pascal") << "pascal.syn" << "BEGIN { c } (* d *) x := 'y'; // e\nend"
                                << QStringList{"BEGIN:Keyword", "{ c }:Comment", "(* d *):Comment", "x:Identifier",
                                               "'y':String", "// e:Comment", "end:Keyword"};
    }
    void shippedDefinitionTokens()
    {
        QFETCH(QString, definition);
        QFETCH(QString, source);
        QFETCH(QStringList, kinds);
        const QString folder = m_dir.filePath("shipped/");
        definitions::install(folder);
        QVERIFY(QFileInfo::exists(folder + "cpp.syn"));
        TLexicalParser p;
        // A load can fail outright (`failure`) or compile with a syntax error. The check requires
        // neither, and shows both texts if it fails.
        const auto loaded = p.LoadFromFile(folder + definition);
        QVERIFY2(loaded.ok() && loaded.syntaxError.isEmpty(), qPrintable(loaded.syntaxError + loaded.failure));
        QVERIFY(!p.Property("Language").isEmpty());
        QList<TToken> tokens;
        int state = 0, context = 0;
        // The whole source is scanned in one call, starting from state 0 and context 0.
        p.Scan(source, state, context, 0, {}, &tokens);
        QStringList got;
        for (const TToken &t : tokens)
            if (!t.Kind.isEmpty())
                got << source.mid(t.StartPos - 1, t.EndPos - t.StartPos + 1) + ":" + t.Kind;
        QCOMPARE(got, kinds);
    }

    void openingTypingAndPasting()
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Answering No means that destroying the form with a changed document raises no save
        // prompt.
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        // A fresh form's highlighter folder already holds cpp.syn, which the extension map needs
        // for the file below.
        QVERIFY(QFileInfo::exists(form.settings().HighlighterFolder + "cpp.syn"));
        // The extension is in upper case. The document still gets the C/C++ highlighter, so the
        // extension lookup ignores case.
        const QString file = m_dir.filePath("main.CPP");
        QVERIFY(byteio::writeFileAtomically(file, "int x = 1; // one\n"));
        QVERIFY(form.files()->OpenDocument(file, DocumentFormat::TXT));
        TDockableForm *doc = form.documents()->ActiveDocument();
        QVERIFY(doc->Highlighter);
        // Colouring the text while opening it does not mark the document as modified.
        QVERIFY(!doc->isModified());
        TRichEditPro *e = doc->Editor;
        // Keywords are bold navy (0, 0, 128). Character 12 lies inside the comment, which is
        // italic.
        QCOMPARE(formatAt(e, 0).fontWeight(), int(QFont::Bold)); // int
        QCOMPARE(formatAt(e, 0).foreground().color(), QColor(0, 0, 128));
        QVERIFY(formatAt(e, 12).fontItalic()); // the comment
        // The Highlighter panel shows the Language name of the active document's definition.
        QCOMPARE(form.panel(TMainForm::Panel::Highlighter)->panelText(), QStringLiteral("C/C++"));

        // Typing colours the caret's line at once.
        e->setSelection(int(e->document()->characterCount()) - 1, 0);
        QTest::keyClicks(e, "return");
        // characterCount() includes the final paragraph separator, so minus 1 is the text length.
        // The typed "return" starts 6 before that: with 24 characters of text, the count is 25 and
        // the start is 18.
        const int start = int(e->document()->characterCount()) - 1 - 6;
        QCOMPARE(formatAt(e, start).fontWeight(), int(QFont::Bold));
        // Pasting a keyword does not colour it (here after the plain "1").
        e->setSelection(9, 0);
        QApplication::clipboard()->setText(" while");
        // Position 9 is just after "int x = 1", so the pasted text lands between "1" and ";".
        e->paste();
        QCOMPARE(e->text().mid(9, 6), QStringLiteral(" while"));
        // Character 10 is the "w" of the pasted "while"; it keeps a weight below bold.
        QVERIFY(formatAt(e, 10).fontWeight() < QFont::Bold);

        // Another file without a map entry: no highlighter, colours stay.
        const QString other = m_dir.filePath("notes.txt");
        QVERIFY(byteio::writeFileAtomically(other, "int"));
        QVERIFY(form.files()->OpenDocument(other, DocumentFormat::TXT));
        QVERIFY(!form.documents()->ActiveDocument()->Highlighter);
        QCOMPARE(form.panel(TMainForm::Panel::Highlighter)->panelText(), QString());
        // Switching back to the first document shows its language again, because the panel follows
        // the active document.
        form.documents()->ActivateDocument(0);
        QCOMPARE(form.panel(TMainForm::Panel::Highlighter)->panelText(), QStringLiteral("C/C++"));
    }

    void undoAfterOpeningLeavesTheColours()
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        const QString file = m_dir.filePath("undo.cpp");
        QVERIFY(byteio::writeFileAtomically(file, "int x = 1; // one\n"));
        // Opened with Ctrl+O and the file dialog rather than OpenDocument, so the path a user
        // takes is the one being checked.
        QVERIFY(openThroughDialog(form, file));
        TDockableForm *doc = form.documents()->ActiveDocument();
        QCOMPARE(QFileInfo(doc->Path()).fileName(), QStringLiteral("undo.cpp"));
        TRichEditPro *e = doc->Editor;
        // the user comes back to the window and clicks into the text
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // A click at (40, 10) lands on the first line. QTRY_COMPARE then waits until focus reaches
        // the editor, because the Ctrl+Z below goes to the focused widget.
        QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
        QTRY_COMPARE(QApplication::focusWidget(), e);
        QCOMPARE(formatAt(e, 0).foreground().color(), QColor(0, 0, 128));
        // An empty Modified panel means the document counts as unchanged.
        QCOMPARE(form.panel(TMainForm::Panel::Modified)->panelText(), QString());

        // Undo has nothing to take back: the colours stay, nothing is modified.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(formatAt(e, 0).foreground().color(), QColor(0, 0, 128));
        QCOMPARE(formatAt(e, 0).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(e, 12).fontItalic());
        QVERIFY(!doc->isModified());
        QCOMPARE(form.panel(TMainForm::Panel::Modified)->panelText(), QString());
        // text() gives the line end as "\r\n", whereas toPlainText() further down gives "\n" for
        // the same content.
        QCOMPARE(e->text(), QStringLiteral("int x = 1; // one\r\n"));

        // Typing is still one undoable step, and its undo keeps the opened colours.
        QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(e, "x");
        // One typed character marks the document as modified. A single Ctrl+Z removes it and
        // clears that state, and the colours applied at opening survive the undo.
        QVERIFY(doc->isModified());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e->document()->toPlainText(), QStringLiteral("int x = 1; // one\n"));
        QCOMPARE(formatAt(e, 0).foreground().color(), QColor(0, 0, 128));
        QVERIFY(!doc->isModified());
    }

    void definitionMessagesNameFileAndLine()
    {
        const QString folder = m_dir.filePath("bad-defs/");
        QDir().mkpath(folder);
        // The definition has CRLF line ends, a non-ASCII comment and a UTF-8 Language name. Its
        // fourth line, "M 'b';", lacks the ":" the message asks for, hence "bad.syn:4".
        QVERIFY(byteio::writeFileAtomically(folder + "bad.syn", "// Ünïcode comment\r\nProperty(Language, \"Bäd\");\r\n"
                                                                "L: 'a'..'z';\r\nM 'b';\r\n"));
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.settings().HighlighterFolder = folder;
        // "bad" maps to the broken definition; "gone" maps to a file that is never written to the
        // folder.
        form.settings().ExtensionMap = {{"bad", "bad.syn"}, {"gone", "gone.syn"}};
        const QString file = m_dir.filePath("notes.bad");
        QVERIFY(byteio::writeFileAtomically(file, "abc"));
        // The syntax error names only the definition's file name plus the line. The missing file
        // below is named by its full path instead.
        QCOMPARE(messagesDuring([&] { QVERIFY(openThroughDialog(form, file)); }),
                 QStringList{"bad.syn:4: \":\" expected."});
        // What was compiled before the error is used: its UTF-8 name included.
        QCOMPARE(form.panel(TMainForm::Panel::Highlighter)->panelText(), QStringLiteral("Bäd"));
        // A definition that is not there: its path as the program looked for it.
        const QString other = m_dir.filePath("notes.gone");
        QVERIFY(byteio::writeFileAtomically(other, "abc"));
        QCOMPARE(messagesDuring([&] { QVERIFY(openThroughDialog(form, other)); }),
                 QStringList{"Cannot open file " + folder + "gone.syn"});
    }

    void underlineRedIsPlainRed()
    {
        const QString folder = m_dir.filePath("defs/");
        QDir().mkpath(folder);
        // Word tokens are to be red and underlined.
        QVERIFY(byteio::writeFileAtomically(folder + "red.syn",
                                            "L: 'a'..'z'; A1(0, L, 10); A1(10, L, 10); A2(10, Word);\r\n"
                                            "Highlight(TokenKind: Word, Color: Red, Style: [Underline]);\r\n"));
        TMainForm form;
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.settings().HighlighterFolder = folder;
        TDockableForm *doc = form.documents()->ActiveDocument();
        doc->Editor->setText("word");
        QTextCursor all(doc->Editor->document());
        all.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        all.mergeCharFormat(bold);
        // The whole text is made bold before the highlighter is applied. The checks below show the
        // result is red only: no underline, no bold and no italic.
        QVERIFY(form.highlighting()->ApplyHighlighter(doc, "red.syn"));
        const QTextCharFormat f = formatAt(doc->Editor, 1);
        QCOMPARE(f.foreground().color(), QColor(Qt::red));
        QVERIFY(!f.fontUnderline());
        QVERIFY(f.fontWeight() < QFont::Bold);
        QVERIFY(!f.fontItalic());
        // A definition that is not there: reported, nothing coloured.
        QStringList reports;
        // With `report` set, the message is delivered to this callback, where the test collects
        // it.
        form.highlighting()->report = [&reports](const QString &m) { reports << m; };
        QVERIFY(!form.highlighting()->ApplyHighlighter(doc, "gone.syn"));
        QCOMPARE(reports, QStringList{"Cannot open file " + folder + "gone.syn"});
    }

    void selectHighlighter()
    {
        // The arguments are the offered definitions, the current one and the document's extension.
        // "CPP.SYN" selects "cpp.syn", so the current one is matched regardless of case. The list
        // holds "(None)" followed by the two entries.
        TfrmHighlighters dialog({"cpp.syn", "red.syn"}, "CPP.SYN", "pas");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Highlighter"));
        QCOMPARE(dialog.list()->count(), 3);
        QCOMPARE(dialog.list()->item(0)->text(), QStringLiteral("(None)"));
        QCOMPARE(dialog.chosen(), QStringLiteral("cpp.syn"));
        QVERIFY(dialog.associateBox()->text().endsWith("(*.pas)"));
        QVERIFY(!dialog.associateBox()->isChecked());
        TfrmHighlighters untitled({"cpp.syn"}, QString(), QString());
        // With no extension there is nothing to associate, so the box is disabled. With no current
        // definition the choice is "(None)", which comes back as an empty string.
        QVERIFY(!untitled.associateBox()->isEnabled());
        QCOMPARE(untitled.chosen(), QString()); // "(None)"

        // "(None)" with the box ticked removes the extension's entries.
        TMainForm form;
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        // Both "pas" and "PAS" match the document's extension. Clearing with the box ticked
        // removes the two of them and leaves "c".
        form.settings().ExtensionMap = {{"pas", "pascal.syn"}, {"PAS", "old.syn"}, {"c", "cpp.syn"}};
        TDockableForm *doc = form.documents()->ActiveDocument();
        doc->SetPath(m_dir.filePath("unit.pas"));
        form.highlighting()->selectHighlighter(doc, QString(), true);
        QCOMPARE(form.settings().ExtensionMap.keys(), QStringList{"c"});
        // Choosing cpp.syn with the box ticked maps "pas" to it and applies it to the document at
        // once.
        form.highlighting()->selectHighlighter(doc, "cpp.syn", true);
        QCOMPARE(form.settings().ExtensionMap.value("pas"), QStringLiteral("cpp.syn"));
        QVERIFY(doc->Highlighter);
    }

    void commandLineColours()
    {
        const QString folder = m_dir.filePath("cli-defs/");
        definitions::install(folder);
        const QString source = m_dir.filePath("hello.c");
        QVERIFY(byteio::writeFileAtomically(source, "int main(void) { return 0; }\n"));
        QProcess p;
        // Runs the program's binary without its window to convert the C file to RTF in m_dir with
        // the given definition, allowing up to 60 s.
        p.start(QUILLORA_BIN, {"--convert-to", "rtf", "--highlighter", folder + "cpp.syn", "--outdir", m_dir.path(), source});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QByteArray rtf;
        QVERIFY(byteio::readFile(m_dir.filePath("hello.rtf"), rtf));
        QVERIFY2(rtf.contains("\\b int") || rtf.contains("\\b int") || rtf.contains("\\b\\"), rtf.constData());
        // RTF colour tables list entries as \redN\greenN\blueN, so navy appears as red 0, green 0,
        // blue 128.
        QVERIFY(rtf.contains("\\red0\\green0\\blue128")); // navy keywords in the colour table
        // A definition that cannot be read stops with its message.
        p.start(QUILLORA_BIN, {"--convert-to", "rtf", "--highlighter", folder + "nope.syn", "--outdir", m_dir.path(), source});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("Cannot open file"));
        // A relative path that is nowhere: named as it was given.
        p.setWorkingDirectory(m_dir.path());
        p.start(QUILLORA_BIN, {"--convert-to", "rtf", "--highlighter", "defs/nope.syn", "--outdir", m_dir.path(), source});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(p.readAllStandardError().trimmed(), QByteArray("Cannot open file defs/nope.syn"));
        // A syntax error: the file and its line.
        QVERIFY(byteio::writeFileAtomically(m_dir.filePath("odd.syn"), "L: 'a';\n\nA1(0, L 10);\n"));
        p.start(QUILLORA_BIN, {"--convert-to", "rtf", "--highlighter", "odd.syn", "--outdir", m_dir.path(), source});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardError().trimmed(), QByteArray("odd.syn:3: \",\" expected."));
    }
};

QTEST_MAIN(TestHighlighting)
#include "tst_highlighting.moc"
