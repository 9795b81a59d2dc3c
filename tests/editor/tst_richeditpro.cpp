#include "editor/BlockLayout.h"
#include "editor/ParagraphLines.h"
#include "editor/RichEditPro.h"
#include "editor/TextProperties.h"

#include <QClipboard>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QTextLayout>
#include <QtTest>

namespace {

// The same text laid out afresh by the block layout, for comparing an
// incrementally updated layout against.
std::unique_ptr<QTextDocument> freshLayoutOf(const QTextDocument &doc)
{
    std::unique_ptr<QTextDocument> fresh(doc.clone());
    fresh->setDocumentLayout(new TBlockLayout(fresh.get()));
    fresh->setTextWidth(doc.textWidth());
    return fresh;
}

// The first difference between a document's layout and a fresh one: where
// each block stands and, line by line, where its lines break and stand.
// Empty when they agree.
QString layoutDifference(const QTextDocument &doc)
{
    const auto fresh = freshLayoutOf(doc);
    if (fresh->blockCount() != doc.blockCount())
        return QStringLiteral("block counts differ");
    for (int n = 0; n < doc.blockCount(); ++n) {
        const QTextBlock a = doc.findBlockByNumber(n), b = fresh->findBlockByNumber(n);
        // Counting makes every line of a long paragraph.
        const int lines = TBlockLayout::lineCount(a);
        if (lines != TBlockLayout::lineCount(b))
            return QStringLiteral("block %1: %2 lines, afresh %3").arg(n).arg(lines).arg(TBlockLayout::lineCount(b));
        for (int i = 0; i < lines; ++i) {
            const TBlockLayout::Line la = TBlockLayout::lineAt(a, i), lb = TBlockLayout::lineAt(b, i);
            if (la.start() != lb.start() || la.length() != lb.length() || la.y() != lb.y() || la.line.x() != lb.line.x())
                return QStringLiteral("block %1, line %2: %3+%4 at %5, afresh %6+%7 at %8")
                    .arg(n)
                    .arg(i)
                    .arg(la.start())
                    .arg(la.length())
                    .arg(la.y())
                    .arg(lb.start())
                    .arg(lb.length())
                    .arg(lb.y());
        }
        if (doc.documentLayout()->blockBoundingRect(a) != fresh->documentLayout()->blockBoundingRect(b))
            return QStringLiteral("block %1 misplaced").arg(n);
    }
    // Tables and frames, nested ones too, in document order.
    std::function<QString(QTextFrame *, QTextFrame *)> frames = [&](QTextFrame *a, QTextFrame *b) {
        const QList<QTextFrame *> ca = a->childFrames(), cb = b->childFrames();
        if (ca.size() != cb.size())
            return QStringLiteral("frame counts differ");
        for (qsizetype i = 0; i < ca.size(); ++i) {
            const QRectF ra = doc.documentLayout()->frameBoundingRect(ca[i]);
            const QRectF rb = fresh->documentLayout()->frameBoundingRect(cb[i]);
            if (ra != rb)
                return QStringLiteral("frame at %1: %2,%3 %4x%5, afresh %6,%7 %8x%9")
                    .arg(ca[i]->firstPosition())
                    .arg(ra.x()).arg(ra.y()).arg(ra.width()).arg(ra.height())
                    .arg(rb.x()).arg(rb.y()).arg(rb.width()).arg(rb.height());
            const QString inner = frames(ca[i], cb[i]);
            if (!inner.isEmpty())
                return inner;
        }
        return QString();
    };
    const QString frameDifference = frames(doc.rootFrame(), fresh->rootFrame());
    if (!frameDifference.isEmpty())
        return frameDifference;
    if (doc.documentLayout()->documentSize() != fresh->documentLayout()->documentSize())
        return QStringLiteral("document sizes differ");
    return QString();
}

// A table whose first cell holds a table of two cells, as word processors write it.
QByteArray nestedTableRtf(const QByteArray &outer, const QByteArray &left, const QByteArray &right,
                          const QByteArray &below, const QByteArray &second)
{
    return "\\pard\\intbl\\itap1 " + outer + "\\par\\pard\\intbl\\itap2 " + left + "\\nestcell " + right
           + "\\nestcell{\\*\\nesttableprops\\trowd\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx1000\\clbrdrt\\brdrs"
             "\\clbrdrb\\brdrs\\cellx2000\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap1 "
           + below + "\\cell\\pard\\intbl\\itap1 " + second
           + "\\cell\\trowd\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx3000\\cellx6000\\row\\pard ";
}

// Whether anything but the background is painted inside a rectangle of the window.
bool inked(const QImage &image, const QRect &area)
{
    const QRgb paper = image.pixel(image.width() - 2, image.height() - 2);
    for (int y = qMax(0, area.top()); y <= qMin(image.height() - 1, area.bottom()); ++y)
        for (int x = qMax(0, area.left()); x <= qMin(image.width() - 1, area.right()); ++x)
            if (image.pixel(x, y) != paper)
                return true;
    return false;
}

// Words of many lengths, with punctuation, `chars` characters long.
QString wordsOf(int chars, quint32 seed)
{
    QRandomGenerator rng(seed);
    QString text;
    while (text.size() < chars) {
        const int length = 1 + rng.bounded(11);
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + rng.bounded(26));
        const int mark = rng.bounded(20);
        text += mark == 0 ? QStringLiteral(", ") : mark == 1 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text.left(chars);
}

// A run of letters and digits without any break opportunity.
QString unbreakableRun(int chars, quint32 seed)
{
    QRandomGenerator rng(seed);
    QString text;
    for (int i = 0; i < chars; ++i)
        text += QChar(u'A' + rng.bounded(26));
    return text;
}

} // namespace

// A caret that does not blink looks the same in two pictures of the window.
[[nodiscard]] static auto steadyCaret()
{
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    return qScopeGuard([flash] { QApplication::setCursorFlashTime(flash); });
}

class TestRichEditPro : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void undoKinds();
    void deleteKind();
    void undoHistoryHoldsAHundredActions();
    void replaceSelectionIsOneActionAndSelectsTheText();
    void protectedTextRefusesTyping();
    void wordAtCaretRule();
    void textAndRtf();
    void zoomScalesTextAndPictures();
    void zoomRefusals_data();
    void zoomRefusals();
    void nonPrintingSymbolsPicture();
    void hiddenTextTakesNoRoom_data();
    void hiddenTextTakesNoRoom();
    void displayLines();
    void streams();
    void insertRtfPutsTheCaretBack();
    void tableInsertedIntoText_data();
    void tableInsertedIntoText();
    void words();
    void notifications();
    void tabIsTyped();
    void paragraphAttributes();
    void clipboard();
    void pasteKeepsTheHostsParagraph_data();
    void pasteKeepsTheHostsParagraph();
    void characterAttributes();
    void formatRangeThroughTheEditor();
    void linkEvents();
    void blockLayoutFollowsEdits();
    void nestedTablesAreLaidOutInTheirCells();
    void framesAreLaidOutAsBoxes();
    void typingRepaintsWhatItChanged();
    void blockLayoutUnderRandomEdits_data();
    void blockLayoutUnderRandomEdits();
    void blockLayoutTables();
    void longParagraphUnderRandomEdits_data();
    void longParagraphUnderRandomEdits();
    void openingALongParagraphLaysOutWhatIsShown();
    void typingInALongParagraph_data();
    void typingInALongParagraph();
    void aLargePasteIsOneUndoStep_data();
    void aLargePasteIsOneUndoStep();
    void movingInALongParagraph();
    void linksAreUnderlinedInALongParagraph();
    void aRunWithoutBreaksBreaksWhereQtBreaksIt_data();
    void aRunWithoutBreaksBreaksWhereQtBreaksIt();
    void selectionStaysVisibleWithoutFocus();
    void wordSelectionAndPositions();
    void filesInAndOut();
    void viewFollowsTheRealDocumentSize();
    void formattingRectAndScrolling();

private:
    TRichEditPro *m_edit = nullptr;
};

void TestRichEditPro::init()
{
    m_edit = new TRichEditPro;
    m_edit->resize(500, 300);
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit));
    // Keys reach the text only in the active window (under a real X server
    // activation comes later than exposure).
    m_edit->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_edit));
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

