#include "TestFolders.h"
#include "UserActions.h"
#include "app/docking/DockManager.h"
#include "app/docking/DockableForm.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/ViewCommands.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "editor/anlRuler.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// The x of every large line the ruler shows between its text edges: the
// marks halfway between two numbers, five pixels tall about the middle,
// with nothing on either side of them.
QList<int> largeLines(TanlRuler *ruler)
{
    const QImage image = ruler->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TRulerState &s = ruler->state();
    const int mid = ruler->height() / 2;
    const QRgb background = image.pixel(int(s.leftTextEdge()) + 3, s.BorderUp);
    auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) < qGray(background) - 96; };
    auto rowsWithInk = [&](int x) {
        QList<int> rows;
        for (int y = mid - 4; y <= mid + 4; ++y)
            if (ink(x, y))
                rows << y - mid;
        return rows;
    };
    const QList<int> large{-2, -1, 0, 1, 2};
    QList<int> found;
    for (int x = int(s.leftTextEdge()) + 2; x < int(s.rightTextEdge()) - 2; ++x)
        if (rowsWithInk(x) == large && rowsWithInk(x - 1).isEmpty() && rowsWithInk(x + 1).isEmpty())
            found << x;
    return found;
}

// The focus into the document's editor, its window the active one: the
// document the zoom box and the commands work on.
bool focusInto(TDockableForm *doc)
{
    QWidget *top = doc->window();
    top->raise();
    top->activateWindow();
    if (!QTest::qWaitFor([top] { return QApplication::activeWindow() == top; }))
        return false;
    doc->Editor->setFocus();
    return QTest::qWaitFor([doc] { return QApplication::focusWidget() == doc->Editor; });
}

// The box that moves both left indents dragged with the mouse until its
// middle stands at x.
void dragBothIndents(TanlRuler *ruler, double x)
{
    const TRulerState &s = ruler->state();
    const QPoint from(int(s.handleLeft(TRulerState::BothIndents)) + s.handleWidth() / 2,
                      s.handleTop(TRulerState::BothIndents) + s.bothBoxHeight() / 2);
    const QPoint to = from + QPoint(qRound(x - s.indentLeft()), 0);
    QTest::mousePress(ruler, Qt::LeftButton, {}, from);
    QTest::mouseMove(ruler, (from + to) / 2);
    QTest::mouseMove(ruler, to);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, to);
}

} // namespace

