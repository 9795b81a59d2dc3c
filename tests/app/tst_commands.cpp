/*
 * Drives the main window's commands the way a user reaches them: shortcut keys, triggered actions,
 * menu clicks, dialogs and status panels. Each test gets its own TMainForm from init, shown and
 * active, and cleanup deletes it, so settings and document changes do not carry into the next
 * test. Tests work on the active document's editor through the small helpers below, then check its
 * text, character and paragraph attributes, the form's settings and the actions' checked and
 * enabled states. Modal dialogs opened by menu clicks are answered by a timer polling the active
 * modal widget, because the click does not return until the dialog closes.
 */
#include "app/docking/DockableForm.h"
#include "app/DocumentSet.h"
#include "app/ConvertCommands.h"
#include "app/EditCommands.h"
#include "app/FormatBar.h"
#include "app/FrmFormat.h"
#include "app/FrmSort.h"
#include "app/MainForm.h"
#include "app/StatusPanel.h"
#include "app/ViewCommands.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "editor/anlRuler.h"
#include "settings/ColorValue.h"

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QDir>
#include "TestFolders.h"
#include "UserActions.h"

#include <QTest>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>

// The commands through the main window, as a user reaches them.
class TestCommands : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Owned by the test between init and cleanup; a new one is made for every test function.
    TMainForm *m_form = nullptr;

    // Looked up on every call rather than stored, because commands such as NewTab or Close change
    // which document is active.
    TDockableForm *doc() const { return m_form->documents()->ActiveDocument(); }
    QAction *action(const char *name) const { return m_form->actions()->action(QLatin1String(name)); }
    bool boldAt(int position) const
    {
        QTextCursor c(doc()->Editor->document());
        // A cursor's charFormat is the format of the character before it, so the cursor goes one
        // past the position asked about. In "plain words here", boldAt(6) reads the "w" and
        // boldAt(10) the "s".
        c.setPosition(position + 1);
        // Any weight at or above Bold counts, so a heavier weight also passes.
        return c.charFormat().fontWeight() >= QFont::Bold;
    }

