/*
 * Tests the print preview and the page options dialog. TPreviewLayout is checked on its own: zoom
 * clamping, reading zoom text and fitting a whole page to the window. TRichPreviewForm is shown
 * with pages recorded by TRichPrinter and driven through its grid, compact mode, keys, zoom box
 * and settings hook, and what it draws is checked by measuring ink in composed sheets.
 * TGridPicker's growth and picking, and how TfrmPageOptions reads and writes TPrintSettings, are
 * tested directly.
 */
#include "PrintFixtures.h"
#include "print/FrmPageOptions.h"
#include "print/GridPicker.h"
#include "print/PreviewLayout.h"
#include "print/PreviewSheets.h"
#include "print/PrintPaper.h"
#include "print/RichPreviewForm.h"
#include "print/RichPrinter.h"
#include "settings/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A4 geometry at 1200 dpi on both axes, built from the default PDF paper.
TPageGeometry a4()
{
    TRichPrinter engine;
    QPageLayout paper = printpaper::defaultLayout();
    paper.setPageSize(QPageSize(QPageSize::A4));
    return engine.geometry(paper, 1200, 1200);
}

// n pages recorded by the engine, "Body k" on page k.
QList<QPicture> recorded(int n, TRichPrinter &engine)
{
    QTextDocument doc;
    QTextCharFormat big;
    // Body text is set at 28 points, so it still shows as dark pixels on small composed sheets.
    big.setFontPointSize(28);
    printfixture::pagesOf(doc, n, big);
    return engine.RecordPages(doc, a4());
}

// Opens a preview of a number of recorded pages, with the compact mode m and a header of "Page
// {$PAGE}" in format "<". The form writes compact and area back when they are changed through it,
// which the tests check. Both are declared before form, so they outlive it.
struct Preview
{
    TRichPrinter engine;
    int compact = 1;
    bool area = false;
    std::unique_ptr<TRichPreviewForm> form;
    explicit Preview(int pages, int m = 1)
        : compact(m)
    {
        engine.ShowProgress = false;
        engine.settings.Header = QStringLiteral("Page {$PAGE}");
        engine.settings.HeaderFormat = QStringLiteral("<");
        form = std::make_unique<TRichPreviewForm>(nullptr, a4(), recorded(pages, engine), compact, area);
        form->resize(1000, 700);
        form->show();
        // The window not being exposed only gives a warning; the checks still run.
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the preview window was never shown");
    }
};

// Share of dark pixels in a part of an image.
double ink(const QImage &img, const QRect &r)
{
    // Counts pixels darker than gray 160 inside r, bottom and right edges included; an empty
    // rectangle gives 0.
    int dark = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++all)
            if (qGray(img.pixel(x, y)) < 160)
                ++dark;
    return all ? double(dark) / all : 0;
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zoomClamps();
    void zoomText_data();
    void zoomText();
    void wholePageFitsTheWindow();
    void opensWithOneOrTwoSheets();
    void compactFourInOne();
    void endShowsTheLastScreenful();
    void pagesThroughALongDocument();
    void keysAndZoomBox();
    void sheetsShowTheRecordedPages();
    void gridPickerGrowsAndPicks();
    void settingsRecordThePagesAgain();

    void headerWithTwoPartsIsStoredWithThree();
    void headerWithFourPartsLosesTheFourth();
    void startNumberAndBorders();
    void cancelChangesNothing();
};

void TestPreview::zoomClamps()
{
    // The zoom range is 0.1 to 10: 9 times ZoomStep goes past the top and is clamped to 10, and
    // 0.05 is raised to 0.1, each limit disabling its own direction.
    TPreviewLayout l = TPreviewLayout::fromPrinter(a4(), 96, 96);
    l.setZoomFactor(9.0);
    l.setZoomFactor(l.zoomFactor * TPreviewLayout::ZoomStep);
    QCOMPARE(l.zoomFactor, 10.0);
    QVERIFY(!l.zoomInEnabled);
    QVERIFY(l.zoomOutEnabled);
    l.setZoomFactor(0.05);
    QCOMPARE(l.zoomFactor, 0.1);
    QVERIFY(!l.zoomOutEnabled);
    QVERIFY(l.zoomInEnabled);
}

void TestPreview::zoomText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("factor");
    // Percent signs are dropped, so "%1%5%0" reads as 150, which is 1.5. Text that is not a whole
    // number, such as "big" or "12.5%", gives 0.5.
    QTest::newRow("listed") << "75%" << 0.75;
    QTest::newRow("typed") << "120" << 1.2;
    QTest::newRow("several percent signs") << "%1%5%0" << 1.5;
    QTest::newRow("not a number") << "big" << 0.5;
    QTest::newRow("fraction") << "12.5%" << 0.5;
}

