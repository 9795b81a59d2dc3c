#include "editor/RichEditPro.h"
#include "editor/TextProperties.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

class TestRichEditPro : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void undoKinds();
    void deleteKind();
    void replaceSelectionIsOneActionAndSelectsTheText();
    void protectedTextRefusesTyping();
    void wordAtCaretRule();
    void textAndRtf();
    void zoomScalesTextAndPictures();
    void zoomRefusals_data();
    void zoomRefusals();
    void nonPrintingSymbolsPicture();

private:
    TRichEditPro *m_edit = nullptr;
};

void TestRichEditPro::init()
{
    m_edit = new TRichEditPro;
    m_edit->resize(500, 300);
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit));
    m_edit->setFocus();
}

void TestRichEditPro::cleanup()
{
    delete m_edit;
}

void TestRichEditPro::undoKinds()
{
    QCOMPARE(m_edit->undoKind(), TUndoKind::None);
    QTest::keyClicks(m_edit->viewport(), QStringLiteral("abc"));
    QCOMPARE(m_edit->text(), QStringLiteral("abc"));
    QCOMPARE(m_edit->undoKind(), TUndoKind::Typing);
    m_edit->undo();
    QCOMPARE(m_edit->text(), QString());
    QCOMPARE(m_edit->redoKind(), TUndoKind::Typing);
    QCOMPARE(m_edit->undoKind(), TUndoKind::None);
    m_edit->redo();
    QCOMPARE(m_edit->text(), QStringLiteral("abc"));
    QCOMPARE(m_edit->undoKind(), TUndoKind::Typing);
    QCOMPARE(m_edit->redoKind(), TUndoKind::None);
}

void TestRichEditPro::deleteKind()
{
    m_edit->setText(QStringLiteral("abc"));
    m_edit->setSelection(3, 0);
    QTest::keyClick(m_edit->viewport(), Qt::Key_Backspace);
    QCOMPARE(m_edit->text(), QStringLiteral("ab"));
    QCOMPARE(m_edit->undoKind(), TUndoKind::Delete);
}

void TestRichEditPro::replaceSelectionIsOneActionAndSelectsTheText()
{
    m_edit->setText(QStringLiteral("one two three"));
    m_edit->setSelection(4, 3);
    m_edit->replaceSelection(QStringLiteral("2\r\nlines"));
    QCOMPARE(m_edit->text(), QStringLiteral("one 2\r\nlines three"));
    QCOMPARE(m_edit->selStart(), 4);
    QCOMPARE(m_edit->selLength(), 7);
    m_edit->undo();
    QCOMPARE(m_edit->text(), QStringLiteral("one two three"));
}

void TestRichEditPro::protectedTextRefusesTyping()
{
    m_edit->setText(QStringLiteral("open locked open"));
    QTextCursor c(m_edit->document());
    c.setPosition(5);
    c.setPosition(11, QTextCursor::KeepAnchor);
    QTextCharFormat prot;
    prot.setProperty(textprop::Protected, true);
    c.mergeCharFormat(prot);
    int asked = 0;
    m_edit->onProtectChange = [&] {
        ++asked;
        return false;
    };
    m_edit->setSelection(8, 0); // inside "locked"
    QTest::keyClicks(m_edit->viewport(), QStringLiteral("x"));
    QCOMPARE(m_edit->text(), QStringLiteral("open locked open"));
    m_edit->setSelection(6, 3); // over protected text
    QTest::keyClick(m_edit->viewport(), Qt::Key_Delete);
    QCOMPARE(m_edit->text(), QStringLiteral("open locked open"));
    QCOMPARE(asked, 2);
    // Outside it typing works, and commands may change protected text.
    m_edit->setSelection(0, 0);
    QTest::keyClicks(m_edit->viewport(), QStringLiteral(">"));
    QCOMPARE(m_edit->text(), QStringLiteral(">open locked open"));
    m_edit->setSelection(6, 6);
    m_edit->replaceSelection(QStringLiteral("free"));
    QCOMPARE(m_edit->text(), QStringLiteral(">open free open"));
}