private slots:
    void initTestCase()
    {
        // Done once, before any TMainForm exists, so every form in this file uses the folders
        // under m_dir.
        useTemporaryUserFolders(m_dir);
    }
    void init()
    {
        m_form = new TMainForm;
        m_form->show();
        // Key clicks go to the focused widget, so the window must be active before a test sends
        // any.
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        // Every save question is answered No, so closing documents when the form goes away in
        // cleanup does not stop to ask.
        m_form->documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    }
    void cleanup() { delete m_form; }

    void boldWordAtTheCaretAndNoWritesWhileRefreshing()
    {
        doc()->Editor->setText("plain words here");
        // Caret at 8 is the "r", with nothing selected; Ctrl+B then bolds the whole word at
        // positions 6 to 10, checked at both ends and at 2 and 13 just outside it.
        doc()->Editor->setSelection(8, 0); // inside "words"
        QTest::keyClick(doc()->Editor, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(boldAt(6));
        QVERIFY(boldAt(10));
        QVERIFY(!boldAt(2));
        QVERIFY(!boldAt(13));
        QCOMPARE(doc()->Editor->text(), QStringLiteral("plain words here"));

        // The bar follows the caret; refreshing it writes nothing back.
        m_form->updateCommands();
        // updateCommands reads the caret's format back into the actions, so EditBold is checked
        // inside the bold word and unchecked at position 1.
        QVERIFY(action("EditBold")->isChecked());
        doc()->Editor->setSelection(1, 0);
        m_form->updateCommands();
        QVERIFY(!action("EditBold")->isChecked());
        // RTF snapshot taken before the held block, to show that the commands triggered inside it
        // leave the document's bytes as they were.
        const QByteArray before = doc()->Editor->saveToData(TRichEditPro::SF_RTF);
        {
            // The guard lives until the closing brace, so italic, centring and the font name are
            // all set while the controls are held.
            const auto hold = doc()->holdControls();
            action("EditItalic")->trigger();
            m_form->formatBar()->setAlignment(TParaAlignment::Centre);
            m_form->formatBar()->setFontName("Liberation Mono");
        }
        QCOMPARE(doc()->Editor->saveToData(TRichEditPro::SF_RTF), before);

        // Alignment and bullets from their keys and buttons.
        QTest::keyClick(doc()->Editor, Qt::Key_E, Qt::ControlModifier);
        // Ctrl+E comes after the held block and does change the paragraph, which shows the keys
        // still reach the editor.
        QCOMPARE(doc()->Editor->paraAttributes().alignment, TParaAlignment::Centre);
        action("EditBullets")->trigger();
        QCOMPARE(doc()->Editor->paraAttributes().numbering, TNumberingStyle::Bullet);
    }

    void windowStyles()
    {
        TViewCommands *view = m_form->viewCommands();
        QList<QToolBar *> bars = m_form->actions()->toolbars();
        // The style checks below index the bars by position, so exactly five toolbars are
        // expected.
        QCOMPARE(bars.size(), 5);
        action("ViewStyleNotepad")->trigger();
        for (QToolBar *b : bars)
            QVERIFY2(b->isHidden(), qPrintable(b->windowTitle()));
        // Notepad style hides the ruler and also clears the Ruler setting, yet leaves the status
        // bar shown.
        QVERIFY(doc()->Ruler->isHidden());
        QVERIFY(!m_form->statusBar()->isHidden());
        QVERIFY(!m_form->settings().Ruler);
        // A tab opened after the style was chosen must not unsettle it: updateTicks still finds
        // Notepad matching.
        m_form->documents()->NewTab("Untitled");
        view->updateTicks();
        QVERIFY(action("ViewStyleNotepad")->isChecked());

        action("ViewStyleClassic")->trigger();
        // Classic shows only the first two bars, and the loop below checks the ruler comes back on
        // every document, the new tab included.
        QVERIFY(!bars[0]->isHidden() && !bars[1]->isHidden());
        QVERIFY(bars[2]->isHidden() && bars[3]->isHidden() && bars[4]->isHidden());
        for (TDockableForm *d : m_form->documents()->DocumentList())
            QVERIFY(!d->Ruler->isHidden());
        QVERIFY(action("ViewStyleClassic")->isChecked());
        // Showing one more bar leaves the layout matching no style, so no style item stays
        // checked.
        action("ViewMailBar")->trigger(); // now no style matches
        QVERIFY(!action("ViewStyleClassic")->isChecked() && !action("ViewStyleAdvanced")->isChecked());
        action("ViewStyleAdvanced")->trigger();
        for (QToolBar *b : bars)
            QVERIFY(!b->isHidden());

        // Default buttons: Save As waits hidden on the Standard toolbar.
        QVERIFY(m_form->actions()->toolbarEntry("Standard Toolbar", "FileNewCmd")->isVisible());
        // Entries are looked up per toolbar, since an action can be on a bar and still have its
        // button hidden there.
        QVERIFY(!m_form->actions()->toolbarEntry("Standard Toolbar", "FileSaveAsCmd")->isVisible());
        QVERIFY(!m_form->actions()->toolbarEntry("Insert Bar", "InsertSignature")->isVisible());
    }

    void backgroundAndIndents()
    {
        m_form->viewCommands()->setBackground(Qt::white);
        // A white background brings a black font colour with it.
        QCOMPARE(colorFromTColor(m_form->settings().FontColor), QColor(Qt::black));
        QCOMPARE(colorFromTColor(m_form->settings().Background), QColor(Qt::white));
        // The colour dialog is replaced by a stub returning dark blue. The expected font colour is
        // each component taken from 255: (0, 0, 64) gives (255, 255, 191).
        m_form->viewCommands()->chooseColor = [](const QColor &) { return QColor(0, 0, 64); };
        action("EditBackColor")->trigger();
        QCOMPARE(colorFromTColor(m_form->settings().FontColor), QColor(255, 255, 191));

        doc()->Editor->setText("indented");
        TParaAttributes p = doc()->Editor->paraAttributes();
        p.firstIndent = 0;
        p.leftIndent = -20;
        doc()->Editor->setParaAttributes(p);
        // selectionChanged is called by hand because setParaAttributes alone does not move the
        // caret, and the window must see the new indents before the key.
        doc()->selectionChanged();
        QTest::keyClick(doc()->Editor, Qt::Key_BracketLeft, Qt::ControlModifier);
        QCOMPARE(doc()->Editor->paraAttributes().firstIndent, 20.0);
        // step is the ruler's distance in points. EditIncrease lands on a whole number of steps:
        // with a step of 36, (20 + 36) / 36 = 1.56 rounds to 2, giving 72.
        const double step = doc()->Ruler->state().RulerDist / doc()->pixelsPerPoint();
        action("EditIncrease")->trigger();
        QCOMPARE(doc()->Editor->paraAttributes().firstIndent, std::round((20.0 + step) / step) * step);
    }

    void zoomCommandsAndBox()
    {
        TRichEditPro *e = doc()->Editor;
        QTest::keyClick(e, Qt::Key_F1, Qt::ControlModifier);
        // Ctrl+F1 gives 6/5, shown as 120% in the zoom box; EditLarger multiplies by 6/5 again,
        // giving 36/25, or 144%.
        QCOMPARE(e->zoomNumerator(), 6);
        QCOMPARE(e->zoomDenominator(), 5);
        QCOMPARE(m_form->viewCommands()->zoomBox()->currentText(), QStringLiteral("120%"));
        action("EditLarger")->trigger();
        QCOMPARE(e->zoomNumerator(), 36);
        QCOMPARE(e->zoomDenominator(), 25);
        // Doubled percent signs and a bare number are both accepted as zoom text.
        QVERIFY(m_form->viewCommands()->zoomToText("75%%"));
        QCOMPARE(e->zoomFactor(), 0.75);
        QVERIFY(m_form->viewCommands()->zoomToText("250"));
        QCOMPARE(e->zoomFactor(), 2.5);
        action("EditNormalZoom")->trigger();
        QCOMPARE(e->zoomFactor(), 1.0);
    }

    void editorStateEnablesCommands()
    {
        doc()->Editor->setText("some text");
        doc()->Editor->setSelection(0, 0);
        m_form->updateCommands();
        // With an empty selection Cut and Copy are off; a four-character selection turns them on,
        // while Redo stays off because nothing has been undone.
        QVERIFY(!action("EditCutCmd")->isEnabled());
        QVERIFY(!action("EditCopyCmd")->isEnabled());
        doc()->Editor->setSelection(0, 4);
        m_form->updateCommands();
        QVERIFY(action("EditCutCmd")->isEnabled());
        QVERIFY(action("EditCopyCmd")->isEnabled());
        QVERIFY(!action("EditRedoCmd")->isEnabled());
        // Commands with nothing behind them stay in the menus, disabled.
        QVERIFY(!action("InsertObject")->isEnabled());
        // Printing stays enabled, unlike InsertObject.
        QVERIFY(action("FilePrintCmd")->isEnabled());

        // The symbol keys and Page Break.
        doc()->Editor->setSelection(4, 0);
        // Ctrl+Alt+Minus at position 4 puts an em dash after "some"; the caret moves past it, so
        // the dots command then adds an ellipsis right after the dash.
        QTest::keyClick(doc()->Editor, Qt::Key_Minus, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(doc()->Editor->text(), QStringLiteral("some\u2014 text"));
        action("InsertDotsCmd")->trigger();
        QCOMPARE(doc()->Editor->text(), QStringLiteral("some\u2014\u2026 text"));
    }

    void signatureFromAFile()
    {
        QFile f(m_dir.filePath("signature.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("--\r\nA. Writer");
        f.close();
        m_form->settings().SignatureLocation = f.fileName();
        doc()->Editor->setText("Dear all,XY");
        // Selection 9,2 is "XY", which the signature replaces; the file's CRLF comes through
        // unchanged.
        doc()->Editor->setSelection(9, 2);
        action("InsertSignature")->trigger();
        QCOMPARE(doc()->Editor->text(), QStringLiteral("Dear all,--\r\nA. Writer"));
        // After insertion the caret sits at the start of the signature with nothing selected.
        QCOMPARE(doc()->Editor->selStart(), 9);
        QCOMPARE(doc()->Editor->selLength(), 0);
        QStringList warnings;
        // warn is replaced so the message is collected instead of shown in a box.
        m_form->editCommands()->warn = [&warnings](const QString &m) { warnings << m; };
        m_form->settings().SignatureLocation = m_dir.filePath("missing.txt");
        action("InsertSignature")->trigger();
        QCOMPARE(warnings, QStringList{"Signature file not found!"});
    }

    void convertMenuOnTheSelection()
    {
        TRichEditPro *e = doc()->Editor;
        e->setText("keep hello (big) world\nnext line");
        // Selection 5,17 is "hello (big) world". Title case also capitalises a word after an
        // opening parenthesis, and text() reports the line break as CRLF although setText was
        // given LF.
        e->setSelection(5, 17);
        action("ToTitle1")->trigger();
        QCOMPARE(e->text(), QStringLiteral("keep Hello (Big) World\r\nnext line"));
        QCOMPARE(e->selText(), QStringLiteral("Hello (Big) World")); // the result stays selected
        // One undo restores the text the title-case command changed.
        e->undo();
        QCOMPARE(e->text(), QStringLiteral("keep hello (big) world\r\nnext line"));

        // Join Paragraphs over two paragraphs; Convert items need a selection.
        e->setSelection(0, int(e->document()->characterCount()) - 1);
        // Join Paragraphs' enabled state follows the selection only after this refresh, so without
        // it Ctrl+Shift+U could find the action off.
        m_form->updateCommands(); // the idle moment before the next key
        QTest::keyClick(e, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e->text(), QStringLiteral("keep hello (big) world next line"));
        e->setSelection(0, 0);
        QMenu *convert = m_form->actions()->menu("ConvertMenu");
        // The Convert items are refreshed when the menu is about to show, so the signal is emitted
        // after each change of selection.
        emit convert->aboutToShow();
        QVERIFY(!action("ConvertUp")->isEnabled());
        e->setSelection(0, 4);
        emit convert->aboutToShow();
        QVERIFY(action("ConvertUp")->isEnabled());
        QVERIFY(action("Encrypt1")->isEnabled()); // the encryption items follow the selection too

        // Paragraph -> Lines asks the width; a non-number changes nothing.
        TConvertCommands *commands = m_form->findChild<TConvertCommands *>();
        QStringList reports;
        commands->report = [&reports](const QString &m) { reports << m; };
        // "1O" ends in a letter O, which is not a number; the report names the value and the text
        // stays unchanged.
        commands->askWidth = [] { return QStringLiteral("1O"); };
        e->setSelection(0, int(e->document()->characterCount()) - 1);
        action("ParagraphsLines1")->trigger();
        QCOMPARE(reports, QStringList{"'1O' is not a valid integer value"});
        QCOMPARE(e->text(), QStringLiteral("keep hello (big) world next line"));
        commands->askWidth = [] { return QStringLiteral("10"); };
        action("ParagraphsLines1")->trigger();
        // With a width of 10 the text breaks at spaces, each line keeping its trailing space.
        QCOMPARE(e->text(), QStringLiteral("keep \r\nhello \r\n(big) \r\nworld \r\nnext line"));

        // The UNIX export writes every paragraph with LF; the document stays.
        commands->askExportFile = [this](const QString &title) {
            return title == QLatin1String("Export to UNIX Format") ? m_dir.filePath("unix.txt") : QString();
        };
        // Cleared first so the check below shows the export neither modifies the document nor
        // takes its path.
        doc()->setModified(false);
        action("UNIXLFonly1")->trigger();
        QFile exported(m_dir.filePath("unix.txt"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        // The last paragraph gets a LF too.
        QCOMPARE(exported.readAll(), QByteArray("keep \nhello \n(big) \nworld \nnext line\n"));
        QVERIFY(!doc()->isModified());
        QCOMPARE(doc()->Path(), QStringLiteral("Untitled"));
    }

    void koi8CommandsWhateverTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        // The conversion is checked under three default locales, each with its own usual code
        // page.
        QTest::newRow("English (Windows-1252)") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia);
    }
    void koi8CommandsWhateverTheLocale()
    {
        QFETCH(QLocale, locale);
        const QLocale before;
        QLocale::setDefault(locale);
        // The guard restores the default locale when the function returns, also when a failed
        // check returns early, so later tests run under the locale they started with.
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        TRichEditPro *e = doc()->Editor;
        e->setFocus();
        const QString cyrillic = QStringLiteral("Привет, мир! Ёж 1+1=2");
        // Typed through key events, not set, so the text arrives as a user's typing would.
        typeText(e, cyrillic);
        QCOMPARE(e->text(), cyrillic);
        // Ctrl+A selects everything, so the menu command converts the whole text.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QMenuBar *bar = m_form->menuBar();
        QMenu *convert = m_form->actions()->menu("ConvertMenu");
        QVERIFY(clickMenuItem(bar, convert, action("ANSIKOI81")));
        // The letters now stand for their KOI-8 bytes read as Windows-1251:
        // what a KOI-8 file shows when opened as Windows-1251.
        const QByteArray koi8 = QStringEncoder("KOI8-R").encode(cyrillic);
        const QString asWin1251 = QStringDecoder("windows-1251").decode(koi8);
        QCOMPARE(e->text(), asWin1251);
        // Guards against a conversion that did nothing, which would otherwise pass the round trip
        // below.
        QVERIFY(e->text() != cyrillic);
        QCOMPARE(e->selText(), asWin1251); // the result stays selected
        QVERIFY(clickMenuItem(bar, convert, action("KOI8ANSI1")));
        QCOMPARE(e->text(), cyrillic);
    }

    void autoformatByMenuIsOneUndoStep()
    {
        // Typed text has no size of its own: the default font's is the reference.
        TRichEditPro *e = doc()->Editor;
        e->setFocus();
        // Typed text carries no size of its own, so the default font's size is what the autoformat
        // result is measured against.
        const double defaultSize = e->defAttributes().size;
        QVERIFY(defaultSize > 0);
        QTest::keyClicks(e, "Heading");
        QTest::keyClick(e, Qt::Key_E, Qt::ControlModifier); // centred
        QTest::keyClick(e, Qt::Key_Return);
        QTest::keyClick(e, Qt::Key_L, Qt::ControlModifier); // back to the left
        QTest::keyClicks(e, "Body text of the letter.");
        const QString typed = e->text();
        auto headingAttributes = [e] {
            const QTextBlock b = e->document()->firstBlock();
            QTextCursor c(b);
            c.setPosition(b.position() + 3);
            return TCharAttributes::from(c.charFormat());
        };
        // A size of 0 means no explicit size on the typed heading.
        QCOMPARE(headingAttributes().size, 0.0);
        QVERIFY(!(headingAttributes().style & TCharAttributes::Bold));

        bool chosen = false;
        QTimer poll;
        poll.setInterval(20);
        // clickMenuItem does not return while the modal dialog runs, so this timer finds it, picks
        // the second radio button and presses OK; chosen keeps later ticks from clicking again.
        connect(&poll, &QTimer::timeout, this, [&chosen] {
            auto *dialog = qobject_cast<TfrmFormat *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || chosen)
                return;
            chosen = true;
            auto *rich = dialog->findChildren<QRadioButton *>().value(1);
            // The click lands near the left edge, at half the button's height.
            QTest::mouseClick(rich, Qt::LeftButton, {}, QPoint(5, rich->height() / 2));
            auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        poll.start();
        QVERIFY(clickMenuItem(m_form->menuBar(), m_form->actions()->menu("FormatMenu"), action("EditAutoformatCmd")));
        QVERIFY(chosen);
        // The heading grows to the rounded default size times 1.5: a 9-point default gives 13.5,
        // which qRound makes 14.
        QCOMPARE(headingAttributes().size, double(qRound(defaultSize * 1.5)));
        QVERIFY(headingAttributes().style & TCharAttributes::Bold);
        QCOMPARE(e->text(), typed);

        // One Undo takes the whole run back.
        QVERIFY(pressKey(m_form, Qt::Key_Z, Qt::ControlModifier));
        // A single Ctrl+Z undoes both the size and the bold together, and the text is as typed.
        QCOMPARE(headingAttributes().size, 0.0);
        QVERIFY(!(headingAttributes().style & TCharAttributes::Bold));
        QCOMPARE(e->text(), typed);
        // The typing before it is still there to undo.
        QVERIFY(e->canUndo());
    }

    void lineSortingDialog()
    {
        TRichEditPro *e = doc()->Editor;
        e->setText("keep\nb\n\na \nlast");
        // Offsets 5 to 10 cover "b", the empty line, "a " and the break after it. With empty lines
        // removed and trimming on, "a " becomes "a" and sorts before "b".
        e->setSelection(5, 6); // "b", the empty line and "a "
        {
            TfrmSort dialog(e);
            QVERIFY(dialog.options().removeEmpty && dialog.options().trim);
            QVERIFY(dialog.run());
        }
        QCOMPARE(e->text(), QStringLiteral("keep\r\na\r\nb\r\nlast")); // the selection took the break after "a "
        // Nothing selected: the whole text, ending with a line break.
        e->insertRtf("{\\rtf1 {\\b bold}}");
        e->setSelection(0, 0);
        TfrmSort whole(e);
        whole.edDoesNotContain()->setText("e");
        // Typing into the field checks the box by itself.
        QVERIFY(whole.chkDoesNotContain()->isChecked());
        QVERIFY(whole.run());
        // Only "keep" remains, the one line with an "e", followed by a line break.
        QCOMPARE(e->text(), QStringLiteral("keep\r\n"));
        QTextCursor c(e->document());
        c.setPosition(1);
        // Position 1 reads the "k"; it is no longer bold.
        QVERIFY(c.charFormat().fontWeight() < QFont::Bold);
    }

    void autoformatRichText()
    {
        TRichEditPro *e = doc()->Editor;
        e->setText(QString());
        // A centred 10-point line, a left body paragraph in 10-point Arial, a
        // 14-point centred heading, a bullet, a justified 16-point paragraph.
        e->insertRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                     "\\pard\\qc\\f0\\fs20 Title\\par"
                     "\\pard\\li200\\fi100\\f0\\fs20 Body text\\par"
                     "\\pard\\qc\\fs28 Big heading\\par"
                     "\\pard{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}\\fi-200\\li200\\fs20 item\\par"
                     "\\pard\\qj\\li0\\f1\\fs32 Justified words\\par}");
        e->setSelection(3, 2);
        // formatRich leaves the selection where it was, checked before the helpers below move it.
        TfrmFormat::formatRich(e);
        QCOMPARE(e->selStart(), 3);
        QCOMPARE(e->selLength(), 2);
        // paragraph puts the caret at the start of block n; chars selects that block's text
        // without its break. Both move the selection.
        auto paragraph = [e](int n) {
            e->setSelection(e->document()->findBlockByNumber(n).position(), 0);
            return e->paraAttributes();
        };
        auto chars = [e](int n) {
            const QTextBlock b = e->document()->findBlockByNumber(n);
            e->setSelection(b.position(), b.length() - 1);
            return e->selAttributes();
        };
        const TParaAttributes body = paragraph(1);
        // \fs counts half-points, so \fs20 is 10 points, and a title gets 1.5 times that.
        QCOMPARE(chars(0).size, 15.0); // 10 points, one and a half times
        QVERIFY(chars(0).style & TCharAttributes::Bold);
        QCOMPARE(paragraph(0).leftIndent, 0.0);
        QCOMPARE(paragraph(0).firstIndent, 0.0);
        QCOMPARE(chars(2).size, 14.0); // already larger: only bold
        QVERIFY(chars(2).style & TCharAttributes::Bold);
        const TParaAttributes item = paragraph(3);
        QCOMPARE(item.numbering, TNumberingStyle::Bullet);
        QCOMPARE(item.alignment, TParaAlignment::Left);
        // \li counts twips, twenty to a point, so \li200 is 10 points.
        QCOMPARE(item.leftIndent, 10.0);
        QVERIFY(chars(3).style & TCharAttributes::Italic);
        const TParaAttributes justified = paragraph(4);
        QCOMPARE(justified.alignment, TParaAlignment::Justify);
        // The justified paragraph takes the body paragraph's indents, font name and size, so \fs32
        // (16 points) becomes 10.
        QCOMPARE(justified.leftIndent, body.leftIndent);
        QCOMPARE(justified.firstIndent, body.firstIndent);
        QCOMPARE(chars(4).name, chars(1).name);
        QCOMPARE(chars(4).size, 10.0);
    }

    void autoformatPlainText()
    {
        TRichEditPro *e = doc()->Editor;
        e->setText(QString());
        e->insertRtf("{\\rtf1 {\\b bold} and {\\i italic}\\par\\qc centred}");
        e->insertPicture(QImage(8, 8, QImage::Format_RGB32));
        TfrmFormat dialog(e);
        // Choice 0 is the plain-text conversion; accept applies it without showing the dialog.
        dialog.setChoice(0);
        dialog.accept();
        // The picture goes: no object replacement character is left in the text.
        QVERIFY(!e->document()->toPlainText().contains(QChar::ObjectReplacementCharacter));
        QTextCursor c(e->document());
        c.setPosition(2);
        // Position 2 reads the "o" of "bold", which is no longer bold.
        QVERIFY(c.charFormat().fontWeight() < QFont::Bold);
        QVERIFY(e->text().startsWith("bold and italic"));
    }

    void findNextRepeatsTheLastSearch()
    {
        TRichEditPro *e = doc()->Editor;
        e->setText("two one two one two");
        QStringList warnings;
        m_form->editCommands()->warn = [&warnings](const QString &m) { warnings << m; };
        // With no search made yet, Find Next gives no warning.
        action("EditFindNextCmd")->trigger(); // no search yet: only a beep
        QVERIFY(warnings.isEmpty());
        e->setSelection(0, 3);
        // The selected "two" becomes the search text; with the caret then at 3, Find Next finds 8
        // and then 16.
        action("EditFindCmd")->trigger(); // the selection is the search text
        e->setSelection(3, 0);
        action("EditFindNextCmd")->trigger();
        QCOMPARE(e->selStart(), 8);
        QCOMPARE(e->selText(), QStringLiteral("two"));
        action("EditFindNextCmd")->trigger();
        QCOMPARE(e->selStart(), 16);
        e->setText("nothing here");
        action("EditFindNextCmd")->trigger();
        // The warning quotes the remembered search text.
        QCOMPARE(warnings, QStringList{"Cannot find \"two\""});
    }

    void statusPanels()
    {
        QCOMPARE(m_form->panel(TMainForm::Panel::Caret)->toolTip(), QStringLiteral("Go to Line"));
        QCOMPARE(m_form->panel(TMainForm::Panel::Highlighter)->toolTip(), QStringLiteral("Highlighter"));
        QCOMPARE(m_form->panel(TMainForm::Panel::InsertMode)->panelText(), QStringLiteral("Insert"));
        // A double click on panel 4 is the Insert key.
        QTest::mouseDClick(m_form->panel(TMainForm::Panel::InsertMode), Qt::LeftButton);
        // A double click on the insert-mode panel switches the editor itself to overwrite and the
        // panel's text follows.
        QCOMPARE(m_form->panel(TMainForm::Panel::InsertMode)->panelText(), QStringLiteral("Overwrite"));
        QVERIFY(doc()->Editor->overwriteMode());
    }
};

// QTEST_MAIN makes the QApplication and runs every private slot as a test; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
