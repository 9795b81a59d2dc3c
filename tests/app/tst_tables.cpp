/*
 * Tests tables by driving the main window the way a user does: the Insert Table dialog, the table
 * and column pickers on the Insert bar, typing into cells, printing to PDF, saving as RTF and
 * opening the file again. Each test builds its own Window. Dialogs are worked through
 * runTableDialog or answerNextFileDialog, and both are set up before the action that opens the
 * modal dialog. The result is then checked in the editor's QTextTable, in word boxes and pixels
 * taken from the PDF, in byte pieces of the saved RTF, and in LibreOffice's HTML conversion. A
 * test skips only when the soffice executable is missing; pdftoppm and pdftocairo must be present
 * wherever they are used.
 */
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "app/PrintCommands.h"
#include "app/tables/FrmTable.h"
#include "app/tables/TablePicker.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"

#include "../print/PdfText.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

// Tables as the user makes them: Insert › Table... with typed values, the
// table that appears at the caret, text typed into its cells, the saved file
// and what LibreOffice reads from it.
class TestTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs these private slots in the order they are declared, and each _data slot
    // supplies the rows for the slot of the same name that follows it.
    void initTestCase();
    void dialogRules();
    void defaultWidth_data();
    void defaultWidth();
    void insertTypeAndSave_data();
    void insertTypeAndSave();
    void tablePickerSweepsAndGrows();
    void tablePickerNearTheBottomOpensUpwards();
    void columnPickerStopsAtSevenColumns();
    void pickersCancel_data();
    void pickersCancel();
    void tableTypedPrintedAndReopened();
    void textInColumnsPrintsSideBySide();
    void borderWidthAndColourSurvive_data();
    void borderWidthAndColourSurvive();
    void typedTextTakesNoFill_data();
    void typedTextTakesNoFill();

private:
    // A new main window for each test, shown when built and closed when destroyed, so the only
    // state shared across tests is what lives in the user folders.
    struct Window
    {
        TMainForm form;
        Window()
        {
            form.show();
            // Any question about saving a document is answered No, so closing the form here or
            // through FileClose never waits on a prompt about the typed text.
            form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        }
        ~Window() { form.close(); }
        // The editor is looked up again on each call, so after one document is closed and another
        // opened this returns the editor that is active now.
        TRichEditPro *editor() const { return form.documents()->ActiveDocument()->Editor; }
    };
    // Insert › Table... clicked; `step` works the dialog while it is open.
    static void runTableDialog(Window &w, const std::function<void(TfrmTable *)> &step)
    {
        // The script is built before the menu click so that its step is already waiting when the
        // modal dialog shows and blocks the click.
        ModalScript script({[&](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmTable *>(modal);
            // A failed QVERIFY returns only from this lambda; the step is then skipped, but the
            // failure is still recorded for the test.
            QVERIFY(dialog);
            step(dialog);
        }});
        QVERIFY(clickMenuItem(w.form.menuBar(), w.form.actions()->menu(QStringLiteral("InsertMenu")),
                              w.form.actions()->action(QStringLiteral("InsertTable"))));
        QVERIFY(script.finish());
    }
    // A spin box is given new text the way a user types it; the value is only taken up when focus
    // moves, when Return is pressed or when interpretText is called.
    static void typeInto(QAbstractSpinBox *box, const QString &text)
    {
        box->setFocus();
        // Ctrl+A selects what the box already holds, so the typed text replaces it: the rows box's
        // "4" becomes "900" instead of "4900".
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // Clicks 6 pixels in from the left edge, halfway down, which on a check box falls on its
    // indicator and not on the far end of its label.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    // A colour chosen in a list from the keyboard.
    static void chooseColour(QComboBox *list, const QString &name)
    {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < list->count() && list->currentText() != name; ++i)
            QTest::keyClick(list, Qt::Key_Down);
    }
    // Posts a zero-delay timer. If no QFileDialog is the active modal widget when it fires, it
    // posts itself again and so polls once per turn of the event loop until the dialog appears. It
    // then picks the file type and types the name. It must be called before the action that opens
    // the dialog.
    void answerNextFileDialog(const QString &name, const QString &filterText)
    {
        QTimer::singleShot(0, this, [this, name, filterText] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                answerNextFileDialog(name, filterText);
                return;
            }
            chooseFileType(dialog, filterText);
            typeFileName(dialog, name);
        });
    }
    // The Insert bar shown from the View menu, and its picker button clicked.
    static TTablePicker *openPicker(Window &w, const char *button)
    {
        auto *b = w.form.findChild<QToolButton *>(QLatin1String(button));
        if (!b)
            return nullptr;
        if (!b->isVisible())
            w.form.actions()->action(QStringLiteral("ViewInsertBar"))->trigger();
        if (!QTest::qWaitFor([b] { return b->isVisible(); }, 2000))
            return nullptr;
        QTest::mouseClick(b, Qt::LeftButton);
        auto *picker = qobject_cast<TTablePicker *>(QApplication::activePopupWidget());
        if (!picker || !QTest::qWaitForWindowExposed(picker))
            return nullptr;
        return picker;
    }
    static QToolButton *button(Window &w, const char *name) { return w.form.findChild<QToolButton *>(QLatin1String(name)); }
    // The widget's rectangle in screen coordinates. It can be compared with the picker's
    // geometry(), which for a top-level popup is also in screen coordinates.
    static QRect globalRect(QWidget *widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }
    // The colour the user sees in the middle of a cell.
    static QColor shown(TTablePicker *picker, int r, int c)
    {
        // Grabs the picker into an image and reads the single pixel 2 pixels inside the cell's
        // top-left corner.
        return picker->grab().toImage().pixelColor(picker->cellRect(r, c).topLeft() + QPoint(2, 2));
    }
    // The main window at a known place and size, saving into `folder`, and
    // the caret in its editor.
    static TRichEditPro *readyToType(Window &w, const QTemporaryDir &folder, int height)
    {
        const QRect screen = w.form.screen()->geometry();
        w.form.setGeometry(screen.left() + 20, screen.top() + 20, 700, height);
        w.form.settings().DocumentFolder = folder.path();
        TRichEditPro *e = w.editor();
        e->setFocus();
        return e;
    }
    // The printable width in twips at 1440 per inch, as the printer has it.
    static double printableTwips(Window &w)
    {
        const TPageGeometry g = w.form.printing()->pageGeometry();
        return double(g.pixelPrintWidth) * 1440.0 / g.dpiX;
    }
    static int columnTwips(QTextTable *table, int column)
    {
        // The width constraint is read as 96-per-inch pixels, which is 15 twips each: 189 pixels
        // become 2835 twips. A column past the last one gives a default QTextLength and so 0.
        return qRound(table->format().columnWidthConstraints().value(column).rawValue() * 1440.0 / 96.0);
    }

    // A cell of the shown grid clicked: pressed and let go over it.
    static void clickCell(TTablePicker *picker, int r, int c)
    {
        QTest::mouseMove(picker, picker->cellRect(r, c).center());
        QTest::mousePress(picker, Qt::LeftButton, {}, picker->cellRect(r, c).center());
        QTest::mouseRelease(picker, Qt::LeftButton, {}, picker->cellRect(r, c).center());
    }
    // The toolbar's Print button, into a PDF file.
    static QString printNow(Window &w, const QString &pdf)
    {
        w.form.printing()->engine().ShowProgress = false;
        w.form.printing()->askPdfFile = [pdf](const QString &) { return pdf; };
        w.form.findChild<QAction *>(QStringLiteral("FilePrintNow"))->trigger();
        return pdftext::page(pdf, 1);
    }
    // Typed cell after cell, the arrow key leading on to the next one.
    static void typeCells(TRichEditPro *e, const QStringList &texts)
    {
        for (const QString &text : texts) {
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Right);
        }
    }

    // LibreOffice's reading of an RTF file: per table row, the texts of its cells.
    static QList<QStringList> libreOfficeRows(const QString &rtf, const QString &work);
    // The same file as LibreOffice writes it out as HTML; empty without LibreOffice.
    static QString libreOfficeHtml(const QString &rtf, const QString &work);
    // The lines of colour `ink` that a row of a picture crosses: how wide
    // each is drawn, from left to right.
    static QList<int> linesAcross(const QImage &image, QRgb ink, int y)
    {
        QList<int> widths;
        int run = 0;
        for (int x = 0; x <= image.width(); ++x) {
            bool near = false;
            if (x < image.width() && y >= 0 && y < image.height()) {
                const QColor c = image.pixelColor(x, y);
                near = qAbs(c.red() - qRed(ink)) < 100 && qAbs(c.green() - qGreen(ink)) < 100
                       && qAbs(c.blue() - qBlue(ink)) < 100;
            }
            if (near) {
                ++run;
            } else if (run) {
                widths << run;
                run = 0;
            }
        }
        return widths;
    }
    // Whether each of the three lines across a two-column table is `width` wide.
    static bool threeLinesOf(const QList<int> &widths, double width, double tolerance)
    {
        // Exactly three runs are required, one for the left edge, one for the middle and one for
        // the right edge, each within `tolerance`. For example, 4 pixels with a tolerance of 1.5
        // accepts runs 3, 4 or 5 wide.
        return widths.size() == 3
               && std::all_of(widths.begin(), widths.end(), [&](int w) { return qAbs(w - width) <= tolerance; });
    }
    // Run widths joined by spaces, such as "4 4 4", for a failure message.
    static QString shownWidths(const QList<int> &widths)
    {
        QStringList out;
        for (int w : widths)
            out << QString::number(w);
        return out.join(u' ');
    }

    // Lives as long as the test object, so the user folders set up in initTestCase stay in place
    // for every test.
    QTemporaryDir m_dir;
};