void TestPreview::zoomText()
{
    QFETCH(QString, text);
    QFETCH(double, factor);
    QCOMPARE(TPreviewLayout::zoomFromText(text), factor);
}

void TestPreview::wholePageFitsTheWindow()
{
    TPreviewLayout l = TPreviewLayout::fromPrinter(a4(), 96, 96);
    l.zoomMode = TPreviewLayout::WholePage;
    const QSize wide(1200, 500), tall(300, 900);
    // A whole page fits 95% of the window's tight side, less 3 pixels: a window 500 high gives
    // lround(475 - 3), which is 472.
    QCOMPARE(l.sheetSize(wide).height(), int(std::lround(0.95 * 500 - 3)));
    QCOMPARE(l.sheetSize(tall).width(), int(std::lround(0.95 * 300 - 3)));
}

void TestPreview::opensWithOneOrTwoSheets()
{
    // One page gives one column and no next page; two pages are shown side by side in one row.
    Preview one(1);
    QCOMPARE(one.form->layout().columns, 1);
    QCOMPARE(one.form->panelText(TRichPreviewForm::Panel::Page), QStringLiteral("Page 1 of 1"));
    QVERIFY(!one.form->command(QStringLiteral("NextPages"))->isEnabled());
    Preview two(2);
    QCOMPARE(two.form->layout().columns, 2);
    QCOMPARE(two.form->layout().rows, 1);
    QCOMPARE(two.form->panelText(TRichPreviewForm::Panel::Page), QStringLiteral("Page 1 of 2"));
    QCOMPARE(two.form->sheets()->sheetRects().size(), 2);
}

void TestPreview::compactFourInOne()
{
    // With compact mode 2, nine pages take three sheets of four cells. Page index 8, the ninth
    // page, is on the third sheet.
    Preview p(9, 2);
    QCOMPARE(p.form->panelText(TRichPreviewForm::Panel::Page), QStringLiteral("Page 1 of 3"));
    p.form->setGrid(1, 1);
    p.form->ShowFrom(8);
    QCOMPARE(p.form->panelText(TRichPreviewForm::Panel::Page), QStringLiteral("Page 3 of 3"));
    // The third sheet holds page 9 alone, in its top left cell.
    const QImage sheet = p.form->sheets()->composeSheet(8, QSize(420, 594)).toImage();
    QVERIFY(ink(sheet, QRect(20, 20, 190, 280)) > 0.001);
    QVERIFY(ink(sheet, QRect(215, 20, 190, 280)) == 0);
    QVERIFY(ink(sheet, QRect(20, 300, 380, 280)) == 0);
    // The submenu checks the mode when it opens; choosing "None" goes back.
    emit p.form->compactMenu()->aboutToShow();
    QVERIFY(p.form->compactMenu()->actions().at(1)->isChecked());
    p.form->compactMenu()->actions().at(0)->trigger();
    QCOMPARE(p.compact, 1);
    // Going back to one page per sheet keeps the page that was shown first.
    QCOMPARE(p.form->layout().firstShownPage, 8);
}

void TestPreview::endShowsTheLastScreenful()
{
    // With 21 pages shown two at a time, End starts the view at index 20. The sheet beside it is
    // index 21, which is past the last page and composes blank.
    Preview p(21);
    QCOMPARE(p.form->layout().columns, 2);
    QTest::keyClick(p.form.get(), Qt::Key_End);
    QCOMPARE(p.form->layout().firstShownPage, 20);
    QCOMPARE(p.form->panelText(TRichPreviewForm::Panel::Page), QStringLiteral("Page 21 of 21"));
    QVERIFY(!p.form->command(QStringLiteral("NextPages"))->isEnabled());
    QVERIFY(p.form->command(QStringLiteral("PrevPages"))->isEnabled());
    // Beside page 21 a blank sheet.
    const QImage blank = p.form->sheets()->composeSheet(21, QSize(210, 297)).toImage();
    QCOMPARE(ink(blank, blank.rect()), 0.0);
    QTest::keyClick(p.form.get(), Qt::Key_Home);
    QCOMPARE(p.form->layout().firstShownPage, 0);
}

