// Pictures of the table picker in the middle of a sweep and of a document
// with a table and text in columns, for docs/screenshots. Run under an X
// server (xvfb-run) with the folder to write to as the argument.
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "app/tables/TablePicker.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"

#include "ScreenShots.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Looks up the tool button by object name and returns null when it is absent. Otherwise it clicks
// it and waits 200 ms, then returns the active popup as a TTablePicker, or null if it is not one.
TTablePicker *openPicker(TMainForm &form, const char *name)
{
    auto *button = form.findChild<QToolButton *>(QLatin1String(name));
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(200);
    return qobject_cast<TTablePicker *>(QApplication::activePopupWidget());
}

void pick(TTablePicker *picker, int r, int c)
{
    // Move, press and release all happen at the same cell centre, so the sweep and the click agree
    // on the cell.
    const QPoint at = picker->cellRect(r, c).center();
    QTest::mouseMove(picker, at);
    QTest::mousePress(picker, Qt::LeftButton, {}, at);
    QTest::mouseRelease(picker, Qt::LeftButton, {}, at);
    // Gives the editor 300 ms to take the inserted table before typing starts.
    QTest::qWait(300);
}

void typeCells(TRichEditPro *e, const QStringList &texts)
{
    // Activates the window and focuses the editor after the popup, so the typed keys reach the
    // document.
    e->window()->activateWindow();
    e->setFocus();
    QTest::qWait(200);
    for (const QString &text : texts) {
        typeText(e, text);
        // Right arrow after each text moves the caret on to the next cell.
        QTest::keyClick(e, Qt::Key_Right);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    useTemporaryUserFolders(dir);
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    TMainForm form;
    // Every save question is answered No without a dialog.
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    if (!showForShots(form, QSize(960, 640)))
        return 1;
    // The Insert bar is turned on before the picker buttons are looked up by name.
    form.actions()->action(QStringLiteral("ViewInsertBar"))->trigger();
    TRichEditPro *e = form.documents()->ActiveDocument()->Editor;
    e->setFocus();
    typeText(e, QStringLiteral("Quarterly figures"));
    QTest::keyClick(e, Qt::Key_Return);

    // The picker with 3 by 4 swept, the pointer over the last cell.
    TTablePicker *picker = openPicker(form, "tbiTableButton");
    if (!picker)
        return 1;
    // When the picker opens downward this points at zero-based row 2, column 3: three rows by four
    // columns. pick() below uses the same row choice, so the click lands on the cell shown.
    QTest::mouseMove(picker, picker->cellRect(picker->opensUpwards() ? 1 : 2, 3).center());
    QTest::qWait(200);
    // The form's picture includes the picker's frame.
    shootWindow(&form, out, QStringLiteral("table-picker"), picker->frameGeometry());
    pick(picker, picker->opensUpwards() ? 1 : 2, 3);
    // Twelve texts fill the swept three rows of four, row by row.
    typeCells(e, {QStringLiteral("Region"), QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3"),
                  QStringLiteral("North"), QStringLiteral("120"), QStringLiteral("135"), QStringLiteral("150"),
                  QStringLiteral("South"), QStringLiteral("98"), QStringLiteral("104"), QStringLiteral("111")});
    // Ctrl+End moves the caret to the end of the document, past the table.
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    typeText(e, QStringLiteral("Notes in three columns:"));
    QTest::keyClick(e, Qt::Key_Return);
    picker = openPicker(form, "tbiColumnsButton");
    if (!picker)
        return 1;
    // Row 0, column 2 picks one row of three, which takes the three notes below.
    pick(picker, 0, 2);
    typeCells(e, {QStringLiteral("North grew every quarter, led by the new shop in the harbour district."),
                  QStringLiteral("South recovered slowly after the roadworks ended in February."),
                  QStringLiteral("Both regions expect a stronger fourth quarter with the winter range.")});
    shootWindow(&form, out, QStringLiteral("table-and-columns"));
    // Every document is marked unmodified so that closing the form asks nothing.
    for (TDockableForm *d : form.documents()->DocumentList())
        d->setModified(false);
    form.close();
    return 0;
}