void TestTables::initTestCase()
{
    // Runs once before the first test, so every Window built afterwards finds its folders inside
    // m_dir.
    useTemporaryUserFolders(m_dir);
}

// Transparent cells and Invisible border take their lists out of play and
// give the chosen colours back.
void TestTables::dialogRules()
{
    Window w;
    QStringList seen;
    runTableDialog(w, [&](TfrmTable *d) {
        auto state = [&] {
            seen << QStringLiteral("%1 %2 %3 | %4 %5 %6 %7")
                        .arg(d->chkNoFill()->isChecked())
                        .arg(d->cmbFillColor()->isEnabled())
                        .arg(d->cmbFillColor()->currentText())
                        .arg(d->chkNoBorder()->isChecked())
                        .arg(d->cmbBorderColor()->isEnabled())
                        .arg(d->seBorderWidth()->isEnabled())
                        .arg(d->cmbBorderColor()->currentText());
        };
        QCOMPARE(d->windowTitle(), QStringLiteral("Insert Table"));
        QCOMPARE(d->seRows()->text(), QStringLiteral("4"));
        QCOMPARE(d->seColumns()->text(), QStringLiteral("5"));
        QCOMPARE(d->seBorderWidth()->text(), QStringLiteral("1.00 pt"));
        state();
        click(d->chkNoFill());
        state();
        chooseColour(d->cmbFillColor(), QStringLiteral("Red"));
        click(d->chkNoFill());
        state();
        click(d->chkNoFill());
        state();
        click(d->chkNoBorder());
        state();
        click(d->chkNoBorder());
        state();
        // Out of range values are held to the limits.
        typeInto(d->seRows(), QStringLiteral("900"));
        typeInto(d->seColumns(), QStringLiteral("0"));
        d->seColumns()->interpretText();
        d->seRows()->interpretText();
        QCOMPARE(d->seRows()->value() <= 500, true);
        QCOMPARE(d->seColumns()->value() >= 1, true);
        // Escape closes the dialog without inserting anything.
        QTest::keyClick(d->seRows(), Qt::Key_Escape);
    });
    // The trace: Transparent starts checked, with the fill list disabled and blank. Unchecking it
    // brings back White. Red is then chosen, checking blanks the list again, and unchecking gives
    // Red back. Invisible disables both border controls and blanks the colour, and unchecking it
    // gives Black back.
    QCOMPARE(seen, (QStringList{
                       "1 0  | 0 1 1 Black",
                       "0 1 White | 0 1 1 Black",
                       "1 0  | 0 1 1 Black",
                       "0 1 Red | 0 1 1 Black",
                       "0 1 Red | 1 0 0 ",
                       "0 1 Red | 0 1 1 Black",
                   }));
    // Cancelled: nothing was inserted.
    QVERIFY(!w.editor()->textCursor().currentTable());
    // An inserted table would be a child frame of the root frame, so none means nothing was
    // inserted.
    QCOMPARE(w.editor()->document()->rootFrame()->childFrames().size(), 0);
}