void TestPreview::pagesThroughALongDocument()
{
    Preview p(300);
    int steps = 0;
    while (p.form->command(QStringLiteral("NextPages"))->isEnabled() && steps < 1000) {
        QTest::keyClick(p.form.get(), Qt::Key_PageDown);
        ++steps;
    }
    // Each PageDown advances two pages, so 149 steps from index 0 reach 298, where the next pages
    // are disabled; PageUp goes back two.
    QCOMPARE(steps, 149);
    QCOMPARE(p.form->layout().firstShownPage, 298);
    QCOMPARE(p.form->panelText(TRichPreviewForm::Panel::Page), QStringLiteral("Page 299 of 300"));
    QTest::keyClick(p.form.get(), Qt::Key_PageUp);
    QCOMPARE(p.form->layout().firstShownPage, 296);
}

void TestPreview::keysAndZoomBox()
{
    Preview p(3);
    p.form->chooseZoom(QStringLiteral("100%"));
    QCOMPARE(p.form->layout().zoomFactor, 1.0);
    QCOMPARE(p.form->zoomBox()->currentText(), QStringLiteral("100%"));
    // Plus multiplies the zoom by the step, taking 100% to 120%, and S brings it back to 100%.
    QTest::keyClick(p.form.get(), Qt::Key_Plus);
    QCOMPARE(p.form->layout().zoomFactor, 1.2);
    QTest::keyClick(p.form.get(), Qt::Key_S);
    QCOMPARE(p.form->layout().zoomFactor, 1.0);
    // Typing "5" into the box: 5% is clamped to 10%.
    p.form->zoomBox()->lineEdit()->clear();
    QTest::keyClicks(p.form->zoomBox()->lineEdit(), QStringLiteral("5"));
    // Return applies the typed value and moves focus off the box.
    QTest::keyClick(p.form->zoomBox()->lineEdit(), Qt::Key_Return);
    QCOMPARE(p.form->layout().zoomFactor, 0.1);
    QCOMPARE(p.form->zoomBox()->currentText(), QStringLiteral("10%"));
    QVERIFY(!p.form->zoomBox()->hasFocus());
    p.form->chooseZoom(QStringLiteral("Page Width"));
    QCOMPARE(p.form->panelText(TRichPreviewForm::Panel::ZoomMode), QStringLiteral("Page Width"));
    // In page width mode the zoom follows the window, so zooming in and out are both disabled.
    QVERIFY(!p.form->command(QStringLiteral("ZoomIn"))->isEnabled());
    QVERIFY(!p.form->command(QStringLiteral("ZoomOut"))->isEnabled());
    // The printable area outline is the engine's setting.
    p.form->command(QStringLiteral("PrintableArea"))->trigger();
    QVERIFY(p.area);
    bool closed = false;
    connect(p.form.get(), &QDialog::finished, [&closed] { closed = true; });
    QTest::keyClick(p.form.get(), Qt::Key_Escape);
    // Escape closes the form; it is enough that finished was emitted or that the form is hidden.
    QVERIFY(closed || !p.form->isVisible());
}

void TestPreview::sheetsShowTheRecordedPages()
{
    Preview p(2);
    const QImage shot = p.form->grab().toImage();
    // When QUILLORA_SCREENSHOT is set, a picture of the whole form is saved to that path.
    if (qEnvironmentVariableIsSet("QUILLORA_SCREENSHOT"))
        shot.save(qEnvironmentVariable("QUILLORA_SCREENSHOT"));
    const QList<QRect> rects = p.form->sheets()->sheetRects();
    QCOMPARE(rects.size(), 2);
    // Text lies in the upper part of each sheet (header and "Body k"), not
    // in the lower half.
    const QImage sheet = p.form->sheets()->composeSheet(0, QSize(420, 594)).toImage();
    QVERIFY(ink(sheet, QRect(40, 30, 300, 80)) > 0.002);
    QCOMPARE(ink(sheet, QRect(40, 320, 340, 250)), 0.0);
}

void TestPreview::gridPickerGrowsAndPicks()
{
    TGridPicker picker;
    QSignalSpy picked(&picker, &TGridPicker::picked);
    const int before = picker.width();
    // The cells are 24 pixels, so hovering over the seventh column widens the picker.
    picker.hoverAt(QPoint(24 * 6 + 5, 10));
    QVERIFY(picker.width() > before);
    // A release at (53, 29) falls in the third column and the second row, and the picker reports 3
    // and then 2.
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(24 * 2 + 5, 24 + 5));
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.at(0).at(0).toInt(), 3);
    QCOMPARE(picked.at(0).at(1).toInt(), 2);
}