// The ruler of a document window in the main window: its scale in the
// unit of the page settings and at the editor's zoom, its handles' names,
// and its double clicks.
class TestDocumentRuler : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // A main window whose settings store holds the measuring unit.
    std::unique_ptr<TMainForm> start(int measureUnit)
    {
        const QString folder = m_dir.filePath(QStringLiteral("config/Velloran"));
        QDir().mkpath(folder);
        QFile ini(folder + QStringLiteral("/Quillora.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return nullptr;
        ini.write("[Print]\nMeasureUnit=" + QByteArray::number(measureUnit) + "\n");
        ini.close();
        auto form = std::make_unique<TMainForm>();
        form->resize(1000, 700);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            return nullptr;
        form->documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        return form;
    }

    // The zoom typed into the toolbar's zoom box.
    static void typeZoom(TMainForm &form, const QString &zoom)
    {
        QLineEdit *box = form.viewCommands()->zoomBox()->lineEdit();
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, zoom);
        QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    void initTestCase() { useTemporaryUserFolders(m_dir); }

    void aUnitOfThePageAtEveryZoom_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<double>("inches"); // of the page, between two large lines
        QTest::newRow("centimetres at 100%") << 0 << "100%" << 1 / 2.54;
        QTest::newRow("centimetres at 200%") << 0 << "200%" << 1 / 2.54;
        QTest::newRow("centimetres at 50%") << 0 << "50%" << 1 / 2.54;
        QTest::newRow("inches at 100%") << 1 << "100%" << 1.0;
        QTest::newRow("inches at 200%") << 1 << "200%" << 1.0;
    }
    void aUnitOfThePageAtEveryZoom()
    {
        QFETCH(int, unit);
        QFETCH(QString, zoom);
        QFETCH(double, inches);
        auto form = start(unit);
        QVERIFY(form);
        typeZoom(*form, zoom);
        TDockableForm *doc = form->documents()->ActiveDocument();
        const double factor = zoom.chopped(1).toDouble() / 100;
        QCOMPARE(doc->Editor->zoomFactor(), factor);
        const double expected = inches * doc->logicalDpiX() * factor;
        const QList<int> lines = largeLines(doc->Ruler);
        QVERIFY2(lines.size() >= 2, qPrintable(QString::number(lines.size())));
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY2(qAbs(lines[i] - lines[i - 1] - expected) <= 1.0,
                     qPrintable(QStringLiteral("%1 pixels apart, %2 expected").arg(lines[i] - lines[i - 1]).arg(expected)));
        // The first one stands half a unit right of the text's left edge.
        QVERIFY(qAbs(lines[0] - doc->Ruler->state().leftTextEdge() - expected / 2) <= 1.0);

        // Text indented by one unit starts where the ruler's mark for 1 is.
        TParaAttributes p = doc->Editor->paraAttributes();
        p.firstIndent = inches * 72;
        doc->Editor->setParaAttributes(p);
        doc->selectionChanged();
        QVERIFY(qAbs(doc->Ruler->state().indentFirst() - (lines[0] + lines[1]) / 2.0) <= 1.0);
    }

    // Two documents in sight at different zooms: on either ruler the box
    // dragged to the mark for one inch indents that document's paragraph by
    // one inch, whichever document was zoomed or refreshed last.
    void sameIndentAtDifferentZooms_data()
    {
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("side by side in a floating host") << true;
        QTest::newRow("one in the strip, one floating") << false;
    }
    void sameIndentAtDifferentZooms()
    {
        QFETCH(bool, sideBySide);
        auto form = start(1);
        QVERIFY(form);
        TDocumentSet *docs = form->documents();
        TDockableForm *a = docs->ActiveDocument();
        form->findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
        TDockableForm *b = docs->ActiveDocument();
        QVERIFY(a != b);
        for (TDockableForm *doc : {a, b})
            doc->Editor->setText(QStringLiteral("Some words of a paragraph"));
        if (sideBySide) {
            docs->Float(a, QRect(40, 40, 960, 320));
            QVERIFY(docs->docking()->dropOnto(b, a, dock::Zone::Right));
            QCOMPARE(b->window(), a->window());
        } else {
            docs->Float(b, QRect(200, 300, 560, 320));
            QVERIFY(a->window() == form.get() && b->isWindow());
        }
        QCoreApplication::processEvents();
        QVERIFY(QTest::qWaitForWindowExposed(b->window()));

        QVERIFY(focusInto(a));
        typeZoom(*form, QStringLiteral("50%"));
        QVERIFY(focusInto(b));
        typeZoom(*form, QStringLiteral("200%"));
        QCOMPARE(a->Editor->zoomFactor(), 0.5);
        QCOMPARE(b->Editor->zoomFactor(), 2.0);

        // The focus stays in the second document's editor: a press on a
        // ruler takes no focus.
        for (TDockableForm *doc : {a, b}) {
            const QList<int> lines = largeLines(doc->Ruler);
            QVERIFY2(lines.size() >= 2, qPrintable(QString::number(lines.size())));
            // The large lines stand at half an inch and one and a half.
            dragBothIndents(doc->Ruler, (lines[0] + lines[1]) / 2.0);
        }
        QCOMPARE(QApplication::focusWidget(), b->Editor);
        for (TDockableForm *doc : {a, b}) {
            const TParaAttributes p = doc->Editor->paraAttributes();
            QVERIFY2(qAbs(p.firstIndent - 72) < 0.01 && qAbs(p.leftIndent) < 0.01,
                     qPrintable(QStringLiteral("first line %1 pt, then %2 pt more, at %3%")
                                    .arg(p.firstIndent).arg(p.leftIndent).arg(doc->Editor->zoomFactor() * 100)));
            // And so it is written.
            QVERIFY(doc->Editor->saveToData(TRichEditPro::SF_RTF).contains("\\li1440"));
        }
    }

    void handlesNameThemselves_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QString>("hint");
        QTest::newRow("first line") << int(TRulerState::FirstIndent) << "First line indent";
        QTest::newRow("left") << int(TRulerState::LeftIndent) << "Left indent";
        QTest::newRow("both") << int(TRulerState::BothIndents) << "Left indent";
        QTest::newRow("right") << int(TRulerState::RightIndent) << "Right indent";
        QTest::newRow("tab") << -1 << "Tab position";
    }
    void handlesNameThemselves()
    {
        QFETCH(int, handle);
        QFETCH(QString, hint);
        auto form = start(0);
        QVERIFY(form);
        TDockableForm *doc = form->documents()->ActiveDocument();
        TanlRuler *ruler = doc->Ruler;
        TRulerState &s = ruler->state();
        QPoint at;
        if (handle >= 0) {
            const auto h = TRulerState::Handle(handle);
            at = QPoint(int(s.handleLeft(h)) + s.handleWidth() / 2,
                        s.handleTop(h) + (h == TRulerState::BothIndents ? s.bothBoxHeight() : s.indentHandleHeight()) / 2);
        } else {
            // A click on the scale sets a tab stop; its marker names itself.
            QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(int(s.leftTextEdge() + 4 * s.RulerDist), ruler->height() / 2));
            QCOMPARE(s.TabsCount(), 1);
            at = QPoint(s.tabMarkerLeft(0) + 4, s.tabMarkerTop() + 4);
        }
        QToolTip::hideText();
        QTest::mouseMove(ruler, at + QPoint(1, 0));
        QTest::mouseMove(ruler, at);
        QTRY_COMPARE(QToolTip::text(), hint);
        QVERIFY(QToolTip::isVisible());
    }

    void doubleClicksAskForTheDialogs()
    {
        auto form = start(0);
        QVERIFY(form);
        // The dialogs themselves are other commands': count what asks for
        // them, and close each dialog that comes up unchanged.
        int paragraph = 0, tabs = 0;
        QStringList dialogs;
        form->actions()->bind(QStringLiteral("EditParagraph"), [&paragraph] { ++paragraph; });
        form->actions()->bind(QStringLiteral("FormatTabs"), [&tabs] { ++tabs; });
        auto closeDialog = [&dialogs](QWidget *modal) {
            dialogs << modal->windowTitle();
            QTest::keyClick(modal, Qt::Key_Escape);
        };
        ModalScript script({closeDialog, closeDialog});
        TDockableForm *doc = form->documents()->ActiveDocument();
        TanlRuler *ruler = doc->Ruler;
        TRulerState &s = ruler->state();
        const double first = s.indentFirst(), left = s.indentLeft();
        const QPoint handle(int(s.handleLeft(TRulerState::LeftIndent)) + s.handleWidth() / 2,
                            s.handleTop(TRulerState::LeftIndent) + s.indentHandleHeight() / 2);
        QTest::mouseDClick(ruler, Qt::LeftButton, {}, handle);
        QCOMPARE(paragraph, 1);
        QCOMPARE(tabs, 0);
        QCOMPARE(s.indentFirst(), first);
        QCOMPARE(s.indentLeft(), left);

        QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(int(s.leftTextEdge() + 8 * s.RulerDist), ruler->height() / 2));
        QCOMPARE(s.TabsCount(), 1);
        QCOMPARE(doc->Editor->paraAttributes().tabs.size(), 1);
        QTest::mouseDClick(ruler, Qt::LeftButton, {}, QPoint(s.tabMarkerLeft(0) + 4, s.tabMarkerTop() + 4));
        QCOMPARE(tabs, 1);
        QCOMPARE(paragraph, 1);
        QCOMPARE(s.TabsCount(), 1); // the marker stays where it was
        QCOMPARE(dialogs, QStringList({QStringLiteral("Paragraph"), QStringLiteral("Tabs")}));
    }
};

QTEST_MAIN(TestDocumentRuler)
#include "tst_documentruler.moc"