void TestRichEditPro::wordAtCaretRule()
{
    m_edit->setText(QStringLiteral("make this bold"));
    m_edit->setSelection(7, 0); // inside "this"
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    m_edit->mergeCurrentAttributes(bold);
    QTextCursor c(m_edit->document());
    auto boldAt = [&](int pos) {
        c.setPosition(pos + 1);
        return c.charFormat().fontWeight() == QFont::Bold;
    };
    QVERIFY(!boldAt(4));
    for (int i = 5; i < 9; ++i)
        QVERIFY(boldAt(i));
    QVERIFY(!boldAt(9));
    QCOMPARE(m_edit->currentAttributes().fontWeight(), int(QFont::Bold));
    QCOMPARE(m_edit->selLength(), 0); // the caret stays where it was
}

void TestRichEditPro::textAndRtf()
{
    m_edit->setText(QStringLiteral("{\\rtf1 {\\b rich}\\par second}"));
    QCOMPARE(m_edit->text(), QStringLiteral("rich\r\nsecond"));
    QCOMPARE(m_edit->document()->begin().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    m_edit->setText(QStringLiteral("plain\r\ntext"));
    QCOMPARE(m_edit->text(), QStringLiteral("plain\r\ntext"));
    QVERIFY(!m_edit->canUndo());
}

void TestRichEditPro::zoomScalesTextAndPictures()
{
    QImage img(50, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    m_edit->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:p")), img);
    QTextCursor c(m_edit->document());
    c.insertText(QStringLiteral("A line of text"));
    QTextImageFormat pic;
    pic.setName(QStringLiteral("mem:p"));
    pic.setWidth(50);
    pic.setHeight(20);
    c.insertImage(pic);
    // On-screen width of the first line and of the picture at a zoom.
    auto measure = [&](int num, int den) {
        m_edit->setZoom(num, den);
        QCoreApplication::processEvents();
        const QTextLine line = m_edit->document()->begin().layout()->lineAt(0);
        const double lineWidth = m_edit->mapFromScene(QPointF(line.naturalTextWidth(), 0)).x()
                                 - m_edit->mapFromScene(QPointF(0, 0)).x();
        const double picWidth = m_edit->mapFromScene(QPointF(50, 0)).x() - m_edit->mapFromScene(QPointF(0, 0)).x();
        return std::make_pair(lineWidth, picWidth);
    };
    const auto [line100, pic100] = measure(0, 0);
    const auto [line200, pic200] = measure(2, 1);
    QVERIFY(line100 > 50);
    QVERIFY(qAbs(line200 - 2 * line100) <= 2);
    QCOMPARE(pic200, 2 * pic100);
    // The layout itself does not change with the zoom: same line breaks.
    QCOMPARE(m_edit->document()->begin().layout()->lineCount(), 1);
    QCOMPARE(m_edit->document()->begin().charFormat().fontPointSize(), 0.0);
}

void TestRichEditPro::zoomRefusals_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("den");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no zoom") << 0 << 0 << true;
    QTest::newRow("1/64") << 1 << 64 << true;
    QTest::newRow("64") << 64 << 1 << true;
    QTest::newRow("below 1/64") << 1 << 65 << false;
    QTest::newRow("above 64") << 65 << 1 << false;
    QTest::newRow("zero numerator") << 0 << 5 << false;
}

void TestRichEditPro::zoomRefusals()
{
    QFETCH(int, num);
    QFETCH(int, den);
    QFETCH(bool, accepted);
    QVERIFY(m_edit->setZoom(3, 2));
    QCOMPARE(m_edit->setZoom(num, den), accepted);
    if (!accepted) {
        QCOMPARE(m_edit->zoomNumerator(), 3);
        QCOMPARE(m_edit->zoomDenominator(), 2);
    }
}

void TestRichEditPro::nonPrintingSymbolsPicture()
{
    m_edit->setText(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs28 Tab\\tab stop, spaces and a"
                                   "\\~no-break space\\line line break\\par Next paragraph\\page After the page break\\par}"));
    const QImage plain = m_edit->viewport()->grab().toImage();
    m_edit->setShowSpecialSymbols(true);
    QCoreApplication::processEvents();
    const QImage marked = m_edit->viewport()->grab().toImage();
    QVERIFY(plain != marked);
    const QString out = qEnvironmentVariable("QUILLORA_SCREENSHOTS");
    if (!out.isEmpty())
        marked.save(out + QStringLiteral("/nonprinting-symbols.png"));
}

QTEST_MAIN(TestRichEditPro)
#include "tst_richeditpro.moc"