void TestTables::defaultWidth_data()
{
    // Unit 0 is centimetres and 1 is inches. The margins are in twips: 1440 is one inch and 720
    // half an inch.
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("margins");
    QTest::addColumn<QString>("shown");
    // A4 (6.27 in between 1-inch margins) and Letter (6.5 in) give the same:
    // 80 per cent is 5.0 or 5.2 inches, 12.7 or 13.2 cm.
    QTest::newRow("centimetres") << 0 << 1440.0 << QStringLiteral("13.00 cm");
    QTest::newRow("inches") << 1 << 1440.0 << QStringLiteral("5.00''");
    // Half-inch margins: 7.27 or 7.5 inches, 80 per cent 5.8 or 6 inches.
    QTest::newRow("centimetres, narrow margins") << 0 << 720.0 << QStringLiteral("15.00 cm");
    QTest::newRow("inches, narrow margins") << 1 << 720.0 << QStringLiteral("6.00''");
}

void TestTables::defaultWidth()
{
    QFETCH(int, unit);
    QFETCH(double, margins);
    QFETCH(QString, shown);
    Window w;
    // Both settings are changed before the dialog opens, so the width it offers when it first
    // shows is built from them.
    w.form.printSettings().MeasureUnit = unit;
    w.form.printSettings().MarginLeft = w.form.printSettings().MarginRight = margins;
    QString offered;
    runTableDialog(w, [&](TfrmTable *d) {
        offered = d->seTableWidth()->text();
        QTest::keyClick(d->seRows(), Qt::Key_Escape);
    });
    QCOMPARE(offered, shown);
}

void TestTables::insertTypeAndSave_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("width");
    // In rows where fill is empty, the Transparent check box is left as it is.
    QTest::addColumn<QString>("fill");   // empty: Transparent cells
    QTest::addColumn<bool>("invisible"); // Invisible border
    QTest::addColumn<QStringList>("saved"); // pieces the saved RTF holds
    QTest::addColumn<QStringList>("absent"); // and does not
    // 10 cm = 5669.29 twips, 5669 / 2 = 2834.5, a half to the even 2834.
    QTest::newRow("centimetres, transparent, 1 pt border")
        << 0 << "3" << "2" << "10" << QString() << false
        << QStringList{"\\cellx2834", "\\cellx5668", "\\brdrw"} << QStringList{"\\clcbpat", "\\cellx2835"};
    // 4.5 inches shared by 3 columns is 1.5 inches, or 2160 twips, each. The \cellx values are the
    // columns' right edges: 2160, 4320 and 6480. The red fill shows up as a cell background
    // control and a red entry in the colour table. With the border invisible, no border width is
    // written.
    QTest::newRow("inches, red fill, invisible border")
        << 1 << "2" << "3" << "4.5" << "Red" << true
        << QStringList{"\\cellx2160", "\\cellx4320", "\\cellx6480", "\\clcbpat", "\\red255\\green0\\blue0"}
        << QStringList{"\\brdrw"};
}

void TestTables::insertTypeAndSave()
{
    QFETCH(int, unit);
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    QFETCH(QString, width);
    QFETCH(QString, fill);
    QFETCH(bool, invisible);
    QFETCH(QStringList, saved);
    QFETCH(QStringList, absent);
    Window w;
    w.form.printSettings().MeasureUnit = unit;
    QTemporaryDir folder;
    w.form.settings().DocumentFolder = folder.path();
    TRichEditPro *e = w.editor();
    e->setFocus();
    // Two lines are typed and Home leaves the caret at the start of "After", which is where the
    // table goes.
    QTest::keyClicks(e, QStringLiteral("Before"));
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClicks(e, QStringLiteral("After"));
    QTest::keyClick(e, Qt::Key_Home);

    runTableDialog(w, [&](TfrmTable *d) {
        typeInto(d->seRows(), rows);
        typeInto(d->seColumns(), columns);
        typeInto(d->seTableWidth(), width);
        if (!fill.isEmpty()) {
            click(d->chkNoFill());
            chooseColour(d->cmbFillColor(), fill);
        }
        if (invisible)
            click(d->chkNoBorder());
        d->seRows()->setFocus();
        // Return in the rows box accepts the dialog with every value typed so far.
        QTest::keyClick(d->seRows(), Qt::Key_Return);
    });

    // The caret stands at the start of the new table, between the two lines.
    QTextTable *table = e->textCursor().currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), rows.toInt());
    QCOMPARE(table->columns(), columns.toInt());
    QCOMPARE(table->cellAt(e->textCursor()).row(), 0);
    QCOMPARE(table->cellAt(e->textCursor()).column(), 0);
    QCOMPARE(table->format().border() > 0, !invisible);
    // Only the first cell's background is checked, and it must be red exactly when a fill colour
    // was chosen.
    QCOMPARE(table->cellAt(0, 0).format().background().color() == QColor(Qt::red), !fill.isEmpty());

    // Text typed cell by cell; the arrow key leaves a cell for the next.
    QStringList typed;
    // Each cell gets a text naming its own place, such as "r2c1", so any cell ending up out of
    // order shows in the comparisons.
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QString text = QStringLiteral("r%1c%2").arg(r + 1).arg(c + 1);
            typed << text;
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Right);
        }
    // Each cell is read from its first to its last cursor position. Its text sits at index r ×
    // columns + c: in a 3 by 2 table, cell (2, 1) is index 5, "r3c2".
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cur = cell.firstCursorPosition();
            cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QCOMPARE(cur.selectedText(), typed.at(r * table->columns() + c));
        }
    // The table stands between the two typed lines, so the plain text still begins and ends with
    // them.
    const QString plain = e->document()->toPlainText();
    QVERIFY(plain.startsWith(QStringLiteral("Before")));
    QVERIFY(plain.endsWith(QStringLiteral("After")));

    // Set up before the trigger, since Save As opens its dialog modally.
    answerNextFileDialog(QStringLiteral("table"), QStringLiteral("Rich Text Format"));
    w.form.actions()->action(QStringLiteral("FileSaveAsCmd"))->trigger();
    // The bare name "table" with the Rich Text Format filter is expected to land in DocumentFolder
    // as table.rtf.
    const QString file = QDir(folder.path()).filePath(QStringLiteral("table.rtf"));
    const QByteArray bytes = fileBytes(file);
    for (const QString &piece : saved)
        QVERIFY2(bytes.contains(piece.toLatin1()), qPrintable(piece));
    for (const QString &piece : absent)
        QVERIFY2(!bytes.contains(piece.toLatin1()), qPrintable(piece));
    QCOMPARE(int(bytes.count("\\row")), rows.toInt());
    // The cells' texts in order, each closed by its cell end.
    qsizetype from = 0;
    for (const QString &text : typed) {
        from = bytes.indexOf(text.toLatin1(), from);
        QVERIFY2(from >= 0, qPrintable(text));
        QVERIFY(bytes.indexOf("\\cell", from) < bytes.indexOf("\\row", from));
    }

    // An empty result means either no soffice or a conversion that gave nothing. The test skips
    // only in the first case, so a failed conversion with soffice installed fails the comparisons
    // below.
    const QList<QStringList> theirs = libreOfficeRows(file, folder.path());
    if (theirs.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/dev.sh test installs it");
    QCOMPARE(theirs.size(), rows.toInt());
    QStringList read;
    for (const QStringList &row : theirs) {
        QCOMPARE(row.size(), columns.toInt());
        read += row;
    }
    QCOMPARE(read, typed);
}

