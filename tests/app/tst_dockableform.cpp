/*
 * Tests a TDockableForm on its own: its path and title, and the signals it forwards from its
 * TRichEditPro editor for undo captions, modification, caret position and insert mode. It also
 * covers the ruler's two-way link with paragraph formatting, Alt-drag block selection, link
 * opening and hand-tool scrolling. init creates, shows and activates a fresh form with focus in
 * its editor before every test, and cleanup deletes it. This lets simulated keys reach the editor
 * and keeps state from carrying over between tests. The test object registers its openUrl slot as
 * the http and https handler, so links are recorded in m_opened and no browser starts.
 */
#include "app/docking/DockableForm.h"
#include "editor/RichEditPro.h"
#include "editor/anlRuler.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

class TestDockableForm : public QObject
{
    Q_OBJECT
    TDockableForm *m_form = nullptr;
    QList<QUrl> m_opened;

public slots:
    // A public slot, because QDesktopServices calls the handler by method name.
    void openUrl(const QUrl &url) { m_opened << url; }

private slots:
    void init()
    {
        m_form = new TDockableForm;
        m_form->resize(640, 400);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // The window must be active so that simulated key clicks reach the focused editor.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        m_form->Editor->setFocus();
    }
    void cleanup() { delete m_form; }

    void pathAndShortName()
    {
        // A new form is named Untitled, both in full and in short.
        QCOMPARE(m_form->Path(), QStringLiteral("Untitled"));
        QCOMPARE(m_form->ShortName(), QStringLiteral("Untitled"));
        QSignalSpy changed(m_form, &TCustomDockableForm::pathChanged);
        m_form->SetPath("/tmp/My Files/report.rtf");
        QCOMPARE(m_form->ShortName(), QStringLiteral("report.rtf"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("report.rtf"));
        // Setting the same path a second time emits no further pathChanged.
        m_form->SetPath("/tmp/My Files/report.rtf");
        QCOMPARE(changed.count(), 1);
    }

    void undoCaptionsFollowTheEditor()
    {
        QSignalSpy captions(m_form, &TDockableForm::undoCaptions);
        QSignalSpy modified(m_form, &TDockableForm::modifiedChanged);
        QTest::keyClicks(m_form->Editor->viewport(), "abc");
        QVERIFY(!captions.isEmpty());
        // Captions carry the & mnemonic and show "None" when there is nothing to undo or redo.
        QCOMPARE(captions.last().at(0).toString(), QStringLiteral("&Undo typing"));
        QCOMPARE(captions.last().at(1).toString(), QStringLiteral("&Redo None"));
        QCOMPARE(modified.last().at(0).toBool(), true);
        m_form->Editor->undo();
        QCOMPARE(captions.last().at(0).toString(), QStringLiteral("&Undo None"));
        QCOMPARE(captions.last().at(1).toString(), QStringLiteral("&Redo typing"));
        // The keyboard's redo and undo move the kinds too.
        QTest::keyClick(m_form->Editor->viewport(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_form->Editor->text(), QStringLiteral("abc"));
        QCOMPARE(captions.last().at(0).toString(), QStringLiteral("&Undo typing"));
        QTest::keyClick(m_form->Editor->viewport(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_form->Editor->text(), QString());
        QCOMPARE(captions.last().at(1).toString(), QStringLiteral("&Redo typing"));
    }

    void caretPanel()
    {
        QSignalSpy caret(m_form, &TDockableForm::caretText);
        m_form->Editor->setText("one\ntwo\nthree");
        m_form->Editor->setSelection(8, 0);
        QVERIFY(!caret.isEmpty());
        QCOMPARE(caret.last().at(0).toString(), QStringLiteral("Line:   3   Col:   1"));
        m_form->Editor->setSelection(6, 0);
        QCOMPARE(caret.last().at(0).toString(), QStringLiteral("Line:   2   Col:   3"));
    }

    void insertKeyTogglesOverwrite()
    {
        QSignalSpy mode(m_form, &TDockableForm::insertModeChanged);
        m_form->Editor->setText("abcd");
        m_form->Editor->setSelection(1, 0);
        // Insert switches to overwrite, so "XY" replaces "bc" and gives "aXYd".
        QTest::keyClick(m_form->Editor->viewport(), Qt::Key_Insert);
        QCOMPARE(m_form->insertMode(), false);
        QCOMPARE(mode.last().at(0).toBool(), false);
        QTest::keyClicks(m_form->Editor->viewport(), "XY");
        QCOMPARE(m_form->Editor->text(), QStringLiteral("aXYd"));
        // past the end of the paragraph it appends
        QTest::keyClicks(m_form->Editor->viewport(), "ZW");
        // Z overwrites the d at the end; W then lies past the end and is appended.
        QCOMPARE(m_form->Editor->text(), QStringLiteral("aXYZW"));
        // Shift+Insert pastes; it does not switch modes.
        QTest::keyClick(m_form->Editor->viewport(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(m_form->insertMode(), false);
        QTest::keyClick(m_form->Editor->viewport(), Qt::Key_Insert);
        QCOMPARE(m_form->insertMode(), true);
        m_form->Editor->setSelection(0, 0);
        QTest::keyClicks(m_form->Editor->viewport(), "q");
        // Back in insert mode, q goes in before the existing text.
        QVERIFY(m_form->Editor->text().startsWith(QStringLiteral("qaXYZW")));
    }

    // The ruler shows the paragraph under the caret, and a handle moved on
    // the ruler goes back into that paragraph in points.
    void rulerAndParagraphStayInStep()
    {
        TRichEditPro *editor = m_form->Editor;
        editor->setText("first\nsecond");
        editor->setSelection(0, 0);
        TParaAttributes para = editor->paraAttributes();
        // The ruler shows the left handle at firstIndent plus leftIndent, so 18 and 18 appear as
        // 36 points.
        para.firstIndent = 18;
        para.leftIndent = 18;
        para.rightIndent = 36;
        para.tabs = {TTabStop{72, TTabAlignment::tbaLeft, TTabLeader::tblNone}, TTabStop{144, TTabAlignment::tbaRight, TTabLeader::tblDotted}};
        editor->setParaAttributes(para);
        // Called directly, so the ruler is refreshed from the paragraph at once.
        m_form->selectionChanged();

        const TRulerState &ruler = m_form->Ruler->state();
        // Ruler positions are in pixels, measured from the left text edge at s pixels per point.
        const double s = m_form->pixelsPerPoint();
        const double edge = ruler.leftTextEdge();
        QCOMPARE(ruler.indentFirst(), 18 * s + edge);
        QCOMPARE(ruler.indentLeft(), 36 * s + edge);
        // The right indent is measured inward from the right text edge.
        QCOMPARE(ruler.indentRight(), ruler.rightTextEdge() - 36 * s);
        QCOMPARE(ruler.TabsCount(), 2);
        QCOMPARE(ruler.tabs()[1].Position, 144 * s + edge);
        QCOMPARE(ruler.tabs()[1].Alignment, TTabAlignment::tbaRight);

        // Refreshing writes nothing back.
        const bool wasModified = editor->document()->isModified();
        m_form->selectionChanged();
        QCOMPARE(editor->document()->isModified(), wasModified);

        TRulerState &live = m_form->Ruler->state();
        QVERIFY(live.setIndentLeft(edge + 54 * s));
        // setIndentLeft only moves the handle; the change event is delivered by hand, as a drag
        // would deliver it.
        live.events.OnIndentChange(TRulerState::LeftIndent);
        para = editor->paraAttributes();
        QCOMPARE(para.firstIndent, 18.0);
        // The ruler's 54 points minus the first indent of 18 give a paragraph leftIndent of 36.
        QVERIFY(qAbs(para.leftIndent - 36.0) < 0.01);

        // While the program refreshes the controls, ruler events change nothing.
        {
            // While the guard is alive, ruler events are ignored; it ends with this scope.
            const auto hold = m_form->holdControls();
            QVERIFY(live.setIndentLeft(edge + 90 * s));
            live.events.OnIndentChange(TRulerState::LeftIndent);
        }
        QVERIFY(qAbs(editor->paraAttributes().leftIndent - 36.0) < 0.01);
        // The second paragraph kept its own formatting.
        editor->setSelection(8, 0);
        // Offset 8 lies in "second", because "first\n" has six characters.
        QCOMPARE(editor->paraAttributes().leftIndent, 0.0);
    }

    // Alt-drag takes the same columns from every line it spans; with Ctrl
    // it deletes them instead.
    void blockSelection()
    {
        TRichEditPro *editor = m_form->Editor;
        // A monospace font puts the same column at the same x on every line.
        editor->document()->setDefaultFont(QFont("Liberation Mono", 11));
        editor->setText("alpha one\nbravo two\ncharlie three\ndelta");
        QGuiApplication::clipboard()->setText("before");
        // Nudges the point into the character cell at pos, so the hit test lands on that
        // character.
        auto inside = [editor](int pos) { return editor->posFromChar(pos) + QPoint(1, 3); };
        QWidget *vp = editor->viewport();
        // columns 1..3 of lines 1..3
        QTest::mousePress(vp, Qt::LeftButton, Qt::AltModifier, inside(1));
        QTest::mouseMove(vp, inside(10 + 5));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::AltModifier, inside(20 + 3));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("lph\r\nrav\r\nhar\r\n"));
        QCOMPARE(editor->text(), QStringLiteral("alpha one\r\nbravo two\r\ncharlie three\r\ndelta"));

        // Past the end of a line the piece stops at that line's end; a line with
        // nothing under the block adds nothing after the previous line break.
        QTest::mousePress(vp, Qt::LeftButton, Qt::AltModifier, inside(20 + 8));
        // The drag starts at column 8 of "charlie three" and ends on "delta", moved further right;
        // "delta" is shorter than column 8, so it adds nothing.
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::AltModifier, inside(34 + 4) + QPoint(8 * 10, 0));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("three\r\n"));

        QGuiApplication::clipboard()->setText("kept");
        QTest::mousePress(vp, Qt::LeftButton, Qt::AltModifier | Qt::ControlModifier, inside(0));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::AltModifier | Qt::ControlModifier, inside(20 + 1));
        QCOMPARE(editor->text(), QStringLiteral("pha one\r\navo two\r\narlie three\r\ndelta"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QCOMPARE(editor->undoKind(), TUndoKind::Cut);

        // Switched off, Alt-drag is an ordinary drag.
        m_form->BlockSelection = false;
        QTest::mousePress(vp, Qt::LeftButton, Qt::AltModifier, inside(0));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::AltModifier, inside(2));
        // An ordinary drag copies nothing, so the clipboard still says "kept".
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void linksOpenOnCtrlClickOrDoubleClick()
    {
        QDesktopServices::setUrlHandler("http", this, "openUrl");
        QDesktopServices::setUrlHandler("https", this, "openUrl");
        m_opened.clear();
        TRichEditPro *editor = m_form->Editor;
        editor->setAutoUrlDetect(true);
        editor->setText("see https://example.org/a or www.example.org");
        auto inside = [editor](int pos) { return editor->posFromChar(pos) + QPoint(2, 3); };
        QWidget *vp = editor->viewport();
        // A plain click opens nothing. A Ctrl-click inside the first link opens it. A double click
        // on the www address opens it with http added.
        QTest::mouseClick(vp, Qt::LeftButton, {}, inside(10));
        QVERIFY(m_opened.isEmpty());
        QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, inside(10));
        QTest::mouseDClick(vp, Qt::LeftButton, {}, inside(33));
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(m_opened, (QList<QUrl>{QUrl("https://example.org/a"), QUrl("http://www.example.org")}));
    }

    void handToolScrollsWithThePointer()
    {
        TRichEditPro *editor = m_form->Editor;
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("line %1").arg(i);
        editor->setText(lines.join(u'\n'));
        // Scrolls 400 pixels down first, so there is room to scroll either way.
        editor->setScrollPosition(QPoint(0, 400));
        const QPoint before = editor->scrollPosition();
        const QString text = editor->text();
        m_form->setHandTool(true);
        QWidget *vp = editor->viewport();
        // The pointer moves 80 pixels up in total, from 200 to 120.
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 200));
        QTest::mouseMove(vp, QPoint(100, 150));
        QTest::mouseMove(vp, QPoint(100, 120));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 120));
        // The document followed the pointer up: 80 pixels further down it.
        QCOMPARE(editor->scrollPosition().y(), before.y() + 80);
        QCOMPARE(editor->text(), text);
        // The open-hand cursor shows while the tool is on, and the I-beam returns when it is off.
        QCOMPARE(vp->cursor().shape(), Qt::OpenHandCursor);
        m_form->setHandTool(false);
        QCOMPARE(vp->cursor().shape(), Qt::IBeamCursor);
    }
};

QTEST_MAIN(TestDockableForm)
#include "tst_dockableform.moc"