void TestRichEditPro::undoHistoryHoldsAHundredActions()
{
    for (int i = 0; i < 105; ++i) {
        m_edit->setSelection(m_edit->textLength(), 0);
        m_edit->replaceSelection(QStringLiteral("%1 ").arg(i));
    }
    int undone = 0;
    while (m_edit->canUndo()) {
        m_edit->undo();
        ++undone;
    }
    QCOMPARE(undone, 100);
    QVERIFY(m_edit->text().startsWith(QStringLiteral("0 1 2 3 4 ")));
    QCOMPARE(m_edit->undoKind(), TUndoKind::None);
    int redone = 0;
    while (m_edit->canRedo()) {
        m_edit->redo();
        ++redone;
    }
    QCOMPARE(redone, 100);
    QVERIFY(m_edit->text().endsWith(QStringLiteral("104 ")));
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

void TestRichEditPro::hiddenTextTakesNoRoom_data()
{
    // The same text with a hidden part, and without it.
    QTest::addColumn<QByteArray>("hidden");
    QTest::addColumn<QByteArray>("visible");
    const QByteArray head = "{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs28 ";
    QTest::newRow("paragraphs") << head + "Before {\\v\\b\\ul\\fs72 SECRET NOTE }after.\\par Next {\\v x}line\\par}"
                                << head + "Before after.\\par Next line\\par}";
    QByteArray words;
    for (int i = 0; i < 1200; ++i)
        words += "word ";
    QTest::newRow("a paragraph laid out in pieces") << head + "Long {\\v SECRET NOTE }" + words + "\\par}"
                                                    << head + "Long " + words + "\\par}";
    const QByteArray nested = "\\trowd\\cellx4000\\pard\\intbl\\itap2 in\\nestcell{\\*\\nesttableprops\\trowd"
                              "\\cellx1000\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap1 \\cell\\row\\pard ";
    QTest::newRow("beside a nested table") << head + nested + "Before {\\v SECRET NOTE }after.\\par}"
                                           << head + nested + "Before after.\\par}";
}

// Hidden text is not seen: the window looks as if it were not there, until
// the non-printing symbols show it; it stays in the document all along.
void TestRichEditPro::hiddenTextTakesNoRoom()
{
    QFETCH(QByteArray, hidden);
    QFETCH(QByteArray, visible);
    const auto caret = steadyCaret();
    // Each document as the window shows it, after a word typed at its start.
    auto look = [&](const QByteArray &rtf) {
        m_edit->setText(QString::fromLatin1(rtf));
        m_edit->setSelection(0, 0);
        QTest::keyClicks(m_edit->viewport()->focusWidget() ? m_edit->viewport()->focusWidget() : m_edit, "Go ");
        m_edit->setSelection(0, 0);
        QCoreApplication::processEvents();
        return m_edit->viewport()->grab().toImage();
    };
    QCOMPARE(look(hidden), look(visible));
    look(hidden);
    QVERIFY(m_edit->text().startsWith(QLatin1String("Go ")));
    QVERIFY(m_edit->text().contains(QLatin1String("SECRET NOTE")));
    QVERIFY(m_edit->saveToData(TRichEditPro::SF_RTF).contains("\\v SECRET NOTE"));

    m_edit->setShowSpecialSymbols(true);
    const QImage shown = look(hidden);
    QVERIFY(shown != look(visible));
    m_edit->setShowSpecialSymbols(false);
    QCOMPARE(look(hidden), look(visible));
}

void TestRichEditPro::displayLines()
{
    m_edit->resize(200, 300);
    QCoreApplication::processEvents();
    const QString para = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    m_edit->setText(para + QStringLiteral("\r\nshort"));
    QVERIFY(m_edit->lineCount() > 2); // word wrap makes more lines than paragraphs
    QString joined;
    const int lastOfFirst = m_edit->lineFromChar(int(para.size()) - 1);
    for (int n = 0; n <= lastOfFirst; ++n) {
        QCOMPARE(m_edit->lineFromChar(m_edit->lineIndex(n)), n);
        joined += m_edit->lineText(n);
    }
    QCOMPARE(joined, para);
    QCOMPARE(m_edit->lineText(lastOfFirst + 1), QStringLiteral("short"));
    QCOMPARE(m_edit->lineIndex(m_edit->lineCount()), -1);
    QCOMPARE(m_edit->textLength(), int(para.size()) + 6);
    QCOMPARE(m_edit->textRange(0, 3), QStringLiteral("one"));
    QCOMPARE(m_edit->firstVisibleLine(), 0);
}

void TestRichEditPro::streams()
{
    m_edit->setText(QStringLiteral("caf\u00e9\r\nline"));
    const QByteArray unicode = m_edit->saveToData(TRichEditPro::SF_TEXT, TRichEditPro::SFF_UNICODE);
    QVERIFY(unicode.startsWith("\xff\xfe"));
    QVERIFY(m_edit->loadFromData(unicode, TRichEditPro::SF_TEXT, TRichEditPro::SFF_UNICODE));
    QCOMPARE(m_edit->text(), QStringLiteral("caf\u00e9\r\nline"));
    QCOMPARE(m_edit->selStart(), 0); // after reading, the caret is at the start

    // Only the selection, out and in.
    m_edit->setSelection(5, 4);
    const QByteArray rtf = m_edit->saveToData(TRichEditPro::SF_RTF, TRichEditPro::SFF_SELECTION);
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.contains("line") && !rtf.contains("caf"));
    m_edit->setSelection(0, 3);
    QVERIFY(m_edit->loadFromData("{\\rtf1 {\\b Tea}}", TRichEditPro::SF_RTF, TRichEditPro::SFF_SELECTION));
    QCOMPARE(m_edit->text(), QStringLiteral("Tea\u00e9\r\nline"));

    // Asked for rich text, given plain text: read as text.
    QVERIFY(m_edit->loadFromData("just text", TRichEditPro::SF_RTF));
    QCOMPARE(m_edit->text(), QStringLiteral("just text"));
    // Progress reaches the end.
    qint64 last = -1, total = 0;
    connect(m_edit, &TRichEditPro::loadProgress, this, [&](qint64 done, qint64 all) {
        last = done;
        total = all;
    });
    QVERIFY(m_edit->loadFromData("{\\rtf1 x}", TRichEditPro::SF_RTF));
    QCOMPARE(last, total);
}

void TestRichEditPro::insertRtfPutsTheCaretBack()
{
    m_edit->setText(QStringLiteral("ab"));
    m_edit->setSelection(1, 0);
    m_edit->insertRtf("{\\rtf1 {\\i XY}}");
    QCOMPARE(m_edit->text(), QStringLiteral("aXYb"));
    QCOMPARE(m_edit->selStart(), 1);
    QCOMPARE(m_edit->selLength(), 0);
}

// A table read in at the caret splits the paragraph there and opens no empty
// paragraph of its own; at the start of a paragraph the caret ends in its
// first cell.
void TestRichEditPro::tableInsertedIntoText_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("paragraphs"); // the blocks' texts, cells as "[]"
    QTest::addColumn<bool>("caretInTable");
    QTest::newRow("start of a paragraph") << 7 << "Before|[]|[]|After" << true;
    QTest::newRow("inside a paragraph") << 3 << "Bef|[]|[]|ore|After" << false;
    QTest::newRow("end of the text") << 12 << "Before|After|[]|[]|" << false;
}

void TestRichEditPro::tableInsertedIntoText()
{
    QFETCH(int, at);
    QFETCH(QString, paragraphs);
    QFETCH(bool, caretInTable);
    m_edit->setText(QStringLiteral("Before\rAfter"));
    m_edit->setSelection(at, 0);
    m_edit->insertRtf("{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl\\cell\\cell\\row\r\n}");
    QStringList blocks;
    for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next())
        blocks << (QTextCursor(b).currentTable() ? QStringLiteral("[]") + b.text() : b.text());
    QCOMPARE(blocks.join(u'|'), paragraphs);
    QCOMPARE(m_edit->selStart(), at);
    QCOMPARE(bool(m_edit->textCursor().currentTable()), caretInTable);
}

void TestRichEditPro::words()
{
    m_edit->setText(QStringLiteral("alpha beta gamma"));
    m_edit->setSelection(8, 0);
    QCOMPARE(m_edit->wordAtCaret(), QStringLiteral("beta"));
    QCOMPARE(m_edit->wordLeftEdge(8), 6);
    QCOMPARE(m_edit->wordRightEdge(8), 10);
    QCOMPARE(m_edit->moveWordLeft(8), 6);
    QCOMPARE(m_edit->moveWordLeft(6), 0);
}

