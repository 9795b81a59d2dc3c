/*
 * Tests the find dialog and the paste-special dialog against a real editor. Table-driven rows
 * check where the find dialog moves to get off a match. Another test checks that search ignores
 * case and that replace-all counts its replacements and sends one change signal. The last checks
 * the clipboard formats offered after copying rich text and pastes one of them as unformatted
 * text.
 */
#include "editor/FindDialog.h"
#include "editor/PasteSpecialDialog.h"
#include "editor/RichEditPro.h"

#include <QTextCursor>
#include <QtTest>

class TestFindDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void moveOffTheMatch_data();
    void moveOffTheMatch();
    void dialogSearchesThroughTheEditor();
    void pasteSpecialOffersTheClipboardsForms();
};

void TestFindDialog::moveOffTheMatch_data()
{
    QTest::addColumn<QRect>("dialog");
    QTest::addColumn<QRect>("match");
    QTest::addColumn<QString>("where"); // above, below or stays
    // In this row the dialog spans 300 to 450 and covers a match whose top is at 350; there is
    // room above it, so the dialog moves up.
    QTest::newRow("room above: bottom 20 px above the match") << QRect(100, 300, 300, 150) << QRect(150, 350, 60, 16)
                                                              << QStringLiteral("above");
    // Going above would need the top at 60 - 20 - 150, which is below zero, so the dialog goes
    // below instead: its top is expected at 60 + 40 = 100.
    QTest::newRow("no room above: top 40 px below the match's start") << QRect(100, 40, 300, 150)
                                                                       << QRect(150, 60, 60, 16) << QStringLiteral("below");
    // The dialog starts at x=500 and the match ends at x=210, so they do not overlap and the
    // dialog is left where it is.
    QTest::newRow("match not covered: stays") << QRect(500, 300, 300, 150) << QRect(100, 100, 60, 16)
                                              << QStringLiteral("stays");
}

void TestFindDialog::moveOffTheMatch()
{
    QFETCH(QRect, dialog);
    QFETCH(QRect, match);
    QFETCH(QString, where);
    TRichEditPro editor;
    TFindDialog d(&editor, false);
    d.setGeometry(dialog);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Place the frame exactly where the row says, whatever the decoration.
    d.move(dialog.topLeft());
    const QRect frame = d.frameGeometry();
    // The match and screen rectangles are shifted by the same frame offset, so the rows' numbers
    // stay relative to the frame.
    const QRect shifted = match.translated(frame.topLeft() - dialog.topLeft());
    d.moveOff(shifted, QRect(0, 0, 1000, 800).translated(frame.topLeft() - dialog.topLeft()));
    // "above" puts the frame's bottom 20 px above the match's top, "below" puts its top 40 px
    // below the match's top, and "stays" keeps the current top.
    const int expected = where == QLatin1String("above") ? shifted.top() - 20 - frame.height()
                         : where == QLatin1String("below") ? shifted.top() + 40
                                                           : frame.top();
    QCOMPARE(d.frameGeometry().top(), expected);
}

void TestFindDialog::dialogSearchesThroughTheEditor()
{
    TRichEditPro editor;
    editor.setText(QStringLiteral("red green red blue"));
    TFindDialog find(&editor, false);
    // "RED" finds "red" at 0 and again at 10, so search ignores case here.
    find.setFindText(QStringLiteral("RED"));
    QVERIFY(find.findNext());
    QCOMPARE(editor.selStart(), 0);
    QVERIFY(find.findNext());
    QCOMPARE(editor.selStart(), 10);

    TFindDialog replace(&editor, true);
    replace.setFindText(QStringLiteral("red"));
    replace.setReplaceText(QStringLiteral("pink"));
    int counted = 0;
    // The callback keeps the last count reported, which must equal replaceAll's return of 2.
    editor.search().onReplaceCount = [&](int n) { counted = n; };
    int changes = 0;
    connect(&editor, &TRichEditPro::changed, this, [&] { ++changes; });
    editor.search().resetSeries();
    QCOMPARE(replace.replaceAll(), 2);
    QCOMPARE(counted, 2);
    QCOMPARE(changes, 1); // one change notification for the whole replacement
    QCOMPARE(editor.text(), QStringLiteral("pink green pink blue"));
}

void TestFindDialog::pasteSpecialOffersTheClipboardsForms()
{
    TRichEditPro editor;
    editor.setText(QStringLiteral("{\\rtf1 {\\b bold} plain}"));
    // Copies "bold" (positions 0 to 4) and then puts the caret at the end of the text.
    editor.setSelection(0, 4);
    editor.copy();
    editor.setSelection(editor.textLength(), 0);
    TPasteSpecialDialog dialog(&editor);
    QCOMPARE(dialog.formats(),
             (QStringList{"Rich Text Format", "Rich Text Format Without Objects", "Unformatted text"}));
    QCOMPARE(TPasteSpecialDialog::description(QStringLiteral("Unformatted text")), QStringLiteral("text without any formatting"));
    QCOMPARE(TPasteSpecialDialog::description(QStringLiteral("Windows Bitmap")), QStringLiteral("bitmap image"));
    dialog.choose(QStringLiteral("Unformatted text"));
    dialog.accept();
    // The unformatted paste appends "bold" to "bold plain" without the bold weight.
    QCOMPARE(editor.text(), QStringLiteral("bold plainbold"));
    QTextCursor c(editor.document());
    c.setPosition(editor.textLength());
    QVERIFY(c.charFormat().fontWeight() != QFont::Bold); // pasted without formatting
}

QTEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