void TestTables::tablePickerSweepsAndGrows()
{
    Window w;
    // The Insert bar sits at the bottom of the window: high on the screen.
    const QRect screen = w.form.screen()->geometry();
    w.form.setGeometry(screen.left() + 20, screen.top() + 20, 700, 300);
    TRichEditPro *e = w.editor();
    TTablePicker *picker = openPicker(w, "tbiTableButton");
    QVERIFY(picker);
    QCOMPARE(button(w, "tbiTableButton")->defaultAction()->toolTip(), QStringLiteral("Insert Table"));
    // Under the button: 5 columns of 24 + 3, 4 rows of 24 + 3, the status line.
    const QRect b = globalRect(button(w, "tbiTableButton"));
    QCOMPARE(picker->geometry(), QRect(b.left(), b.bottom() + 1, 5 * 27 + 10, 4 * 27 + 30));
    QVERIFY(!picker->opensUpwards());
    QCOMPARE(picker->statusText(), QStringLiteral("Cancel"));

    // The sweep runs from cell (0, 0) to the hovered cell, so cell (1, 2) reads as 2 rows by 3
    // columns.
    QTest::mouseMove(picker, picker->cellRect(1, 2).center());
    QCOMPARE(picker->statusText(), QStringLiteral("2 by 3 Table"));
    const QColor highlight = picker->palette().color(QPalette::Highlight);
    QCOMPARE(shown(picker, 0, 0), highlight);
    QCOMPARE(shown(picker, 1, 2), highlight);
    QVERIFY(shown(picker, 2, 2) != highlight);
    QVERIFY(shown(picker, 1, 3) != highlight);

    // Held down and dragged past the right and the bottom edge: a column and
    // a row more, the sweep reaching them.
    QTest::mousePress(picker, Qt::LeftButton, {}, picker->cellRect(1, 2).center());
    QTest::mouseMove(picker, QPoint(picker->width() + 4, picker->cellRect(1, 2).center().y()));
    QCOMPARE(picker->shownColumns(), 6);
    QCOMPARE(picker->width(), 6 * 27 + 10);
    QCOMPARE(picker->statusText(), QStringLiteral("2 by 6 Table"));
    // Going past the bottom edge at the fourth column adds a fifth row and makes the picker 165
    // high: "5 by 4".
    QTest::mouseMove(picker, QPoint(picker->cellRect(0, 3).center().x(), picker->height() + 4));
    QCOMPARE(picker->shownRows(), 5);
    QCOMPARE(picker->height(), 5 * 27 + 30);
    QCOMPARE(picker->statusText(), QStringLiteral("5 by 4 Table"));
    QTest::mouseMove(picker, picker->cellRect(2, 3).center());
    QCOMPARE(picker->statusText(), QStringLiteral("3 by 4 Table"));
    QTest::mouseRelease(picker, Qt::LeftButton, {}, picker->cellRect(2, 3).center());
    // Releasing the button inserts the table and closes the popup; the wait lasts up to 2 seconds.
    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));

    // 3 by 4 with 1-point borders across 80 per cent of the printable width.
    QTextTable *table = e->textCursor().currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 4);
    QVERIFY(table->format().border() > 0);
    // Each column should be 80 per cent of the print width divided by 4, to within a twip. With
    // 9029 twips that is 7223 / 4, about 1806.
    const int cell = qRound(printableTwips(w) * 0.8 / 4);
    for (int c = 0; c < 4; ++c)
        QVERIFY(qAbs(columnTwips(table, c) - cell) <= 1);
}