void TestRichEditPro::notifications()
{
    int changes = 0, selections = 0;
    connect(m_edit, &TRichEditPro::changed, this, [&] { ++changes; });
    connect(m_edit, &TRichEditPro::selectionChanged, this, [&] { ++selections; });
    QTest::keyClicks(m_edit->viewport(), QStringLiteral("ab"));
    QVERIFY(changes >= 2);
    QVERIFY(selections >= 2);
    QVERIFY(m_edit->setChangeNotifications(false));
    changes = selections = 0;
    QTest::keyClicks(m_edit->viewport(), QStringLiteral("c"));
    m_edit->setSelection(0, 1);
    QCOMPARE(changes, 0);
    QCOMPARE(selections, 0);
    QVERIFY(!m_edit->setChangeNotifications(true));
    m_edit->setSelection(1, 1);
    QCOMPARE(selections, 1);

    // Freezing nests: the display comes back with the last unfreeze.
    m_edit->freeze();
    m_edit->freeze();
    m_edit->unfreeze();
    QVERIFY(!m_edit->viewport()->updatesEnabled());
    m_edit->unfreeze();
    QVERIFY(m_edit->viewport()->updatesEnabled());
}

void TestRichEditPro::tabIsTyped()
{
    QTest::keyClick(m_edit->viewport(), Qt::Key_Tab);
    QTest::keyClicks(m_edit->viewport(), QStringLiteral("x"));
    QCOMPARE(m_edit->text(), QStringLiteral("\tx"));
    m_edit->setDefaultTabWidth(36);
    QCOMPARE(m_edit->defaultTabWidth(), 36.0);
}

void TestRichEditPro::paragraphAttributes()
{
    m_edit->setText(QStringLiteral("one\r\ntwo"));
    m_edit->setSelection(0, 5); // touches both paragraphs
    TParaAttributes a;
    a.alignment = TParaAlignment::Centre;
    a.firstIndent = 36;  // half an inch from the edge
    a.leftIndent = -18;  // the other lines hang out
    a.rightIndent = 9;
    a.tabs = {TTabStop{72, TTabAlignment::tbaLeft, TTabLeader::tblNone}, TTabStop{144, TTabAlignment::tbaRight, TTabLeader::tblDotted}};
    a.lineSpacingRule = TLineSpacingRule::Exactly;
    a.lineSpacing = 18;
    a.numbering = TNumberingStyle::Arabic;
    m_edit->setParaAttributes(a);
    const QTextBlockFormat second = m_edit->document()->lastBlock().blockFormat();
    QCOMPARE(second.leftMargin(), 24.0);  // (36 - 18) pt at 96 dpi
    QCOMPARE(second.textIndent(), 24.0);  // the first line starts 18 pt further right
    m_edit->setSelection(6, 0);
    const TParaAttributes back = m_edit->paraAttributes();
    QCOMPARE(back.alignment, TParaAlignment::Centre);
    QCOMPARE(back.firstIndent, 36.0);
    QCOMPARE(back.leftIndent, -18.0);
    QCOMPARE(back.rightIndent, 9.0);
    QCOMPARE(back.tabs, (QList<TTabStop>{TTabStop{72, TTabAlignment::tbaLeft, TTabLeader::tblNone}, TTabStop{144, TTabAlignment::tbaRight, TTabLeader::tblDotted}}));
    QCOMPARE(back.lineSpacingRule, TLineSpacingRule::Exactly);
    QCOMPARE(back.lineSpacing, 18.0);
    QCOMPARE(back.numbering, TNumberingStyle::Arabic);
    // Both paragraphs are numbered in one list; numbering off takes them out.
    QCOMPARE(m_edit->document()->begin().textList(), m_edit->document()->lastBlock().textList());
    m_edit->setSelection(0, 5);
    TParaAttributes off = m_edit->paraAttributes();
    off.numbering = TNumberingStyle::None;
    m_edit->setParaAttributes(off);
    QVERIFY(!m_edit->document()->begin().textList() && !m_edit->document()->lastBlock().textList());
    // Thirty-two tab stops and more fit in one paragraph.
    TParaAttributes many;
    for (int i = 1; i <= 40; ++i)
        many.tabs << TTabStop{i * 12.0, TTabAlignment(i % 4), TTabLeader(i % 6)};
    m_edit->setParaAttributes(many);
    QCOMPARE(m_edit->paraAttributes().tabs, many.tabs);
}

void TestRichEditPro::clipboard()
{
    m_edit->setText(QStringLiteral("{\\rtf1 plain {\\b bold} end}"));
    m_edit->setSelection(6, 4);
    m_edit->copy();
    QCOMPARE(m_edit->pasteSpecialFormats(),
             (QStringList{"Rich Text Format", "Rich Text Format Without Objects", "Unformatted text"}));
    m_edit->setSelection(m_edit->textLength(), 0);
    m_edit->paste();
    QCOMPARE(m_edit->text(), QStringLiteral("plain bold endbold"));
    QCOMPARE(m_edit->undoKind(), TUndoKind::Paste);
    QTextCursor c(m_edit->document());
    c.setPosition(m_edit->textLength());
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold)); // pasted as rich text
    QVERIFY(m_edit->pasteSpecial(QStringLiteral("Unformatted text")));
    c.setPosition(m_edit->textLength());
    QCOMPARE(m_edit->text(), QStringLiteral("plain bold endboldbold"));
    // A piece of a paragraph streamed out and into the middle of another
    // paragraph does not split it.
    m_edit->setText(QStringLiteral("{\\rtf1 first {\\b paragraph}\\par second one}"));
    m_edit->setSelection(2, 4); // "rst " from the middle of the first paragraph
    const QByteArray piece = m_edit->saveToData(TRichEditPro::SF_RTF, TRichEditPro::SFF_SELECTION);
    m_edit->setSelection(m_edit->textLength() - 3, 0);
    QVERIFY(m_edit->loadFromData(piece, TRichEditPro::SF_RTF, TRichEditPro::SFF_SELECTION));
    QCOMPARE(m_edit->text(), QStringLiteral("first paragraph\r\nsecond rst one"));
    m_edit->setText(QStringLiteral("plain bold endboldbold"));
    // Cut records its kind and takes the text away.
    m_edit->setSelection(0, 6);
    m_edit->cut();
    QCOMPARE(m_edit->text(), QStringLiteral("bold endboldbold"));
    QCOMPARE(m_edit->undoKind(), TUndoKind::Cut);
    // A picture on the clipboard offers a bitmap.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(img);
    QVERIFY(m_edit->pasteSpecialFormats().contains(QStringLiteral("Windows Bitmap")));
    QVERIFY(m_edit->pasteSpecial(QStringLiteral("Windows Bitmap")));
    QVERIFY(m_edit->document()->toRawText().contains(QChar::ObjectReplacementCharacter));
}

// Rich text pasted into a paragraph: paragraphs the piece closes bring
// their formatting, the piece's last paragraph mark stays behind, and what
// follows the last mark joins the host's paragraph, which keeps its own.
void TestRichEditPro::pasteKeepsTheHostsParagraph_data()
{
    QTest::addColumn<QByteArray>("clip");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("at");
    QTest::addColumn<QStringList>("paragraphs"); // alignment letter and text
    QTest::addColumn<int>("caret");
    const QString rtf = QStringLiteral("Rich Text Format");
    const QByteArray picture = "{\\pict\\pngblip\\picw1\\pich1 "
                               "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                               "1f15c4890000000d49444154789c63f8cfc0f01f0005000201a5c4e6e40000000049454e44ae426082}";
    QTest::newRow("words into a paragraph") << QByteArray("{\\rtf1 {\\b a}}") << rtf << 1
                                            << QStringList{"C:XaY", "R:ZW"} << 2;
    QTest::newRow("one paragraph with its mark") << QByteArray("{\\rtf1\\qr a\\par}") << rtf << 1
                                                 << QStringList{"C:XaY", "R:ZW"} << 2;
    QTest::newRow("two paragraphs") << QByteArray("{\\rtf1\\pard\\qr a\\par\\pard\\qj b\\par}") << rtf << 1
                                    << QStringList{"R:Xa", "C:bY", "R:ZW"} << 4;
    QTest::newRow("two paragraphs, the second without mark")
        << QByteArray("{\\rtf1\\pard\\qr a\\par\\pard\\qj b}") << rtf << 1 << QStringList{"R:Xa", "C:bY", "R:ZW"} << 4;
    QTest::newRow("at the end of a paragraph") << QByteArray("{\\rtf1\\qr a\\par}") << rtf << 2
                                               << QStringList{"C:XYa", "R:ZW"} << 3;
    QTest::newRow("at the start of the second paragraph")
        << QByteArray("{\\rtf1\\pard\\qc a\\par\\pard\\qj b\\par}") << rtf << 3 << QStringList{"C:XY", "C:a", "R:bZW"} << 6;
    QTest::newRow("a table between paragraphs")
        << QByteArray("{\\rtf1\\qr before\\par\\trowd\\cellx1000\\pard\\intbl in\\cell\\row\\pard after\\par}") << rtf << 1
        << QStringList{"R:Xbefore", "L:in", "C:afterY", "R:ZW"} << 16;
    QTest::newRow("a picture, with objects") << QByteArray("{\\rtf1 a" + picture + "b}") << rtf << 1
                                             << QStringList{QStringLiteral("C:Xa\uFFFCbY"), "R:ZW"} << 4;
    QTest::newRow("a picture, without objects") << QByteArray("{\\rtf1 a" + picture + "b}")
                                                << QStringLiteral("Rich Text Format Without Objects") << 1
                                                << QStringList{"C:XabY", "R:ZW"} << 3;
}

