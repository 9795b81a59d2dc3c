// Pictures of the Paragraph dialog with its preview and of the Numbering
// Style dialog, for docs/screenshots. Run under an X server (xvfb-run) with
// the folder to write to as the argument.
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "app/format/FrmNumbering.h"
#include "app/format/ParaFormatDlg.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"

#include "ScreenShots.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

void typeInto(QAbstractSpinBox *box, const QString &text)
{
    // Ctrl+A selects the box's whole text, so the typed text replaces it as a user's would.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    // This is set before QApplication exists, so nothing reads or writes the user's own settings.
    // The folders disappear with `dir` at exit.
    useTemporaryUserFolders(dir);
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    TMainForm form;
    // Any question about saving a document is answered No, so closing never waits.
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    form.printSettings().MeasureUnit = 0;
    if (!showForShots(form, QSize(960, 640)))
        return 1;
    TRichEditPro *e = form.documents()->ActiveDocument()->Editor;
    e->setFocus();
    typeText(e, QStringLiteral("The committee met on Tuesday to review the plans for the new library wing. "
                               "Members agreed that the reading room should face the garden."));
    QTest::keyClick(e, Qt::Key_Return);
    typeText(e, QStringLiteral("Building work starts in spring."));
    // Ctrl+Home puts the cursor back at the start of the first paragraph before the dialog opens.
    QTest::keyClick(e, Qt::Key_Home, Qt::ControlModifier);

    // A hanging indent, spacing after and one and a half lines, as typed.
    bool shot = false;
    // The script has to exist before the click, because its 10 ms timer keeps running inside the
    // dialog's own event loop and finds the dialog there. A step for the wrong window is still
    // used up, leaving `shot` false.
    ModalScript paragraph({[&](QWidget *modal) {
        auto *d = qobject_cast<TParaFormatDlg *>(modal);
        if (!d)
            return;
        d->activateWindow();
        QTest::qWait(200);
        typeInto(d->LeftIndent(), QStringLiteral("1.5"));
        typeInto(d->FirstIndent(), QStringLiteral("-1"));
        typeInto(d->RightIndent(), QStringLiteral("0.5"));
        typeInto(d->SpaceAfter(), QStringLiteral("6"));
        d->cmbLineSpacing()->setFocus();
        // One Down moves the line spacing one entry past its current one.
        QTest::keyClick(d->cmbLineSpacing(), Qt::Key_Down);
        // The picture is taken while the dialog is still open, before Escape cancels it, so no
        // format is applied to the text.
        shootWindow(d, out, QStringLiteral("paragraph-dialog"));
        shot = true;
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    }});
    clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("FormatMenu")),
                  form.actions()->action(QStringLiteral("EditParagraph")));
    // This fails when no dialog came within finish's 10 seconds or the modal was not the paragraph
    // dialog.
    if (!paragraph.finish() || !shot)
        return 1;

    // The Numbering Style dialog with upper-case roman numerals from 3 in parentheses.
    shot = false;
    ModalScript numbering({[&](QWidget *modal) {
        auto *d = qobject_cast<TfrmNumbering *>(modal);
        if (!d)
            return;
        d->activateWindow();
        QTest::qWait(200);
        d->cmbStyle()->setFocus();
        // The entries are chosen by position: End gives the last style, and Home then Down gives
        // the second format.
        QTest::keyClick(d->cmbStyle(), Qt::Key_End);
        d->cmbFormat()->setFocus();
        QTest::keyClick(d->cmbFormat(), Qt::Key_Home);
        QTest::keyClick(d->cmbFormat(), Qt::Key_Down);
        typeInto(d->edStart(), QStringLiteral("3"));
        shootWindow(d, out, QStringLiteral("numbering-dialog"));
        shot = true;
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    }});
    QMenu *format = form.actions()->menu(QStringLiteral("FormatMenu"));
    // The menu is opened by hand instead of through clickMenuItem, because the entry is a submenu
    // whose items are clicked in turn.
    QTest::mouseClick(form.menuBar(), Qt::LeftButton, {}, form.menuBar()->actionGeometry(format->menuAction()).center());
    if (!QTest::qWaitFor([format] { return format->isVisible(); }, 2000))
        return 1;
    QMenu *sub = clickMenuEntry(format, QStringLiteral("&Numbering Style"));
    if (!sub)
        return 1;
    // This opens the modal dialog that the numbering script answers.
    clickMenuEntry(sub, QStringLiteral("More Styles..."));
    if (!numbering.finish() || !shot)
        return 1;

    // With no document left modified, closing has nothing to ask.
    for (TDockableForm *d : form.documents()->DocumentList())
        d->setModified(false);
    form.close();
    return 0;
}