void TestTables::tablePickerNearTheBottomOpensUpwards()
{
    Window w;
    const QRect screen = w.form.screen()->geometry();
    // The window's bottom edge ends 20 pixels above the screen's bottom.
    w.form.setGeometry(screen.left() + 20, screen.bottom() - 320, 700, 300);
    TTablePicker *picker = openPicker(w, "tbiTableButton");
    QVERIFY(picker);
    const QRect b = globalRect(button(w, "tbiTableButton"));
    // First confirms the layout: a popup opening downwards would end within 50 pixels of the
    // screen's bottom edge, or past it.
    QVERIFY(b.bottom() + 4 * 27 + 30 > screen.bottom() - 50);
    QVERIFY(picker->opensUpwards());
    // The popup opens upwards, with its bottom row ending just above the button's top edge.
    QCOMPARE(picker->geometry(), QRect(b.left(), b.top() - (4 * 27 + 30), 5 * 27 + 10, 4 * 27 + 30));

    // Anchored at the bottom-left cell.
    QTest::mouseMove(picker, picker->cellRect(3, 0).center());
    QCOMPARE(picker->statusText(), QStringLiteral("1 by 1 Table"));
    QTest::mouseMove(picker, picker->cellRect(0, 1).center());
    QCOMPARE(picker->statusText(), QStringLiteral("4 by 2 Table"));
    QCOMPARE(shown(picker, 3, 0), picker->palette().color(QPalette::Highlight));
    // Dragged above the top edge: a row more, the popup moving up.
    const QRect before = picker->geometry();
    QTest::mousePress(picker, Qt::LeftButton, {}, picker->cellRect(0, 1).center());
    // Dragging 4 pixels above the top edge adds a row on top. The popup's top moves up 27 while
    // its bottom stays where it was.
    QTest::mouseMove(picker, QPoint(picker->cellRect(0, 1).center().x(), -4));
    QCOMPARE(picker->shownRows(), 5);
    QCOMPARE(picker->geometry().top(), before.top() - 27);
    QCOMPARE(picker->geometry().bottom(), before.bottom());
    QCOMPARE(picker->statusText(), QStringLiteral("5 by 2 Table"));
    QTest::mouseRelease(picker, Qt::LeftButton, {}, picker->cellRect(0, 1).center());
    QTextTable *table = w.editor()->textCursor().currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 5);
    QCOMPARE(table->columns(), 2);
}

void TestTables::columnPickerStopsAtSevenColumns()
{
    Window w;
    TTablePicker *picker = openPicker(w, "tbiColumnsButton");
    QVERIFY(picker);
    QCOMPARE(button(w, "tbiColumnsButton")->defaultAction()->toolTip(), QStringLiteral("Insert Columns"));
    // Four cells of 27 pixels across, plus 10, and a single row 51 high plus a 30-pixel status
    // line: 118 by 81.
    QCOMPARE(picker->size(), QSize(4 * 27 + 10, 1 * 51 + 30));
    // Every cell shows the column picture, swept or not.
    for (int c = 0; c < 4; ++c) {
        const QImage seen = picker->grab().toImage();
        int drawn = 0; // pixels of the picture's lines
        const QRect cell = picker->cellRect(0, c);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                drawn += seen.pixelColor(x, y).lightness() < 128;
        QVERIFY2(drawn > 50, qPrintable(QString::number(drawn)));
        QCOMPARE(seen.pixelColor(picker->cellRect(0, c).topLeft() + QPoint(1, 1)), picker->palette().color(QPalette::Base));
    }
    QTest::mouseMove(picker, picker->cellRect(0, 2).center());
    QCOMPARE(picker->statusText(), QStringLiteral("3 column(s)"));
    QTest::mousePress(picker, Qt::LeftButton, {}, picker->cellRect(0, 2).center());
    // Six moves past the bottom-right corner with the button held. However far the drag goes, the
    // picker stops at 7 columns and keeps a single row.
    for (int i = 0; i < 6; ++i)
        QTest::mouseMove(picker, QPoint(picker->width() + 4, picker->height() + 4));
    QCOMPARE(picker->shownColumns(), 7);
    QCOMPARE(picker->shownRows(), 1);
    QCOMPARE(picker->size(), QSize(7 * 27 + 10, 1 * 51 + 30));
    QCOMPARE(picker->statusText(), QStringLiteral("7 column(s)"));
    // Moving back to the fifth cell before releasing inserts 5 columns, not the 7 that were shown.
    QTest::mouseMove(picker, picker->cellRect(0, 4).center());
    QTest::mouseRelease(picker, Qt::LeftButton, {}, picker->cellRect(0, 4).center());

    // One borderless row across the whole printable width.
    QTextTable *table = w.editor()->textCursor().currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 1);
    QCOMPARE(table->columns(), 5);
    QCOMPARE(table->format().border(), 0.0);
    // The columns share the whole print width, not 80 per cent of it: each is one fifth.
    const int cell = qRound(printableTwips(w) / 5);
    for (int c = 0; c < 5; ++c)
        QVERIFY(qAbs(columnTwips(table, c) - cell) <= 1);
}

void TestTables::pickersCancel_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("escape"); // else a click outside
    QTest::newRow("table, Escape") << "tbiTableButton" << true;
    QTest::newRow("table, click outside") << "tbiTableButton" << false;
    QTest::newRow("columns, Escape") << "tbiColumnsButton" << true;
    QTest::newRow("columns, click outside") << "tbiColumnsButton" << false;
}

void TestTables::pickersCancel()
{
    QFETCH(QString, button);
    QFETCH(bool, escape);
    Window w;
    // Some typed text that must come through unchanged once the picker has been cancelled.
    QTest::keyClicks(w.editor(), QStringLiteral("text"));
    TTablePicker *picker = openPicker(w, qPrintable(button));
    QVERIFY(picker);
    // Hovering first gives the picker a size to insert, so the test checks that the cancel throws
    // away a real choice.
    QTest::mouseMove(picker, picker->cellRect(0, 1).center());
    QVERIFY(picker->statusText() != QStringLiteral("Cancel"));
    if (escape)
        QTest::keyClick(picker, Qt::Key_Escape);
    else
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() + 40, picker->height() + 40));
    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
    QCOMPARE(w.editor()->document()->rootFrame()->childFrames().size(), 0);
    QCOMPARE(w.editor()->document()->toPlainText(), QStringLiteral("text"));
}