void TestRichEditPro::pasteKeepsTheHostsParagraph()
{
    QFETCH(QByteArray, clip);
    QFETCH(QString, format);
    QFETCH(int, at);
    QFETCH(QStringList, paragraphs);
    QFETCH(int, caret);
    m_edit->setText(QStringLiteral("{\\rtf1\\pard\\qc XY\\par\\pard\\qr ZW}"));
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("text/rtf"), clip);
    QGuiApplication::clipboard()->setMimeData(mime);
    m_edit->setSelection(at, 0);
    if (format == QLatin1String("Rich Text Format"))
        QTest::keyClick(m_edit->viewport(), Qt::Key_V, Qt::ControlModifier);
    else
        QVERIFY(m_edit->pasteSpecial(format));
    QStringList seen;
    for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next()) {
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        const QChar letter = a & Qt::AlignHCenter ? 'C' : a & Qt::AlignRight ? 'R' : a & Qt::AlignJustify ? 'J' : 'L';
        if (!b.text().isEmpty() || !b.next().isValid())
            seen << QString(letter) + ':' + b.text();
    }
    QCOMPARE(seen, paragraphs);
    QCOMPARE(m_edit->textCursor().position(), caret);
    // One step takes all of it away again.
    QTest::keyClick(m_edit->viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_edit->text(), QStringLiteral("XY\r\nZW"));
}

void TestRichEditPro::characterAttributes()
{
    m_edit->setText(QStringLiteral("some words here"));
    m_edit->setSelection(5, 5);
    TCharAttributes a;
    a.name = QStringLiteral("Liberation Mono");
    a.size = 14;
    a.style = TCharAttributes::Bold | TCharAttributes::Underline;
    a.color = QColor(10, 20, 200);
    a.vertical = 2;
    m_edit->setSelAttributes(a);
    const TCharAttributes back = m_edit->selAttributes();
    QCOMPARE(back.name, a.name);
    QCOMPARE(back.size, 14.0);
    QCOMPARE(back.style, int(TCharAttributes::Bold | TCharAttributes::Underline));
    QCOMPARE(back.color, a.color);
    QCOMPARE(back.vertical, 2);

    // The word at the caret: no selection changes the whole word.
    m_edit->setSelection(12, 0);
    TCharAttributes italic;
    italic.style = TCharAttributes::Italic;
    m_edit->setWordAttributes(italic);
    QCOMPARE(m_edit->wordAttributes().style, int(TCharAttributes::Italic));
    m_edit->setSelection(10, 5);
    QCOMPARE(m_edit->selAttributes().style, int(TCharAttributes::Italic));

    // The document default.
    TCharAttributes def;
    def.name = QStringLiteral("Liberation Serif");
    def.size = 10;
    m_edit->setDefAttributes(def);
    QCOMPARE(m_edit->defAttributes().name, QStringLiteral("Liberation Serif"));
    QCOMPARE(m_edit->defAttributes().size, 10.0);
    QVERIFY(!m_edit->defAttributes().color.isValid());
}

void TestRichEditPro::formatRangeThroughTheEditor()
{
    m_edit->setText(QStringLiteral("{\\rtf1 one\\page two\\page three}"));
    const QSizeF rect(9360, 12960);
    QList<int> starts{0};
    for (int next = m_edit->formatRange(rect, 0, -1); next >= 0; next = m_edit->formatRange(rect, next, -1))
        starts << next;
    QCOMPARE(starts, (QList<int>{0, 4, 8}));
    QCOMPARE(m_edit->formatRange(rect, -1, -1), -1); // drops the cached layout
}

void TestRichEditPro::linkEvents()
{
    m_edit->setText(QStringLiteral("Visit http://example.org/page today"));
    QTextCursor c(m_edit->document());
    c.setPosition(24);
    c.setPosition(29, QTextCursor::KeepAnchor);
    QTextCharFormat anchor;
    anchor.setAnchor(true);
    anchor.setAnchorHref(QStringLiteral("https://example.net/"));
    c.mergeCharFormat(anchor); // "today" is a hyperlink of the document
    QCOMPARE(m_edit->linkAt(10), QStringLiteral("http://example.org/page"));
    QCOMPARE(m_edit->linkAt(26), QStringLiteral("https://example.net/"));
    QCOMPARE(m_edit->linkAt(2), QString());

    // The on-screen place of a character, in viewport coordinates.
    auto pointFor = [&](int pos) {
        const QTextBlock b = m_edit->document()->begin();
        const QTextLine line = b.layout()->lineForTextPosition(pos);
        const QRectF br = m_edit->document()->documentLayout()->blockBoundingRect(b);
        const QPointF inItem(br.left() + line.cursorToX(pos) + 2, br.top() + line.y() + line.height() / 2);
        return m_edit->mapFromScene(inItem);
    };
    QStringList clicks;
    connect(m_edit, &TRichEditPro::linkClicked, this,
            [&](const QString &link, Qt::MouseButton, Qt::KeyboardModifiers) { clicks << link; });
    connect(m_edit, &TRichEditPro::linkDoubleClicked, this,
            [&](const QString &link, Qt::KeyboardModifiers) { clicks << QStringLiteral("double ") + link; });
    QTest::mouseClick(m_edit->viewport(), Qt::LeftButton, {}, pointFor(12));
    QCOMPARE(clicks, QStringList{QStringLiteral("http://example.org/page")});
    // Pressed on the link, released off it: no click.
    QTest::mousePress(m_edit->viewport(), Qt::LeftButton, {}, pointFor(12));
    QTest::mouseRelease(m_edit->viewport(), Qt::LeftButton, {}, pointFor(2));
    QCOMPARE(clicks.size(), 1);
    QTest::mouseDClick(m_edit->viewport(), Qt::LeftButton, {}, pointFor(26));
    QVERIFY(clicks.contains(QStringLiteral("double https://example.net/")));
    // Detection off: only the document's own hyperlinks remain links.
    m_edit->setAutoUrlDetect(false);
    QCOMPARE(m_edit->linkAt(10), QString());
    QCOMPARE(m_edit->linkAt(26), QStringLiteral("https://example.net/"));
}

void TestRichEditPro::blockLayoutFollowsEdits()
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Paragraph %1 with some words that wrap at the width of the window, more or less.\r\n").arg(i);
    m_edit->setText(text);
    QTextDocument *doc = m_edit->document();
    QCOMPARE(QString::fromLatin1(doc->documentLayout()->metaObject()->className()), QStringLiteral("TBlockLayout"));
    // Typing, new paragraphs and deleted paragraphs in the middle.
    m_edit->setSelection(5000, 0);
    QTest::keyClicks(m_edit->viewport(), QStringLiteral("typed text "));
    QTest::keyClick(m_edit->viewport(), Qt::Key_Return);
    QTest::keyClick(m_edit->viewport(), Qt::Key_Return);
    m_edit->setSelection(9000, 400);
    QTest::keyClick(m_edit->viewport(), Qt::Key_Delete);
    // Every block stands where a layout made afresh puts it.
    const auto fresh = freshLayoutOf(*doc);
    QCOMPARE(fresh->blockCount(), doc->blockCount());
    for (int n = 0; n < doc->blockCount(); ++n)
        QCOMPARE(doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(n)),
                 fresh->documentLayout()->blockBoundingRect(fresh->findBlockByNumber(n)));
    QCOMPARE(doc->documentLayout()->documentSize(), fresh->documentLayout()->documentSize());
    // Hit testing finds the character under a point.
    const QTextBlock b = doc->findBlockByNumber(120);
    const QRectF r = doc->documentLayout()->blockBoundingRect(b);
    const QTextLine line = b.layout()->lineAt(0);
    QCOMPARE(doc->documentLayout()->hitTest(QPointF(line.cursorToX(10) + 1, r.top() + line.y() + 2), Qt::FuzzyHit),
             b.position() + 10);
}