void TestPreview::settingsRecordThePagesAgain()
{
    Preview p(3);
    int rebuilt = 0;
    bool confirm = false;
    // Both hooks are replaced. Settings returns confirm, and rebuild records five new pages and
    // counts its calls, so the pages are recorded again only when the settings are confirmed.
    p.form->settings = [&confirm] { return confirm; };
    p.form->rebuild = [&] {
        ++rebuilt;
        return recorded(5, p.engine);
    };
    p.form->command(QStringLiteral("Settings"))->trigger();
    QCOMPARE(rebuilt, 0); // cancelled: nothing recorded again
    confirm = true;
    p.form->command(QStringLiteral("Settings"))->trigger();
    QCOMPARE(rebuilt, 1);
    // After the rebuild the form shows the five new pages, from the first.
    QCOMPARE(p.form->layout().lastPageIndex, 4);
    QCOMPARE(p.form->panelText(TRichPreviewForm::Panel::Page), QStringLiteral("Page 1 of 5"));
}

void TestPreview::headerWithTwoPartsIsStoredWithThree()
{
    TPrintSettings s;
    s.Header = QStringLiteral("Left|Middle");
    s.HeaderFormat = QStringLiteral("<|^");
    TfrmPageOptions dialog(s);
    // The rows list the six places: the three header places, then the three footer places, ending
    // with the right footer at row 5.
    QCOMPARE(dialog.lvLocations->topLevelItem(0)->text(0), QStringLiteral("Left header"));
    QCOMPARE(dialog.lvLocations->topLevelItem(0)->text(1), QStringLiteral("Left"));
    QCOMPARE(dialog.lvLocations->topLevelItem(1)->text(1), QStringLiteral("Middle"));
    QCOMPARE(dialog.lvLocations->topLevelItem(2)->text(1), QString());
    QCOMPARE(dialog.lvLocations->topLevelItem(5)->text(0), QStringLiteral("Right footer"));
    QCOMPARE(dialog.cbFormat->currentText(), QStringLiteral("Left"));
    // Editing the box rewrites the selected row.
    dialog.lvLocations->setCurrentItem(dialog.lvLocations->topLevelItem(5));
    dialog.cbFormat->setEditText(QStringLiteral("Page {$PAGE}"));
    QVERIFY(dialog.apply());
    // A missing third part is stored empty with format ">", and the edited right footer fills the
    // footer's third part.
    QCOMPARE(s.Header, QStringLiteral("Left|Middle|"));
    QCOMPARE(s.HeaderFormat, QStringLiteral("<|^|>"));
    QCOMPARE(s.Footer, QStringLiteral("||Page {$PAGE}"));
    QCOMPARE(s.FooterFormat, QStringLiteral("<|^|>"));
}

void TestPreview::headerWithFourPartsLosesTheFourth()
{
    TPrintSettings s;
    s.Header = QStringLiteral("a|b|c|d");
    TfrmPageOptions dialog(s);
    dialog.apply();
    // Only three parts are kept; an empty footer is written as three empty parts.
    QCOMPARE(s.Header, QStringLiteral("a|b|c"));
    QCOMPARE(s.Footer, QStringLiteral("||"));
}

void TestPreview::startNumberAndBorders()
{
    TPrintSettings s;
    s.DateFormat = QStringLiteral("yyyy-mm-dd");
    s.TimeFormat = QStringLiteral("custom");
    TfrmPageOptions dialog(s);
    QCOMPARE(dialog.edStartNumber->value(), 1);
    // "yyyy-mm-dd" is entry 2 and is shown by its sample date; "custom" matches no time entry, so
    // no entry is selected.
    QCOMPARE(dialog.cbDate->currentIndex(), 2);
    QCOMPARE(dialog.cbDate->currentText(), QStringLiteral("1899-12-30"));
    QCOMPARE(dialog.cbTime->currentIndex(), -1);
    dialog.edStartNumber->setValue(5);
    dialog.chkTop->setChecked(true);
    dialog.chkSuppressHeader->setChecked(true);
    dialog.cbPageNumbers->setCurrentIndex(4);
    dialog.apply();
    // Start number 5 is stored as offset 4.
    QCOMPARE(s.PageNumberOffset, 4);
    QVERIFY(s.BorderTop && !s.BorderBottom && !s.BorderLeft && !s.BorderRight);
    // Hiding the header on the first page leaves the first page's footer shown.
    QVERIFY(!s.FirstPageHeader);
    QVERIFY(s.FirstPageFooter);
    QCOMPARE(s.PageNumberFormat, 4);
    QCOMPARE(s.TimeFormat, QStringLiteral("custom")); // nothing chosen: left alone
}

void TestPreview::cancelChangesNothing()
{
    TPrintSettings s;
    s.Header = QStringLiteral("x|y");
    TfrmPageOptions dialog(s);
    dialog.cbFormat->setEditText(QStringLiteral("changed"));
    // Rejecting the dialog writes nothing back to the settings.
    dialog.reject();
    QCOMPARE(s.Header, QStringLiteral("x|y"));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