// A table from the picker, typed into, printed, saved and opened again.
void TestTables::tableTypedPrintedAndReopened()
{
    Window w;
    QTemporaryDir folder;
    TRichEditPro *e = readyToType(w, folder, 300);
    QTest::keyClicks(e, QStringLiteral("Heading"));
    QTest::keyClick(e, Qt::Key_Return);
    TTablePicker *picker = openPicker(w, "tbiTableButton");
    QVERIFY(picker);
    // Cell (1, 2) gives a table of 2 rows by 3 columns.
    clickCell(picker, 1, 2);
    QVERIFY(e->textCursor().currentTable());
    const QStringList cells{"r1c1", "r1c2", "r1c3", "r2c1", "r2c2", "r2c3"};
    typeCells(e, cells);

    const QString pdf = folder.filePath(QStringLiteral("table.pdf"));
    QCOMPARE(printNow(w, pdf), QStringLiteral("Heading r1c1 r1c2 r1c3 r2c1 r2c2 r2c3"));
    // Laid out as a grid: columns side by side, rows one under the other,
    // 80 per cent of the text width shared by three columns.
    const QRectF a = pdftext::wordBox(pdf, QStringLiteral("r1c1")), b = pdftext::wordBox(pdf, QStringLiteral("r1c2")),
                 c = pdftext::wordBox(pdf, QStringLiteral("r2c1"));
    QVERIFY(!a.isNull() && !b.isNull() && !c.isNull());
    QVERIFY(qAbs(a.top() - b.top()) < 1);
    QVERIFY(qAbs(a.left() - c.left()) < 1);
    QVERIFY(c.top() > a.bottom());
    // Twips become points at 20 to the point. For a 9029-twip width, 9029 × 0.8 / 3 / 20 is about
    // 120.4 points between column starts, and the check allows 2 points either way.
    const double columnPoints = printableTwips(w) * 0.8 / 3 / 20;
    QVERIFY2(qAbs(b.left() - a.left() - columnPoints) < 2, qPrintable(QString::number(b.left() - a.left())));

    answerNextFileDialog(QStringLiteral("table"), QStringLiteral("Rich Text Format"));
    w.form.actions()->action(QStringLiteral("FileSaveAsCmd"))->trigger();
    const QString file = folder.filePath(QStringLiteral("table.rtf"));
    QVERIFY(QFile::exists(file));
    // After the close, the editor must no longer show the table's text.
    w.form.actions()->action(QStringLiteral("FileClose"))->trigger();
    QVERIFY(!w.editor()->textCursor().document()->toPlainText().contains(QStringLiteral("r1c1")));
    // A full path is passed here, so the open does not depend on the folder the dialog starts in.
    answerNextFileDialog(file, QStringLiteral("Rich Text Format"));
    w.form.actions()->action(QStringLiteral("FileOpenCmd"))->trigger();
    QVERIFY(QTest::qWaitFor([&] { return w.editor()->document()->toPlainText().contains(QStringLiteral("r2c3")); }, 5000));
    QTextFrame *root = w.editor()->document()->rootFrame();
    // The reopened document holds exactly one frame, and it must be the table.
    QCOMPARE(root->childFrames().size(), 1);
    auto *table = qobject_cast<QTextTable *>(root->childFrames().first());
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3);
    QVERIFY(table->format().border() > 0);
    QCOMPARE(table->cellAt(1, 2).firstCursorPosition().block().text(), QStringLiteral("r2c3"));
    const QString reopened = folder.filePath(QStringLiteral("reopened.pdf"));
    QCOMPARE(printNow(w, reopened), QStringLiteral("Heading r1c1 r1c2 r1c3 r2c1 r2c2 r2c3"));
}

// Text set in three columns with the column picker: one borderless row
// across the whole text width, printed side by side, read so by LibreOffice.
void TestTables::textInColumnsPrintsSideBySide()
{
    Window w;
    QTemporaryDir folder;
    TRichEditPro *e = readyToType(w, folder, 300);
    TTablePicker *picker = openPicker(w, "tbiColumnsButton");
    QVERIFY(picker);
    // Cell (0, 2) gives three columns.
    clickCell(picker, 0, 2);
    typeCells(e, {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});

    const QString pdf = folder.filePath(QStringLiteral("columns.pdf"));
    QCOMPARE(printNow(w, pdf), QStringLiteral("Alpha Beta Gamma"));
    const QRectF a = pdftext::wordBox(pdf, QStringLiteral("Alpha")), b = pdftext::wordBox(pdf, QStringLiteral("Beta")),
                 c = pdftext::wordBox(pdf, QStringLiteral("Gamma"));
    QVERIFY(qAbs(a.top() - c.top()) < 1);
    // The columns share the full print width, so their starts are one third of it apart, in
    // points.
    const double third = printableTwips(w) / 3 / 20;
    QVERIFY2(qAbs(b.left() - a.left() - third) < 2, qPrintable(QString::number(b.left() - a.left())));
    QVERIFY2(qAbs(c.left() - b.left() - third) < 2, qPrintable(QString::number(c.left() - b.left())));
    // No border lines: nothing but the words is drawn.
    QProcess vectors;
    // pdftocairo writes the page as SVG to standard output. A stroke-width in it would mean a
    // stroked line was drawn. The process is given up to 60 seconds.
    vectors.start(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), pdf, QStringLiteral("-")});
    QVERIFY(vectors.waitForFinished(60000));
    QVERIFY(!vectors.readAllStandardOutput().contains("stroke-width"));

    answerNextFileDialog(QStringLiteral("columns"), QStringLiteral("Rich Text Format"));
    w.form.actions()->action(QStringLiteral("FileSaveAsCmd"))->trigger();
    const QList<QStringList> theirs = libreOfficeRows(folder.filePath(QStringLiteral("columns.rtf")), folder.path());
    if (theirs.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/dev.sh test installs it");
    QCOMPARE(theirs, (QList<QStringList>{{"Alpha", "Beta", "Gamma"}}));
}