void TestRichEditPro::nestedTablesAreLaidOutInTheirCells()
{
    QVERIFY(m_edit->loadFromData("{\\rtf1 Before the table\\par "
                                     + nestedTableRtf("outer text", "inner left", "inner right", "below inner",
                                                      "second cell")
                                     + "After the table}",
                                 TRichEditPro::SF_RTF));
    QTextDocument *doc = m_edit->document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    QCOMPARE(QString::fromLatin1(layout->metaObject()->className()), QStringLiteral("TBlockLayout"));
    auto blockOf = [&](const QString &text) {
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.text() == text)
                return b;
        return QTextBlock();
    };
    const QTextBlock outer = blockOf(QStringLiteral("outer text")), left = blockOf(QStringLiteral("inner left")),
                     right = blockOf(QStringLiteral("inner right")), below = blockOf(QStringLiteral("below inner")),
                     second = blockOf(QStringLiteral("second cell")), after = blockOf(QStringLiteral("After the table"));
    for (const QTextBlock &b : {outer, left, right, below, second, after})
        QVERIFY(b.isValid());
    auto rect = [&](const QTextBlock &b) { return layout->blockBoundingRect(b); };
    auto lineX = [&](const QTextBlock &b) { return TBlockLayout::lineAt(b, 0).line.x(); };
    // The inner table stands in the first outer cell, under its first
    // paragraph and above its last; its cells side by side; the second
    // outer cell beside it all, the text after the table below.
    QVERIFY(rect(left).top() >= rect(outer).bottom());
    QCOMPARE(rect(right).top(), rect(left).top());
    QVERIFY(lineX(right) > lineX(left) + 20);
    QVERIFY(lineX(right) < lineX(second));
    QVERIFY(rect(below).top() >= rect(left).bottom());
    QCOMPARE(rect(second).top(), rect(outer).top());
    QVERIFY(rect(after).top() >= rect(below).bottom());
    const QRectF innerTable = layout->frameBoundingRect(doc->frameAt(left.position()));
    const QRectF outerTable = layout->frameBoundingRect(doc->frameAt(outer.position()));
    QVERIFY(outerTable.contains(innerTable));
    QVERIFY(innerTable.contains(QPointF(lineX(right), rect(right).center().y())));

    // What the window shows: the inner cells' words are painted where they stand.
    QCoreApplication::processEvents();
    m_edit->viewport()->repaint();
    const QImage shown = m_edit->viewport()->grab().toImage();
    for (const QTextBlock &b : {left, right, below, after}) {
        const QPoint at = m_edit->posFromChar(b.position());
        QVERIFY2(inked(shown, QRect(at.x(), at.y(), 30, 12)), qPrintable(b.text()));
    }

    // A click into the inner right cell puts the caret there, and typing goes there.
    const QPoint click = m_edit->posFromChar(right.position() + 3) + QPoint(1, 4);
    QTest::mouseClick(m_edit->viewport(), Qt::LeftButton, {}, click);
    QCOMPARE(m_edit->selStart(), right.position() + 3);
    QTest::keyClicks(m_edit->viewport(), QStringLiteral("Z"));
    QVERIFY(blockOf(QStringLiteral("innZer right")).isValid());
    QCOMPARE(QString::fromLatin1(layout->metaObject()->className()), QStringLiteral("TBlockLayout"));
    const QString problem = layoutDifference(*doc);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestRichEditPro::framesAreLaidOutAsBoxes()
{
    // A frame that is not a table (as dropped HTML may bring): its text
    // inside its border and padding, the text after it below it.
    m_edit->setText(QStringLiteral("Before"));
    QTextDocument *doc = m_edit->document();
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    QTextFrameFormat ff;
    ff.setBorder(3);
    ff.setPadding(6);
    ff.setMargin(10);
    ff.setBorderBrush(Qt::black);
    QTextFrame *frame = c.insertFrame(ff);
    c.insertText(QStringLiteral("framed words"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("After"));
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    QCOMPARE(QString::fromLatin1(layout->metaObject()->className()), QStringLiteral("TBlockLayout"));
    const QTextBlock framed = doc->findBlock(frame->firstPosition());
    QCOMPARE(framed.text(), QStringLiteral("framed words"));
    const QRectF box = layout->frameBoundingRect(frame);
    const QRectF text = layout->blockBoundingRect(framed);
    QVERIFY(box.top() >= layout->blockBoundingRect(doc->begin()).bottom() + 10);
    QCOMPARE(text.top(), box.top() + 9);
    QCOMPARE(TBlockLayout::lineAt(framed, 0).line.x(), box.left() + 9);
    QVERIFY(layout->blockBoundingRect(doc->lastBlock()).top() >= box.bottom() + 10);
    // Its border is painted, and a click on its words lands in them.
    QCoreApplication::processEvents();
    m_edit->viewport()->repaint();
    const QImage shown = m_edit->viewport()->grab().toImage();
    const QPoint corner = m_edit->posFromChar(framed.position()) - QPoint(8, 0);
    QVERIFY(inked(shown, QRect(corner.x() - 2, corner.y(), 4, 6)));
    const QPoint click = m_edit->posFromChar(framed.position() + 7) + QPoint(1, 4);
    QTest::mouseClick(m_edit->viewport(), Qt::LeftButton, {}, click);
    QCOMPARE(m_edit->selStart(), framed.position() + 7);
    const QString problem = layoutDifference(*doc);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestRichEditPro::typingRepaintsWhatItChanged()
{
    // What the screen shows after each key (only what changed is painted
    // again) is what a whole new picture of the window shows: words pushed
    // to the next line of a paragraph or cell included.
    const QByteArray words = "some words that wrap in their cell, some words that wrap in their cell";
    QVERIFY(m_edit->loadFromData("{\\rtf1 A paragraph before the table, long enough to fill more than two lines of "
                                 "this window, so that what is typed at its start pushes words from one line to the "
                                 "next while it keeps its height.\\par "
                                     + nestedTableRtf("outer", "left", words, "below " + words, words) + "After}",
                                 TRichEditPro::SF_RTF));
    QTextDocument *doc = m_edit->document();
    const auto caret = steadyCaret();
    QCoreApplication::processEvents();
    auto screenAgrees = [&] {
        QCoreApplication::processEvents();
        const QImage onScreen = m_edit->screen()->grabWindow(m_edit->winId()).toImage();
        const QPoint corner = m_edit->viewport()->mapTo(m_edit, QPoint(0, 0));
        const QImage painted = onScreen.copy(QRect(corner, m_edit->viewport()->size()))
                                   .convertToFormat(QImage::Format_RGB32);
        const QImage fresh = m_edit->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return painted == fresh;
    };
    // (The window settles first: a scroll bar may come and narrow the text.)
    QTRY_VERIFY(screenAgrees());
    // The paragraph, the inner cell, the paragraph under the inner table and the second outer cell.
    QList<int> wrapped;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (TBlockLayout::lineCount(b) >= 2)
            wrapped << b.blockNumber();
    QCOMPARE(wrapped.size(), 4);
    for (const int block : wrapped) {
        const QTextBlock b = doc->findBlockByNumber(block);
        m_edit->setSelection(b.position(), 0);
        for (const char *keys : {"w", "ww", " "}) {
            QTest::keyClicks(m_edit->viewport(), QString::fromLatin1(keys));
            QTRY_VERIFY2(screenAgrees(), qPrintable(b.text()));
        }
        QTest::keyClick(m_edit->viewport(), Qt::Key_Backspace);
        QTRY_VERIFY2(screenAgrees(), qPrintable(b.text()));
    }
}

void TestRichEditPro::blockLayoutUnderRandomEdits_data()
{
    QTest::addColumn<QByteArray>("tables");
    QTest::newRow("a table among paragraphs")
        << QByteArray("\\trowd\\cellx2000\\cellx5000\\pard\\intbl a cell\\cell another cell with more words in it\\cell\\row"
                      "\\trowd\\cellx2000\\cellx5000\\pard\\intbl x\\cell y\\cell\\row\\pard ");
    QTest::newRow("tables nested in tables")
        << nestedTableRtf("outer", "a nested cell with words enough to wrap", "b", "under the nested table", "c")
               + "Between the tables.\\par "
               + nestedTableRtf("second outer", "x", "y y y y y y y y y y y y y y y y y y y y y y", "z", "the end");
}

void TestRichEditPro::blockLayoutUnderRandomEdits()
{
    QFETCH(QByteArray, tables);
    // Paragraphs with tables among them.
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 30; ++i)
        rtf += "Line " + QByteArray::number(i) + " of the text, long enough to wrap now and then in this window.\\par ";
    rtf += tables;
    for (int i = 30; i < 60; ++i)
        rtf += "Line " + QByteArray::number(i) + " of the text, long enough to wrap now and then in this window.\\par ";
    rtf += "}";
    QVERIFY(m_edit->loadFromData(rtf, TRichEditPro::SF_RTF));
    QTextDocument *doc = m_edit->document();
    QRandomGenerator rng(20261213);
    const QStringList pieces{QStringLiteral("x"), QStringLiteral("word "), QStringLiteral("\n"), QStringLiteral("a\nb\nc"),
                             QStringLiteral("a rather longer insertion that wraps over more than one line of the window ")};
    auto agrees = [&](int step) {
        const QString difference = layoutDifference(*doc);
        return difference.isEmpty() ? difference : QStringLiteral("step %1: %2").arg(step).arg(difference);
    };
    for (int step = 0; step < 400; ++step) {
        const int length = m_edit->textLength();
        const int at = rng.bounded(length + 1);
        switch (rng.bounded(6)) {
        case 0:
        case 1:
            m_edit->setSelection(at, 0);
            m_edit->replaceSelection(pieces.at(rng.bounded(int(pieces.size()))));
            break;
        case 5: // a table with a table inside, anywhere (in a cell too)
            m_edit->setSelection(at, 0);
            m_edit->insertRtf("{\\rtf1 " + nestedTableRtf("o", "l", "r r r r r r r r r r r r", "b", "s") + "}");
            break;
        case 2:
            m_edit->setSelection(at, qMin(rng.bounded(200), length - at));
            m_edit->replaceSelection(QString());
            break;
        case 3:
            m_edit->undo();
            break;
        case 4:
            m_edit->redo();
            break;
        }
        if (step % 20 == 0) {
            const QString problem = agrees(step);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }
    const QString problem = agrees(400);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestRichEditPro::blockLayoutTables()
{
    QVERIFY(m_edit->loadFromData("{\\rtf1 Before\\par\\trowd\\cellx2000\\cellx5000\\pard\\intbl left\\cell right "
                                 "cell\\par second paragraph\\cell\\row\\pard After}",
                                 TRichEditPro::SF_RTF));
    QTextDocument *doc = m_edit->document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    QCOMPARE(QString::fromLatin1(layout->metaObject()->className()), QStringLiteral("TBlockLayout"));
    const QTextBlock before = doc->begin();
    const QTextBlock left = before.next();
    const QTextBlock right = left.next();
    const QTextBlock second = right.next();
    const QTextBlock after = doc->lastBlock();
    QCOMPARE(left.text(), QStringLiteral("left"));
    QCOMPARE(second.text(), QStringLiteral("second paragraph"));
    const QRectF rb = layout->blockBoundingRect(before), rl = layout->blockBoundingRect(left),
                 rr = layout->blockBoundingRect(right), rs = layout->blockBoundingRect(second),
                 ra = layout->blockBoundingRect(after);
    // The cells of a row start at the same height, side by side; a cell's
    // paragraphs stack; the text after the table comes below it.
    QVERIFY(rl.top() >= rb.bottom());
    QCOMPARE(rr.top(), rl.top());
    QVERIFY(right.layout()->lineAt(0).x() > left.layout()->lineAt(0).x() + 100);
    QCOMPARE(rs.top(), rr.bottom());
    QVERIFY(ra.top() >= rs.bottom());
    // Clicking into the right cell's second paragraph lands there.
    const QTextLine line = second.layout()->lineAt(0);
    const int hit = layout->hitTest(QPointF(line.cursorToX(3) + 1, rs.top() + line.y() + 2), Qt::FuzzyHit);
    QCOMPARE(hit, second.position() + 3);
}

void TestRichEditPro::wordSelectionAndPositions()
{
    m_edit->setText(QStringLiteral("alpha bravo charlie delta"));
    // Character positions and points map into each other.
    for (int pos : {0, 3, 8, 20}) {
        const QPoint p = m_edit->posFromChar(pos);
        QCOMPARE(m_edit->charFromPos(p + QPoint(1, 3)), pos);
    }
    // Dragging from inside "bravo" to inside "charlie" takes both words whole.
    const QPoint from = m_edit->viewport()->mapFrom(m_edit, m_edit->posFromChar(8) + QPoint(1, 3));
    const QPoint to = m_edit->viewport()->mapFrom(m_edit, m_edit->posFromChar(15) + QPoint(1, 3));
    QTest::mousePress(m_edit->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, m_edit->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_edit->viewport(), &move);
    QTest::mouseRelease(m_edit->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(m_edit->selText(), QStringLiteral("bravo charlie"));
    // With word-wise selection off the selection follows the pointer exactly.
    m_edit->setWordSelection(false);
    m_edit->setSelection(0, 0);
    QTest::mousePress(m_edit->viewport(), Qt::LeftButton, {}, from);
    QApplication::sendEvent(m_edit->viewport(), &move);
    QTest::mouseRelease(m_edit->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(m_edit->selText(), QStringLiteral("avo cha")); // positions 8 to 15
}

void TestRichEditPro::filesInAndOut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.rtf"));
    m_edit->setText(QStringLiteral("{\\rtf1 {\\b saved} text}"));
    QString error;
    QVERIFY(m_edit->saveToFile(path, TRichEditPro::SF_RTF, 0, &error));
    m_edit->clear();
    QVERIFY(m_edit->loadFromFile(path, TRichEditPro::SF_RTF, 0, &error));
    QCOMPARE(m_edit->text(), QStringLiteral("saved text"));
    QVERIFY(!m_edit->loadFromFile(dir.filePath(QStringLiteral("missing.rtf")), TRichEditPro::SF_RTF, 0, &error));
    QCOMPARE(error, QStringLiteral("Failed to Load Stream"));
    QVERIFY(!m_edit->saveToFile(dir.filePath(QStringLiteral("no/folder/doc.rtf")), TRichEditPro::SF_RTF, 0, &error));
    QCOMPARE(error, QStringLiteral("Failed to Save Stream"));
}

void TestRichEditPro::longParagraphUnderRandomEdits_data()
{
    QTest::addColumn<QByteArray>("paragraphFormat");
    QTest::addColumn<QString>("text");
    const QString words = wordsOf(40000, 7);
    QString runs;
    for (int i = 0; i < 6; ++i)
        runs += wordsOf(1500, 11 + i) + unbreakableRun(3000 + 700 * i, 23 + i) + QLatin1Char(' ');
    QTest::newRow("words") << QByteArray() << words;
    QTest::newRow("unbreakable runs") << QByteArray() << runs;
    QTest::newRow("justified, indented, spaced") << QByteArray("\\qj\\fi600\\li300\\ri200\\sb120\\sa240\\sl360\\slmult1 ")
                                                 << words;
}

// Edits of a long paragraph break its lines again only near the edit; the
// result is always the layout a fresh start makes: edits at line starts and
// line ends, inside unbreakable runs, removing the space two lines broke at,
// splitting and joining the paragraph, undo and redo.
void TestRichEditPro::longParagraphUnderRandomEdits()
{
    QFETCH(QByteArray, paragraphFormat);
    QFETCH(QString, text);
    QByteArray rtf = "{\\rtf1 Before the long one.\\par\\pard " + paragraphFormat + text.toLatin1()
                     + "\\par\\pard A short paragraph after it.\\par And one more.}";
    QVERIFY(m_edit->loadFromData(rtf, TRichEditPro::SF_RTF));
    QTextDocument *doc = m_edit->document();
    QVERIFY(TBlockLayout::keepsOwnLines(doc->findBlockByNumber(1)));
    QVERIFY(TBlockLayout::paragraphLines(doc->findBlockByNumber(1))->pieces().size() > 1);
    QString problem = layoutDifference(*doc);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QRandomGenerator rng(4711);
    // A line of the longest paragraph, and its block.
    auto someLine = [&]() -> std::pair<QTextBlock, TBlockLayout::Line> {
        QTextBlock longest = doc->begin();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.length() > longest.length())
                longest = b;
        const int count = TBlockLayout::lineCount(longest);
        // Half of the time the first line of one of its pieces: the line
        // before it lives in another piece.
        const TParagraphLines *lines = TBlockLayout::paragraphLines(longest);
        if (lines && rng.bounded(2)) {
            const auto &pieces = lines->pieces();
            return {longest, TBlockLayout::lineAt(longest, pieces[rng.bounded(int(pieces.size()))].firstLine)};
        }
        return {longest, TBlockLayout::lineAt(longest, rng.bounded(qMax(1, count)))};
    };
    auto at = [&](int position) { m_edit->setSelection(qBound(0, position, m_edit->textLength()), 0); };
    for (int step = 1; step <= 160; ++step) {
        const auto [block, line] = someLine();
        const int lineStart = block.position() + line.start();
        const int lineEnd = lineStart + line.length();
        switch (rng.bounded(11)) {
        case 0: // typed at a line start
            at(lineStart);
            QTest::keyClicks(m_edit->viewport(), QStringLiteral("ab "));
            break;
        case 1: // typed at a line end, or just before the space it broke at
            at(lineEnd - rng.bounded(2));
            QTest::keyClicks(m_edit->viewport(), rng.bounded(2) ? QStringLiteral("xyz") : QStringLiteral(" q"));
            break;
        case 2: { // the space between two lines goes: their words merge
            at(lineEnd);
            const QString before = m_edit->textRange(lineEnd - 1, lineEnd);
            if (before == QLatin1String(" "))
                QTest::keyClick(m_edit->viewport(), Qt::Key_Backspace);
            else
                QTest::keyClick(m_edit->viewport(), Qt::Key_Delete);
            break;
        }
        case 3: // Backspace at a line start
            at(lineStart);
            QTest::keyClick(m_edit->viewport(), Qt::Key_Backspace);
            QTest::keyClick(m_edit->viewport(), Qt::Key_Backspace);
            break;
        case 4: // inside a line, a longer piece with a break opportunity
            at(lineStart + rng.bounded(qMax(1, line.length())));
            m_edit->replaceSelection(QStringLiteral("inserted words that take some room "));
            break;
        case 5: // a range removed, perhaps across lines
            at(lineStart + rng.bounded(qMax(1, line.length())));
            m_edit->setSelection(m_edit->selStart(), qMin(rng.bounded(400), m_edit->textLength() - m_edit->selStart()));
            QTest::keyClick(m_edit->viewport(), Qt::Key_Delete);
            break;
        case 6: // letters inside a run without break opportunities
            at(lineStart + line.length() / 2);
            m_edit->replaceSelection(unbreakableRun(1 + rng.bounded(300), step));
            break;
        case 7: // the paragraph split, and joined again now and then
            at(lineStart + rng.bounded(qMax(1, line.length())));
            QTest::keyClick(m_edit->viewport(), Qt::Key_Return);
            if (rng.bounded(2))
                QTest::keyClick(m_edit->viewport(), Qt::Key_Backspace);
            break;
        case 8:
            m_edit->undo();
            break;
        case 9:
            m_edit->redo();
            break;
        case 10: // a format change inside the paragraph
            at(lineStart);
            m_edit->setSelection(lineStart, qMin(60, m_edit->textLength() - lineStart));
            m_edit->setSelAttributes(TCharAttributes{QString(), 16, TCharAttributes::Bold, QColor(), false, 0});
            break;
        }
        if (step % 20 == 0) {
            problem = layoutDifference(*doc);
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(problem)));
        }
    }
}

// Keys typed into the middle of a long paragraph: the text, one undo step
// for a run of typing (and one for a run of Backspace), the caret in view,
// and only the lines near the edit made again.
void TestRichEditPro::openingALongParagraphLaysOutWhatIsShown()
{
    // A file of one paragraph of 300,000 characters: when it is open and the
    // window has settled (a scroll bar came and narrowed the text), only the
    // lines of about a screen are made; the rest follow when the user pauses.
    QVERIFY(m_edit->loadFromData(wordsOf(300000, 13).toUtf8(), TRichEditPro::SF_TEXT));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QVERIFY(m_edit->verticalScrollBar()->isVisible());
    const QTextBlock block = m_edit->document()->begin();
    QVERIFY(TBlockLayout::keepsOwnLines(block));
    const TParagraphLines *lines = TBlockLayout::paragraphLines(block);
    QVERIFY(lines);
    QVERIFY2(!lines->complete() && lines->lineCount() < 1000, qPrintable(QString::number(lines->lineCount())));
    // What is shown is the start of the text, caret there.
    QCOMPARE(m_edit->selStart(), 0);
    QCOMPARE(m_edit->charFromPos(m_edit->posFromChar(0) + QPoint(1, 4)), 0);
}

void TestRichEditPro::typingInALongParagraph_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allLines");
    QTest::addColumn<int>("piecesAtMost");
    QTest::newRow("words") << wordsOf(200000, 3) << false << 3;
    // Every line after the typed character moves by it, and rarely falls back
    // where a line stood before: only about a screen of them is made again.
    QTest::newRow("a run without breaks, every line made before")
        << QString(wordsOf(2000, 8) + unbreakableRun(198000, 9)) << true << 6;
}

