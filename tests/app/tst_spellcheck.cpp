// Spell checking through the main window: the Language submenu over the
// installed dictionaries, F7 with the dialog answered by clicks, and what is
// left in the document and in the user's word file.
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/FrmSpell.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QContextMenuEvent>

namespace {

// One answer in the dialog: the word it must show, then what the user does:
// "Replace:text" and "ReplaceAll:text" type text over the word and click the
// button, "pick:text" clicks that suggestion and "&Replace", "double:text"
// double-clicks it, "Esc" presses Esc; otherwise the button's name.
struct Step
{
    QString word, action;
};

} // namespace

// The temporary folder serves as the user folder root for every test here: the ini file in
// missingLanguageTakesTheLast, the saved RTF files and the user's word file all live under it.
class TstSpellCheck : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The dialog answered step by step while `run` lasts; the words it showed
    // and the texts of the message boxes, which are closed.
    struct Seen
    {
        // asked and captions gain one entry together each time the dialog is found asking;
        // messages gains one entry per message box.
        QStringList asked, messages, captions;
    };
    // F7 opens the dialog modally, so run() blocks inside the dialog's own event loop; the 10 ms
    // timer keeps firing there, and each tick answers whatever modal widget is up. The timer is
    // started before run() so it is already active when the dialog appears. seen is returned once
    // run() has come back.
    Seen answer(const QList<Step> &steps, const std::function<void()> &run)
    {
        Seen seen;
        // Index of the next step to use; it advances once per asked word, even past the end of
        // steps.
        int next = 0;
        QTimer poll;
        poll.setInterval(10);
        // Capturing by reference is sound because poll, seen and next all outlive the timer, which
        // is destroyed when answer returns.
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // A message box is recorded and closed, and the tick ends there, so the same tick
            // never also answers the dialog.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen.messages << box->text();
                box->close();
                return;
            }
            auto *dialog = qobject_cast<TfrmSpell *>(modal);
            // On ticks where no spell dialog is up, or it is not asking, nothing happens and no
            // step is used up.
            if (!dialog || !dialog->isAsking())
                return;
            seen.asked << dialog->edWord()->text();
            seen.captions << dialog->windowTitle();
            // Once the steps run out, value() returns the btnClose fallback, so any extra asked
            // word closes the dialog instead of leaving the test waiting.
            const Step step = steps.value(next++, Step{QString(), QStringLiteral("btnClose")});
            QListWidget *list = dialog->lstSuggestions();
            // Returns an empty rect when no suggestion matches the text exactly.
            auto itemRect = [list](const QString &text) {
                const auto found = list->findItems(text, Qt::MatchExactly);
                return found.isEmpty() ? QRect() : list->visualItemRect(found.first());
            };
            if (step.action.startsWith("Replace:") || step.action.startsWith("ReplaceAll:")) {
                QLineEdit *box = dialog->edWord();
                // Ctrl+A selects the word already in the edit, so the typed text replaces it;
                // section(':', 1) takes only the text after the first colon, e.g. "ReplaceAll:the"
                // types "the".
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, step.action.section(':', 1));
                QTest::mouseClick(dialog->button(step.action.startsWith("Replace:") ? "btnReplace" : "btnReplaceAll"),
                                  Qt::LeftButton);
            } else if (step.action.startsWith("pick:")) {
                // mid(5) drops "pick:". The click only selects the suggestion, and the Replace
                // button then applies it.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect(step.action.mid(5)).center());
                QTest::mouseClick(dialog->button("btnReplace"), Qt::LeftButton);
            } else if (step.action.startsWith("double:")) {
                const QPoint at = itemRect(step.action.mid(7)).center();
                // The single click selects the item first. The double click then has to do the
                // replacing by itself, because no button is pressed afterwards.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            } else if (step.action == "Esc") {
                // The "Esc skips" row relies on this: after Esc the dialog goes on to the next
                // word.
                QTest::keyClick(dialog->edWord(), Qt::Key_Escape);
            } else {
                // Any other action is taken as a button's object name, such as "btnSkip" or
                // "btnAdd".
                QTest::mouseClick(dialog->button(step.action), Qt::LeftButton);
            }
        });
        poll.start();
        run();
        return seen;
    }

    // The window shown and the text typed into its document (a line feed
    // as Enter); the editor, or null when the window never became active.
    static TRichEditPro *typedInto(TMainForm &form, const QString &text)
    {
        // Answers any save question with No, so closing the form after typing cannot stop at a
        // prompt.
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.show();
        // Callers QVERIFY the result, so a window that never becomes active fails the test rather
        // than typing into nothing.
        if (!QTest::qWaitForWindowActive(&form))
            return nullptr;
        TRichEditPro *e = form.documents()->ActiveDocument()->Editor;
        e->setFocus();
        // A Return is pressed between lines but not after the last, so "one wrongg\ntwo wrongz"
        // gives exactly two paragraphs.
        const QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i)
                QTest::keyClick(e, Qt::Key_Return);
            typeText(e, lines[i]);
        }
        return e;
    }

    // toPlainText joins paragraphs with '\n', matching the form the test data is written in.
    static QString docText(TMainForm &form)
    {
        return form.documents()->ActiveDocument()->Editor->document()->toPlainText();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // DICPATH is cleared so the default dictionary lookup applies; noDictionary sets it only
        // for a moment.
        useTemporaryUserFolders(m_dir);
        qunsetenv("DICPATH");
    }

    void languageMenu()
    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QMenu *tools = form.actions()->menu("ToolsMenu");
        QVERIFY(clickMenuItem(form.menuBar(), tools, menuEntry(tools, "Language")));
        QMenu *languages = form.findChild<QMenu *>("ToolsLanguageMenu");
        QVERIFY(languages && QTest::qWaitFor([languages] { return languages->isVisible(); }));
        QStringList captions, checked, hints;
        for (QAction *a : languages->actions()) {
            captions << a->text();
            hints << a->statusTip();
            if (a->isChecked())
                checked << a->text();
        }
        // The menu lists the installed dictionaries in this order, with English (US) checked when
        // no language has been chosen.
        QCOMPARE(captions, (QStringList{"German", "English (US)"}));
        QCOMPARE(hints, (QStringList{"Select language: German", "Select language: English (US)"}));
        QCOMPARE(checked, QStringList{"English (US)"});
        QCOMPARE(languages->menuAction()->statusTip(), QStringLiteral("Spell checker languages"));

        clickMenuEntry(languages, "German");
        QTRY_VERIFY(menuEntry(languages, "German")->isChecked());
        QVERIFY(!menuEntry(languages, "English (US)")->isChecked());
        // Choosing an entry stores that language's value in the settings at once.
        QCOMPARE(form.settings().SpellLanguage, 1031);

        // German now: the dialog says so, and German words are right.
        TRichEditPro *e = form.documents()->ActiveDocument()->Editor;
        e->setFocus();
        typeText(e, QString::fromUtf8("Grüße aus Berlinn"));
        // Only "Berlinn" is asked and "Grüße" passes, which shows that the German dictionary is
        // now the one in use.
        const Seen seen = answer({{"Berlinn", "btnSkip"}}, [&] { QVERIFY(pressKey(&form, Qt::Key_F7)); });
        QCOMPARE(seen.asked, QStringList{"Berlinn"});
        QCOMPARE(seen.captions, QStringList{"Quillora Spell Checking - German"});
        // The document is marked unmodified so that destroying the form does not ask to save the
        // typed text.
        form.documents()->ActiveDocument()->Editor->document()->setModified(false);
    }

    // A stored language that is not installed: the last entry is chosen.
    void missingLanguageTakesTheLast()
    {
        // The ini file is written before the form is built, and it names a language that none of
        // the menu entries has.
        const QString ini = m_dir.filePath("config/Velloran/Quillora.ini");
        QDir().mkpath(QFileInfo(ini).absolutePath());
        writeFile(ini, "[Options]\nSpellLanguage=1049\n");
        {
            TMainForm form;
            // Falls back to 1033, the value that belongs to the English (US) entry, which is last
            // in the menu.
            QCOMPARE(form.settings().SpellLanguage, 1033);
            QMenu *languages = form.findChild<QMenu *>("ToolsLanguageMenu");
            QVERIFY(menuEntry(languages, "English (US)")->isChecked());
            QVERIFY(!menuEntry(languages, "German")->isChecked());
        }
        // Removed so that later tests start again from the default settings.
        QFile::remove(ini);
    }

    void noDictionary()
    {
        QTemporaryDir empty;
        // DICPATH points at an empty folder only while the form is being constructed. The empty
        // menu found after unsetting it shows the dictionaries are looked up at construction.
        qputenv("DICPATH", QFile::encodeName(empty.path()));
        TMainForm form;
        qunsetenv("DICPATH");
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Refreshes the enabled state of the commands before it is checked.
        form.updateCommands();
        QVERIFY(!form.actions()->action("ToolsSpell")->isEnabled());
        QMenu *languages = form.findChild<QMenu *>("ToolsLanguageMenu");
        QVERIFY(languages);
        QVERIFY(!languages->menuAction()->isEnabled());
        QVERIFY(languages->actions().isEmpty());
        // F7 does nothing at all.
        const Seen seen = answer({}, [&] { QVERIFY(pressKey(&form, Qt::Key_F7)); });
        QVERIFY(seen.asked.isEmpty() && seen.messages.isEmpty());
    }

    // runs is the number of F7 presses in a row, and steps are used up across all of them in
    // order; asked and messages are compared over all runs together.
    void checkSpelling_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected"); // the text selected before F7, "" for none
        QTest::addColumn<int>("runs");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("result");
        const QStringList none;
        const QStringList noMisspelling{"No misspellings found."};
        QTest::newRow("no misspelling") << "All is well here." << "" << 1 << QList<Step>{} << none << noMisspelling
                                        << "All is well here.";
        // Words with apostrophes, including the typographic one in "isn’t", and "abc123" are not
        // asked; "wellk" is replaced inside the hyphenated word, and the hyphen stays.
        QTest::newRow("apostrophes, digits, hyphens")
            << QString::fromUtf8("It's a wellk-known fact: abc123 isn\u2019t wrongg.") << "" << 1
            << QList<Step>{{"wellk", "Replace:well"}, {"wrongg", "pick:wrong"}} << QStringList{"wellk", "wrongg"} << none
            << QString::fromUtf8("It's a well-known fact: abc123 isn\u2019t wrong.");
        // Only the words inside the selection are asked, and both "teh" outside it stay. "thrid"
        // is still found after the longer replacement has shifted the text after it.
        QTest::newRow("selection, longer replacement")
            << "teh start. Fisrt wrd and thrid wrd. teh end." << "Fisrt wrd and thrid" << 1
            << QList<Step>{{"Fisrt", "Replace:The very first"}, {"wrd", "btnSkip"}, {"thrid", "Replace:third"}}
            << QStringList{"Fisrt", "wrd", "thrid"} << none << "teh start. The very first wrd and third wrd. teh end.";
        QTest::newRow("replace all") << "teh cat and teh dog" << "" << 1
                                     << QList<Step>{{"teh", "ReplaceAll:the"}} << QStringList{"teh"} << none
                                     << "the cat and the dog";
        // Replace All holds only for the run in which it was chosen. Run 1 replaces the first
        // "teh" and is closed at "wrongg". Run 2 asks "wrongg" and then the second "teh" again,
        // and is closed there, so that "teh" stays.
        QTest::newRow("replace all, forgotten next run")
            << "teh wrongg teh" << "" << 2
            << QList<Step>{{"teh", "ReplaceAll:the"}, {"wrongg", "btnClose"}, {"wrongg", "btnSkip"}, {"teh", "btnClose"}}
            << QStringList{"teh", "wrongg", "wrongg", "teh"} << none << "the wrongg teh";
        // Skip All is likewise forgotten: the first run closes at "wrongg", and the next run asks
        // "teh" again.
        QTest::newRow("skip all, forgotten next run")
            << "teh wrongg teh" << "" << 2
            << QList<Step>{{"teh", "btnSkipAll"}, {"wrongg", "btnClose"}, {"teh", "btnSkipAll"}, {"wrongg", "btnSkip"}}
            << QStringList{"teh", "wrongg", "teh", "wrongg"} << none << "teh wrongg teh";
        // Tag and attribute names such as "pp", "clas" and "bb" are not asked; only the text
        // between the tags is.
        QTest::newRow("markup skipped") << "<pp clas=\"x\">wrongg</pp> <bb>wrongz</bb>" << "" << 1
                                        << QList<Step>{{"wrongg", "btnSkip"}, {"wrongz", "btnSkip"}}
                                        << QStringList{"wrongg", "wrongz"} << none
                                        << "<pp clas=\"x\">wrongg</pp> <bb>wrongz</bb>";
        // Closing ends the check at once, so "thr" is never asked.
        QTest::newRow("close stops") << "teh and thr" << "" << 1 << QList<Step>{{"teh", "btnClose"}}
                                     << QStringList{"teh"} << none << "teh and thr";
        QTest::newRow("Esc skips") << "teh and thr" << "" << 1 << QList<Step>{{"teh", "Esc"}, {"thr", "btnSkip"}}
                                   << QStringList{"teh", "thr"} << none << "teh and thr";
        QTest::newRow("double click replaces") << "say helo" << "" << 1 << QList<Step>{{"helo", "double:hello"}}
                                               << QStringList{"helo"} << none << "say hello";
        QTest::newRow("paragraphs") << "one wrongg\ntwo wrongz" << "" << 1
                                    << QList<Step>{{"wrongg", "Replace:right"}, {"wrongz", "Replace:left"}}
                                    << QStringList{"wrongg", "wrongz"} << none << "one right\ntwo left";
    }
    // Each run is given steps.mid(all.asked.size()), the steps not used yet, because exactly one
    // step is used per asked word. In the "replace all, forgotten" row, run 2 starts at index 2,
    // {"wrongg", "btnSkip"}.
    void checkSpelling()
    {
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(int, runs);
        QFETCH(QList<Step>, steps);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, messages);
        QFETCH(QString, result);
        TMainForm form;
        TRichEditPro *e = typedInto(form, text);
        QVERIFY(e);
        QCOMPARE(docText(form), text);
        Seen all;
        for (int run = 0; run < runs; ++run) {
            // The selection starts where the selected text is first found and is as long as that
            // text; with no selection text, the caret goes to the start with nothing selected.
            if (!selected.isEmpty())
                e->setSelection(int(docText(form).indexOf(selected)), int(selected.size()));
            else
                e->setSelection(0, 0);
            const Seen seen = answer(steps.mid(all.asked.size()), [&] { QVERIFY(pressKey(&form, Qt::Key_F7)); });
            all.asked << seen.asked;
            all.messages << seen.messages;
        }
        QCOMPARE(all.asked, asked);
        QCOMPARE(all.messages, messages);
        QCOMPARE(docText(form), result);
        // No spell dialog may be left alive after the last run.
        QVERIFY(!form.findChild<TfrmSpell *>());
    }

    // The word stays as it is, is written to the user's file, and is right
    // from then on.
    void addToDictionary()
    {
        TMainForm form;
        QVERIFY(typedInto(form, QString::fromUtf8("Quillorax and Zürichx")));
        // The user's word file for the US English dictionary is removed first, so the compared
        // bytes hold only the two words added here.
        const QString file = form.settings().DataFolderBase + "Spelling/en_US.txt";
        QFile::remove(file);
        Seen seen = answer({{"Quillorax", "btnAdd"}, {QString::fromUtf8("Zürichx"), "btnAdd"}},
                           [&] { QVERIFY(pressKey(&form, Qt::Key_F7)); });
        QCOMPARE(seen.asked, (QStringList{"Quillorax", QString::fromUtf8("Zürichx")}));
        QCOMPARE(docText(form), QString::fromUtf8("Quillorax and Zürichx"));
        // The file is UTF-8, with one word per line and a line feed after each, the last one
        // included.
        QCOMPARE(fileBytes(file), QByteArray("Quillorax\nZ\xc3\xbcrichx\n"));
        // A second check now finds no misspelling, because both added words count as right.
        seen = answer({}, [&] { QVERIFY(pressKey(&form, Qt::Key_F7)); });
        QCOMPARE(seen.messages, QStringList{"No misspellings found."});
    }

    // A right click on a misspelt word: its suggestions below the menu's own
    // entries, in bold; clicking one replaces the word and leaves the caret
    // after it. A correct word or the option off: no suggestions.
    void popupSuggestions_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("autoSuggest");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("result");
        QTest::newRow("misspelt") << "helo" << true << "hello" << "Say hello there.";
        QTest::newRow("correct word") << "there" << true << "" << "Say helo there.";
        QTest::newRow("option off") << "helo" << false << "" << "Say helo there.";
    }
    void popupSuggestions()
    {
        QFETCH(QString, word);
        QFETCH(bool, autoSuggest);
        QFETCH(QString, chosen);
        QFETCH(QString, result);
        TMainForm form;
        // Set before typing, so the option is already in force when the popup is built.
        form.settings().AutoSuggest = autoSuggest;
        TRichEditPro *e = typedInto(form, "Say helo there.");
        QVERIFY(e);
        e->setSelection(0, 0);
        QMenu *popup = form.documentPopup();
        // The popup's own entries, counted before any suggestion is added; suggestions must follow
        // them.
        const int fixed = int(popup->actions().size());
        // Round 0 only opens and closes the popup. Round 1 opens it again, and the counts must not
        // have grown, and then clicks the suggestion.
        for (int round = 0; round < 2; ++round) { // the second time the entries are not doubled
            // The right button pressed in the middle of the word, then the menu the platform asks for.
            const int position = int(docText(form).indexOf(word)) + 2;
            // Nudged by (1, 6) to land inside the character cell, and shifted by the viewport's
            // offset into viewport coordinates.
            const QPoint at = e->posFromChar(position) + QPoint(1, 6) - e->viewport()->pos();
            QTest::mouseClick(e->viewport(), Qt::RightButton, {}, at);
            // QTest's right click sends no context menu event, so one is sent by hand as the
            // platform would.
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, e->viewport()->mapToGlobal(at));
            QApplication::sendEvent(e->viewport(), &menuEvent);
            QTRY_VERIFY(popup->isVisible());
            // The right press itself must have moved the caret to the pressed character.
            QCOMPARE(e->textCursor().position(), position);
            QStringList added;
            for (QAction *a : popup->actions().mid(fixed))
                if (!a->isSeparator()) {
                    added << a->text();
                    QCOMPARE(a->statusTip(), QStringLiteral("Suggestion"));
                    QVERIFY(a->font().bold());
                }
            if (chosen.isEmpty()) {
                QVERIFY(added.isEmpty());
                QCOMPARE(popup->actions().size(), fixed);
                popup->close();
                continue;
            }
            QVERIFY(added.contains(chosen));
            // A separator divides the fixed entries from the suggestions.
            QVERIFY(popup->actions().at(fixed)->isSeparator());
            if (round == 0) {
                popup->close();
                continue;
            }
            clickMenuEntry(popup, chosen);
        }
        QTRY_COMPARE(docText(form), result);
        // The caret ends after the inserted word: "hello" starts at 4 and is 5 long, so it is at
        // 9.
        if (!chosen.isEmpty())
            QCOMPARE(e->textCursor().position(), int(result.indexOf(chosen) + chosen.size()));
    }

    // Typed words get their wavy underline shortly after; it is the view's
    // alone (the saved file is the same with marking off), a corrected word
    // loses it, and the Tools menu switch takes every mark away.
    void wavyUnderlineWhileTyping()
    {
        TMainForm form;
        QVERIFY(form.settings().MarkMisspellings);
        TRichEditPro *e = typedInto(form, "A speling mistake and anothr one");
        QVERIFY(e);
        TDockableForm *doc = form.documents()->ActiveDocument();
        using Marks = QList<QPair<int, int>>;
        // Marks are (start, length) pairs: "speling" starts at 2 and has 7 characters, "anothr"
        // starts at 22 and has 6.
        QTRY_COMPARE(e->wavyMarks(), (Marks{{2, 7}, {22, 6}}));

        const QString marked = m_dir.filePath("marked.rtf"), plain = m_dir.filePath("plain.rtf");
        QVERIFY(form.files()->SaveDocument(doc, marked, DocumentFormat::RTF));
        QMenu *tools = form.actions()->menu("ToolsMenu");
        QAction *toggle = form.actions()->action("ToolsSpellMarks");
        QVERIFY(toggle->isChecked());
        QVERIFY(clickMenuItem(form.menuBar(), tools, toggle));
        QTRY_VERIFY(e->wavyMarks().isEmpty());
        QVERIFY(!form.settings().MarkMisspellings);
        QVERIFY(form.files()->SaveDocument(doc, plain, DocumentFormat::RTF));
        // The same bytes with marking on and off, and no "ulwave" underline control word, show
        // that the marks are not part of the document's formatting.
        QCOMPARE(fileBytes(marked), fileBytes(plain));
        QVERIFY(!fileBytes(marked).contains("ulwave"));

        QVERIFY(clickMenuItem(form.menuBar(), tools, toggle));
        QTRY_COMPARE(e->wavyMarks(), (Marks{{2, 7}, {22, 6}}));
        // The first word corrected by typing: its mark goes, the other's moves.
        e->setFocus();
        // Position 6 lies between "spel" and "ing"; typing "l" there makes "spelling", so "anothr"
        // moves one place on, to 23.
        e->setSelection(6, 0);
        typeText(e, "l");
        QTRY_COMPARE(e->wavyMarks(), (Marks{{23, 6}}));
        // A new misspelt word on a new line.
        e->setSelection(e->textLength(), 0);
        QTest::keyClick(e, Qt::Key_Return);
        typeText(e, "Two wrds");
        QTRY_COMPARE(e->wavyMarks(), (Marks{{23, 6}, {38, 4}}));
    }

    void dialogControls()
    {
        TfrmSpell dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Quillora Spell Checking"));
        dialog.setLanguageName("English (US)");
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Quillora Spell Checking - English (US)"));
        const QList<QPair<QString, QString>> buttons = {
            {"&Replace", "Replace the selected word"}, {"Replace All", "Replace all words"},
            {"&Skip", "Skip the selected word"},       {"Skip All", "Skip all words"},
            {"&Add to Dictionary", "Add the selected word to the custom dictionary"},
            {"&Close", "Close this window"}};
        QStringList got, want;
        // findChildren returns the buttons in creation order, so the comparison also checks their
        // order.
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            got << b->text() + "|" + b->toolTip();
        for (const auto &b : buttons)
            want << b.first + "|" + b.second;
        QCOMPARE(got, want);
        // Replace is the default button, so Enter replaces the word.
        QVERIFY(dialog.button("btnReplace")->isDefault());
        QCOMPARE(dialog.lstSuggestions()->toolTip(), QStringLiteral("Suggestions"));
    }

    void placeAside_data()
    {
        QTest::addColumn<QRect>("dialog");
        QTest::addColumn<QRect>("selection");
        QTest::addColumn<QRect>("placed");
        const QRect screen(0, 0, 1280, 1024);
        // A dialog that does not touch the word stays where it is.
        QTest::newRow("clear of the word") << QRect(600, 100, 300, 200) << QRect(100, 500, 40, 15)
                                           << QRect(600, 100, 300, 200);
        // The dialog covers the word at y 500, so it is moved up to y 281, where it ends above the
        // word.
        QTest::newRow("over the word: up") << QRect(50, 400, 300, 200) << QRect(100, 500, 40, 15)
                                           << QRect(50, 281, 300, 200);
        // A dialog starting just below the word is still moved up, to the same y 281.
        QTest::newRow("below the word's end: up") << QRect(50, 520, 300, 200) << QRect(100, 500, 40, 15)
                                                  << QRect(50, 281, 300, 200);
        // With the word at y 100 there is no room above it, so the dialog goes below it, to y 140.
        QTest::newRow("no room above: down") << QRect(50, 50, 300, 200) << QRect(100, 100, 40, 15)
                                             << QRect(50, 140, 300, 200);
        // A dialog 1000 high fits neither above nor below the word, so it is left where it is.
        QTest::newRow("no room anywhere") << QRect(0, 0, 300, 1000) << QRect(100, 100, 40, 15)
                                          << QRect(0, 0, 300, 1000);
    }
    void placeAside()
    {
        QFETCH(QRect, dialog);
        QFETCH(QRect, selection);
        QFETCH(QRect, placed);
        QCOMPARE(TfrmSpell::placeAside(dialog, selection, QRect(0, 0, 1280, 1024)), placed);
    }
};

QTEST_MAIN(TstSpellCheck)
#include "tst_spellcheck.moc"