void TestTables::typedTextTakesNoFill_data()
{
    QTest::addColumn<QStringList>("paragraphs"); // typed into the first cell, Enter between them
    QTest::newRow("one paragraph") << QStringList{"abc"};
    QTest::newRow("two paragraphs") << QStringList{"abc", "def"};
}

// Text typed into a cell with a fill colour has no background of its own:
// the fill is the cell's.
void TestTables::typedTextTakesNoFill()
{
    QFETCH(QStringList, paragraphs);
    Window w;
    QTemporaryDir folder;
    w.form.settings().DocumentFolder = folder.path();
    w.editor()->setFocus();
    runTableDialog(w, [&](TfrmTable *d) {
        typeInto(d->seRows(), QStringLiteral("1"));
        typeInto(d->seColumns(), QStringLiteral("2"));
        click(d->chkNoFill());
        chooseColour(d->cmbFillColor(), QStringLiteral("Yellow"));
        d->seRows()->setFocus();
        QTest::keyClick(d->seRows(), Qt::Key_Return);
    });
    // The window comes back to the front as the dialog goes; the keys go
    // where the focus is.
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QWidget *typing = QApplication::focusWidget();
    QVERIFY(typing && (typing == w.editor() || w.editor()->isAncestorOf(typing)));
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i)
            QTest::keyClick(typing, Qt::Key_Return);
        QTest::keyClicks(typing, paragraphs.at(i));
    }

    QTextTable *table = w.editor()->textCursor().currentTable();
    QVERIFY(table);
    const QTextTableCell cell = table->cellAt(0, 0);
    QCOMPARE(cell.format().background().color(), QColor(Qt::yellow));
    QTextCursor all = cell.firstCursorPosition();
    all.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    // selectedText returns U+2029 for a paragraph break, so the paragraphs are joined with that
    // character.
    QCOMPARE(all.selectedText(), paragraphs.join(QChar::ParagraphSeparator));
    // Every position from the first up to but not including the last is checked. A cursor
    // selecting p to p + 1 reports the format of the character at p, and that format must carry no
    // background brush.
    for (int p = cell.firstPosition(); p < cell.lastPosition(); ++p) {
        QTextCursor at(w.editor()->document());
        at.setPosition(p);
        at.setPosition(p + 1, QTextCursor::KeepAnchor);
        QVERIFY2(!at.charFormat().hasProperty(QTextFormat::BackgroundBrush), qPrintable(at.selectedText()));
    }

    answerNextFileDialog(QStringLiteral("fill"), QStringLiteral("Rich Text Format"));
    w.form.actions()->action(QStringLiteral("FileSaveAsCmd"))->trigger();
    const QByteArray bytes = fileBytes(folder.filePath(QStringLiteral("fill.rtf")));
    // The fill is written as the cell's background, and neither a highlight nor a character
    // background may appear in the file.
    QVERIFY2(bytes.contains("\\clcbpat"), bytes.constData());
    for (const char *background : {"\\highlight", "\\chcbpat"})
        QVERIFY2(!bytes.contains(background), background);
}

QString TestTables::libreOfficeHtml(const QString &rtf, const QString &work)
{
    // Without soffice on the PATH the result is empty, and callers treat that as a reason to skip.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    const QString out = work + QStringLiteral("/html");
    QProcess p;
    // The conversion runs headless on its own user profile inside `work`, and its output goes to
    // work/html.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + work + QStringLiteral("/profile"),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"),
                      QStringLiteral("--outdir"), out, rtf});
    // Up to 3 minutes are allowed; a timeout also gives an empty result.
    if (!p.waitForFinished(180000))
        return {};
    // LibreOffice names its output after the input's base name: table.rtf becomes html/table.html.
    return QString::fromUtf8(fileBytes(out + u'/' + QFileInfo(rtf).completeBaseName() + ".html"));
}

void TestTables::borderWidthAndColourSurvive_data()
{
    QTest::addColumn<QString>("points");  // typed into the border's Width
    QTest::addColumn<QString>("colour");  // chosen in the border's Color list
    // Twips are 20 to the point: 3 pt is 60, 6.5 pt is 130 and 1 pt is 20.
    QTest::addColumn<int>("twips");
    QTest::addColumn<QString>("theirs");  // LibreOffice's border of each cell
    QTest::newRow("3 pt red") << "3" << "Red" << 60 << "border: 3.00pt solid #ff0000";
    QTest::newRow("6.5 pt blue") << "6.5" << "Blue" << 130 << "border: 6.50pt solid #0000ff";
    QTest::newRow("1 pt fuchsia") << "1" << "Fuchsia" << 20 << "border: 1.00pt solid #ff00ff";
}