void TestRichEditPro::typingInALongParagraph()
{
    QFETCH(QString, text);
    QFETCH(bool, allLines);
    QFETCH(int, piecesAtMost);
    m_edit->setText(text);
    QTextDocument *doc = m_edit->document();
    QVERIFY(TBlockLayout::keepsOwnLines(doc->begin()));
    if (allLines) // as after a pause, when the rest of the lines are made
        QVERIFY(TBlockLayout::lineCount(doc->begin()) > 1000);
    m_edit->setSelection(120000, 0);
    QVERIFY(m_edit->viewport()->rect().contains(m_edit->posFromChar(120000)));
    QTest::keyClicks(m_edit->viewport(), QStringLiteral("Hello there"));
    QCOMPARE(m_edit->textRange(120000, 120011), QStringLiteral("Hello there"));
    QCOMPARE(m_edit->selStart(), 120011);
    const TParagraphLines *lines = TBlockLayout::paragraphLines(doc->begin());
    QVERIFY(lines);
    QVERIFY2(lines->piecesMade() <= piecesAtMost, qPrintable(QString::number(lines->piecesMade())));
    // The caret stays in view, where the text is.
    QVERIFY(m_edit->viewport()->rect().contains(m_edit->posFromChar(m_edit->selStart())));
    QTest::keyClick(m_edit->viewport(), Qt::Key_Backspace);
    QTest::keyClick(m_edit->viewport(), Qt::Key_Backspace);
    QCOMPARE(m_edit->textRange(120000, 120010), QStringLiteral("Hello the") + text.at(120000));
    QCOMPARE(m_edit->undoKind(), TUndoKind::Delete);
    m_edit->undo();
    QCOMPARE(m_edit->textRange(120000, 120011), QStringLiteral("Hello there"));
    QCOMPARE(m_edit->undoKind(), TUndoKind::Typing);
    m_edit->undo();
    QCOMPARE(m_edit->text(), text);
    QVERIFY(!m_edit->canUndo());
    m_edit->redo();
    QCOMPARE(m_edit->textRange(120000, 120011), QStringLiteral("Hello there"));
    const QString problem = layoutDifference(*doc);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestRichEditPro::aLargePasteIsOneUndoStep_data()
{
    QTest::addColumn<bool>("rich");
    QTest::newRow("plain text") << false;
    QTest::newRow("rich text") << true;
}

// Ctrl+V puts the clipboard's text into the middle of a paragraph, all of
// it; one Ctrl+Z takes all of it away again, and Ctrl+Y brings it back.
void TestRichEditPro::aLargePasteIsOneUndoStep()
{
    QFETCH(bool, rich);
    const QString before = wordsOf(20000, 41);
    m_edit->setText(before);
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 ";
    QString plain;
    for (int i = 0; i < 3000; ++i) {
        const QString line = QStringLiteral("Pasted paragraph %1 ").arg(i) + wordsOf(60, quint32(i));
        rtf += (i % 7 == 0 ? "{\\b " + line.toLatin1() + "}" : line.toLatin1()) + "\\par\n";
        plain += line + QStringLiteral("\n");
        if (i == 1500) {
            rtf += "\\trowd\\cellx2000\\cellx4000\\pard\\intbl left\\cell right\\cell\\row\\pard\n";
        }
    }
    rtf += "The end of it.\\par}";
    plain += QStringLiteral("The end of it.\n");
    auto *mime = new QMimeData;
    if (rich)
        mime->setData(QStringLiteral("text/rtf"), rtf);
    else
        mime->setText(plain);
    QGuiApplication::clipboard()->setMimeData(mime);
    // What the clipboard holds, read as a document of its own.
    TRichEditPro reader;
    QVERIFY(reader.loadFromData(rich ? rtf : plain.toUtf8(), rich ? TRichEditPro::SF_RTF : TRichEditPro::SF_TEXT));
    QString pasted = reader.text();
    if (rich && pasted.endsWith(QLatin1String("\r\n")))
        pasted.chop(2); // the piece's last paragraph mark stays behind
    const int middle = 10000;
    m_edit->setSelection(middle, 0);
    QTest::keyClick(m_edit->viewport(), Qt::Key_V, Qt::ControlModifier);
    const QString expected = before.left(middle) + pasted + before.mid(middle);
    QCOMPARE(m_edit->text(), expected);
    QCOMPARE(m_edit->undoKind(), TUndoKind::Paste);
    QTest::keyClick(m_edit->viewport(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_edit->text(), before);
    QVERIFY(!m_edit->canUndo());
    QTest::keyClick(m_edit->viewport(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_edit->text(), expected);
}

// Caret keys, clicks and line queries in a long paragraph go by its display
// lines, as they do in a short one.
void TestRichEditPro::linksAreUnderlinedInALongParagraph()
{
    // A link deep inside a paragraph of 60,000 characters, shown underlined
    // in the link colour where it stands once the caret is taken there.
    const int at = 40000;
    QString text = wordsOf(60000, 11);
    const QString link = QStringLiteral("www.example.org/a/page");
    text.replace(at, link.size() + 2, QLatin1Char(' ') + link + QLatin1Char(' '));
    m_edit->setText(text);
    QVERIFY(TBlockLayout::keepsOwnLines(m_edit->document()->begin()));
    QCoreApplication::processEvents(); // the scroll bar comes, the lines wrap narrower
    m_edit->setSelection(at + 1, 0);
    QCoreApplication::processEvents();
    m_edit->viewport()->repaint();
    const QImage shown = m_edit->viewport()->grab().toImage();
    const QPoint from = m_edit->posFromChar(at + 1), to = m_edit->posFromChar(at + 1 + link.size());
    const QRgb ink = m_edit->viewport()->palette().color(QPalette::Link).rgb();
    int underlined = 0;
    for (int y = from.y(); y < from.y() + 25 && y < shown.height(); ++y)
        for (int x = qMax(0, from.x()); x < to.x() && x < shown.width(); ++x)
            underlined += (shown.pixel(x, y) & 0xffffff) == (ink & 0xffffff);
    QVERIFY2(from.y() == to.y() && underlined >= (to.x() - from.x()) / 2,
             qPrintable(QStringLiteral("%1 pixels in the link colour").arg(underlined)));
}

void TestRichEditPro::aRunWithoutBreaksBreaksWhereQtBreaksIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters and digits") << unbreakableRun(30000, 3);
    QTest::newRow("words, then a long run, then words")
        << wordsOf(5000, 4) + unbreakableRun(15000, 5) + QLatin1Char(' ') + wordsOf(5000, 6);
}

// Lines of a long paragraph, laid out in pieces, start where Qt's own
// layout of the whole paragraph starts them.
void TestRichEditPro::aRunWithoutBreaksBreaksWhereQtBreaksIt()
{
    QFETCH(QString, text);
    m_edit->setText(text);
    const QTextBlock block = m_edit->document()->begin();
    QVERIFY(TBlockLayout::keepsOwnLines(block));
    const TParagraphLines *lines = TBlockLayout::paragraphLines(block);
    QTextLayout whole(text, m_edit->document()->defaultFont());
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    whole.setTextOption(option);
    const TBlockLayout::Line first = TBlockLayout::lineAt(block, 0);
    whole.beginLayout();
    QList<int> starts;
    for (QTextLine l = whole.createLine(); l.isValid(); l = whole.createLine()) {
        l.setLineWidth(first.line.width());
        starts << l.textStart();
    }
    whole.endLayout();
    const int count = TBlockLayout::lineCount(block);
    QVERIFY(lines);
    QCOMPARE(count, int(starts.size()));
    for (int i = 0; i < count; ++i)
        QCOMPARE(TBlockLayout::lineAt(block, i).start(), starts[i]);
}

void TestRichEditPro::movingInALongParagraph()
{
    m_edit->setText(wordsOf(100000, 5));
    QTextDocument *doc = m_edit->document();
    const QTextBlock block = doc->begin();
    QVERIFY(TBlockLayout::keepsOwnLines(block));
    const int middle = 60000;
    m_edit->setSelection(middle, 0);
    const TBlockLayout::Line line = TBlockLayout::lineForPosition(block, middle);
    QVERIFY(line.isValid());
    QCOMPARE(m_edit->lineFromChar(middle), line.number);
    QCOMPARE(m_edit->lineIndex(line.number), line.start());
    QCOMPARE(m_edit->lineLength(line.number), line.length());
    QTest::keyClick(m_edit->viewport(), Qt::Key_Home);
    QCOMPARE(m_edit->selStart(), line.start());
    QTest::keyClick(m_edit->viewport(), Qt::Key_End);
    // A wrapped line ends before the space it broke at.
    QCOMPARE(m_edit->selStart(), line.start() + line.length() - 1);
    QTest::keyClick(m_edit->viewport(), Qt::Key_Home);
    QTest::keyClick(m_edit->viewport(), Qt::Key_Down);
    QCOMPARE(m_edit->selStart(), TBlockLayout::lineAt(block, line.number + 1).start());
    QTest::keyClick(m_edit->viewport(), Qt::Key_Up);
    QTest::keyClick(m_edit->viewport(), Qt::Key_Up);
    QCOMPARE(m_edit->selStart(), TBlockLayout::lineAt(block, line.number - 1).start());
    QTest::keyClick(m_edit->viewport(), Qt::Key_Right);
    QTest::keyClick(m_edit->viewport(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(m_edit->selStart(), TBlockLayout::lineAt(block, line.number - 1).start() + 1);
    QCOMPARE(m_edit->selLength(), 1);
    QTest::keyClick(m_edit->viewport(), Qt::Key_Left);
    QCOMPARE(m_edit->selLength(), 0);
    // A click lands on the character under the pointer.
    const int target = middle + 7;
    m_edit->setSelection(target, 0);
    const QPoint p = m_edit->posFromChar(target);
    QTest::mouseClick(m_edit->viewport(), Qt::LeftButton, {}, p - m_edit->viewport()->pos() + QPoint(1, 4));
    QCOMPARE(m_edit->selStart(), target);
    // Page Down goes a window's height further down.
    const int before = m_edit->selStart();
    QTest::keyClick(m_edit->viewport(), Qt::Key_PageDown);
    QVERIFY(m_edit->lineFromChar(m_edit->selStart()) > m_edit->lineFromChar(before) + 5);
    QVERIFY(m_edit->viewport()->rect().contains(m_edit->posFromChar(m_edit->selStart())));
}

void TestRichEditPro::selectionStaysVisibleWithoutFocus()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new TRichEditPro;
    auto *other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setText(QStringLiteral("select this text please"));
    other->setFocus();
    QCoreApplication::processEvents();
    const QImage unselected = edit->viewport()->grab().toImage();
    edit->setSelection(7, 4);
    other->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(!edit->hasFocus());
    QVERIFY(edit->viewport()->grab().toImage() != unselected);
}

void TestRichEditPro::viewFollowsTheRealDocumentSize()
{
    // Paragraphs whose estimated heights are wrong (long unbroken words);
    // once they are laid out the view must know the real size.
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QString(45 + i % 50, QChar(u'W')) + QStringLiteral("\r\n");
    m_edit->setText(text);
    m_edit->setShowSpecialSymbols(true);
    QCoreApplication::processEvents(); // scroll bars appear, the width settles
    QAbstractTextDocumentLayout *layout = m_edit->document()->documentLayout();
    const double estimated = layout->documentSize().height();
    for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next())
        layout->blockBoundingRect(b); // every estimate becomes a real height
    QVERIFY(layout->documentSize().height() != estimated);
    QCoreApplication::processEvents();
    QCOMPARE(m_edit->sceneRect().height(), layout->documentSize().height());
}

void TestRichEditPro::formattingRectAndScrolling()
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    m_edit->setText(text);
    QCoreApplication::processEvents();
    QCOMPARE(m_edit->formattingRect(), m_edit->viewport()->rect());
    // A narrower formatting rectangle narrows the text.
    m_edit->setFormattingRect(QRect(20, 10, 200, 100));
    QCOMPARE(m_edit->document()->textWidth(), 200.0);
    m_edit->setFormattingRect(QRect());
    QCoreApplication::processEvents();
    // Scrolling: the document point at the top left, read back.
    m_edit->setScrollPosition(QPoint(0, 1000));
    QCOMPARE(m_edit->scrollPosition().y(), 1000);
    QVERIFY(m_edit->firstVisibleLine() > 0);
    QVERIFY(!m_edit->selectionIsObject());
}

QTEST_MAIN(TestRichEditPro)
#include "tst_richeditpro.moc"