// The border's width and colour from the Insert Table dialog, as the user
// sees them in the editor and on paper, in the saved file, after reopening
// it, and in LibreOffice.
void TestTables::borderWidthAndColourSurvive()
{
    QFETCH(QString, points);
    QFETCH(QString, colour);
    QFETCH(int, twips);
    QFETCH(QString, theirs);
    Window w;
    // Centimetres, so the width "8" typed below means 8 cm.
    w.form.printSettings().MeasureUnit = 0;
    QTemporaryDir folder;
    TRichEditPro *e = readyToType(w, folder, 400);
    runTableDialog(w, [&](TfrmTable *d) {
        typeInto(d->seRows(), QStringLiteral("2"));
        typeInto(d->seColumns(), QStringLiteral("2"));
        typeInto(d->seTableWidth(), QStringLiteral("8"));
        typeInto(d->seBorderWidth(), points);
        chooseColour(d->cmbBorderColor(), colour);
        d->seRows()->setFocus();
        QTest::keyClick(d->seRows(), Qt::Key_Return);
    });
    QVERIFY(e->textCursor().currentTable());
    typeCells(e, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")});
    // The name is read as a standard colour name, as QColor does; "Fuchsia" gives #ff00ff, as the
    // expected LibreOffice style shows.
    const QRgb ink = QColor(colour).rgb();
    // The expected screen width at 96 pixels per inch: 60 twips is 4 pixels, 130 is about 8.7 and
    // 20 about 1.3.
    const double pixels = twips * 96.0 / 1440.0;

    // On screen: across the first row, the left, middle and right lines in
    // the chosen colour, as wide as asked.
    QApplication::processEvents();
    // Puts the caret in the first cell and returns the y, in viewport coordinates, of the centre
    // of the rectangle that selectionScreenRect gives. It returns -1 when there is no table, and
    // linesAcross then finds nothing. The caret does not stay where the test left it.
    const auto firstRow = [&] {
        auto *t = qobject_cast<QTextTable *>(w.editor()->document()->rootFrame()->childFrames().value(0));
        if (!t)
            return -1;
        w.editor()->setTextCursor(t->cellAt(0, 0).firstCursorPosition());
        return w.editor()->viewport()->mapFromGlobal(w.editor()->selectionScreenRect().center()).y();
    };
    const QList<int> onScreen = linesAcross(e->viewport()->grab().toImage(), ink, firstRow());
    QVERIFY2(threeLinesOf(onScreen, pixels, 1.5), qPrintable(shownWidths(onScreen)));

    // On paper: the printout rendered at 288 dots per inch, four per point.
    const QString pdf = folder.filePath(QStringLiteral("border.pdf"));
    QCOMPARE(printNow(w, pdf), QStringLiteral("one two three four"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("288"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, folder.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(60000));
    const QImage page(folder.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    // The row of pixels is taken at the vertical centre of the word "one", whose box is in points,
    // times 4. A 3 pt border is expected to be 12 dots wide, give or take 2.
    const QList<int> onPaper =
        linesAcross(page, ink, qRound(pdftext::wordBox(pdf, QStringLiteral("one")).center().y() * 4));
    QVERIFY2(threeLinesOf(onPaper, twips / 20.0 * 4, 2), qPrintable(shownWidths(onPaper)));

    // Saved: each side of each cell with the width and the colour.
    answerNextFileDialog(QStringLiteral("border"), QStringLiteral("Rich Text Format"));
    w.form.actions()->action(QStringLiteral("FileSaveAsCmd"))->trigger();
    const QString file = folder.filePath(QStringLiteral("border.rtf"));
    const QByteArray bytes = fileBytes(file);
    const QColor c(colour);
    // The colour table entry for the chosen colour, such as \red255\green0\blue0;.
    const QByteArray entry = "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                             + "\\blue" + QByteArray::number(c.blue()) + ';';
    QVERIFY2(bytes.contains(entry), bytes.constData());
    // The colour table group runs from its opening up to the first closing brace after it.
    const QByteArray colourTable = bytes.mid(bytes.indexOf("{\\colortbl"), bytes.indexOf('}', bytes.indexOf("{\\colortbl")) - bytes.indexOf("{\\colortbl"));
    // The index is the number of semicolons before the entry. In
    // "{\colortbl;\red0\green0\blue0;\red255\green0\blue0;" two semicolons come first, so red is
    // index 2.
    const int index = int(colourTable.left(colourTable.indexOf(entry)).count(';'));
    const QByteArray side = "\\brdrw" + QByteArray::number(twips) + "\\brdrcf" + QByteArray::number(index);
    // Four cells with four sides each, all written with this width and this colour.
    QCOMPARE(int(bytes.count(side)), 4 * 4);
    // No side may be written 10 twips, half a point, wide.
    QVERIFY(!bytes.contains("\\brdrw10"));

    // Reopened: the same border, and saved again the same bytes.
    w.form.actions()->action(QStringLiteral("FileClose"))->trigger();
    answerNextFileDialog(file, QStringLiteral("Rich Text Format"));
    w.form.actions()->action(QStringLiteral("FileOpenCmd"))->trigger();
    QVERIFY(QTest::qWaitFor([&] { return w.editor()->document()->toPlainText().contains(QStringLiteral("four")); }, 5000));
    QApplication::processEvents();
    // After reopening, the same row of the screen must show the same line widths as before.
    QCOMPARE(linesAcross(w.editor()->viewport()->grab().toImage(), ink, firstRow()), onScreen);
    // (In a folder of its own: the file dialog would offer the open file's name.)
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("again")));
    const QString again = folder.filePath(QStringLiteral("again/again.rtf"));
    answerNextFileDialog(again, QStringLiteral("Rich Text Format"));
    w.form.actions()->action(QStringLiteral("FileSaveAsCmd"))->trigger();
    // Saving the reopened file must give exactly the bytes of the first save.
    QCOMPARE(fileBytes(again), bytes);

    // LibreOffice draws every cell with the same border.
    const QString html = libreOfficeHtml(file, folder.path());
    if (html.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/dev.sh test installs it");
    // Each <td> tag must carry LibreOffice's style for this border, and there must be exactly four
    // of them.
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    int cells = 0;
    for (const auto &m : cellRe.globalMatch(html)) {
        QVERIFY2(m.captured(0).contains(theirs), qPrintable(m.captured(0)));
        ++cells;
    }
    QCOMPARE(cells, 4);
}

QList<QStringList> TestTables::libreOfficeRows(const QString &rtf, const QString &work)
{
    // An empty HTML text matches no rows, so the result is then an empty list.
    const QString html = libreOfficeHtml(rtf, work);
    QList<QStringList> rows;
    // Non-greedy and case-insensitive, with dot matching newlines, so each row's and each cell's
    // content is taken up to its own closing tag even across lines.
    static const QRegularExpression rowRe(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                          QRegularExpression::DotMatchesEverythingOption |
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cellRe(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                           QRegularExpression::DotMatchesEverythingOption |
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (const auto &row : rowRe.globalMatch(html)) {
        QStringList cells;
        for (const auto &cell : cellRe.globalMatch(row.captured(1)))
            cells << cell.captured(1).remove(tag).simplified();
        rows << cells;
    }
    return rows;
}

// Builds the application object and runs the slots above, using the test data rows for the
// data-driven ones.
QTEST_MAIN(TestTables)
#include "tst_tables.moc"
