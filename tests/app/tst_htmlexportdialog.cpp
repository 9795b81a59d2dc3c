/*
 * Drives the HTML export through its keyboard shortcut and dialog, then checks the page written to
 * disk. exportWith opens the dialog with Ctrl+Shift+H and fills it in from an Answers record,
 * through a ModalScript whose first step handles the dialog. Steps passed in by a test answer the
 * windows that follow, such as an error box. The three tests cover a formatted page from a saved
 * RTF letter, a preformatted page that keeps the word-wrapped display lines, and a path whose
 * folder does not exist.
 */
#include "app/ColorGrid.h"
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/FrmHtmlExport.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "editor/RichEditPro.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

// The HTML export as the user meets it: Ctrl+Shift+H in a document, the
// dialog's fields typed and clicked, and the page on disk.
class TestHtmlExportDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void formattedPageFromTheDialog();
    void preformattedPageHasTheDisplayLines();
    void pageThatCannotBeWrittenIsReported();

private:
    // One export's input and output: the fields to enter, plus the name the dialog proposed, which
    // exportWith records.
    struct Answers
    {
        QString file;
        QString title;
        bool formatted = false;
        // Indices of cells in the dialog's colour grid; -1 leaves that colour as the dialog offers
        // it.
        int foreground = -1, background = -1;
        QString defaultName; // what the dialog offered
    };
    // Opens the dialog with the shortcut on the editor and fills it in.
    // Opens the dialog with the shortcut on the editor and fills it in; `then`
    // answers the windows that follow.
    static bool exportWith(TMainForm &form, Answers &answers, const QList<ModalScript::Step> &then = {});
    static TRichEditPro *editor(TMainForm &form) { return form.documents()->ActiveDocument()->Editor; }

    QTemporaryDir m_dir;
};

void TestHtmlExportDialog::initTestCase()
{
    useTemporaryUserFolders(m_dir);
}

bool TestHtmlExportDialog::exportWith(TMainForm &form, Answers &a, const QList<ModalScript::Step> &then)
{
    // The first step receives the modal export dialog. The steps in `then` are appended after it,
    // in the order given.
    ModalScript script(QList<ModalScript::Step>{[&a](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmHtmlExport *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("HTML Export"));
        // Read before anything is typed, so it holds the proposed name. Ctrl+A followed by typing
        // then replaces it.
        a.defaultName = dialog->htmlFile()->text();
        dialog->htmlFile()->setFocus();
        QTest::keyClick(dialog->htmlFile(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog->htmlFile(), a.file);
        // A null title leaves the offered title untouched, while an empty but non-null one clears
        // the field.
        if (!a.title.isNull()) {
            QTest::keyClick(dialog->title(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->title(), a.title);
        }
        TColorGrid *grid = dialog->colorGrid();
        // A left click on a cell sets the text colour and a right click sets the background, each
        // at the centre of the cell's rectangle.
        if (a.foreground >= 0)
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(a.foreground).center());
        if (a.background >= 0)
            QTest::mouseClick(grid, Qt::RightButton, {}, grid->cellRect(a.background).center());
        // Clicked near the left edge, halfway down, to tick the box.
        if (a.formatted)
            QTest::mouseClick(dialog->formatted(), Qt::LeftButton, {},
                              QPoint(4, dialog->formatted()->height() / 2));
        // OK from a queued key: a message box it brings up is answered by the
        // next step, which this one would hold up while it runs.
        QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog->title(), Qt::Key_Return); });
    }} + then);
    editor(form)->setFocus();
    // The shortcut is pressed with the editor focused. If it cannot be pressed, the export counts
    // as failed and the script is not waited for.
    if (!pressKey(&form, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    // The result is whatever the script reports once its steps are done.
    return script.finish();
}

void TestHtmlExportDialog::formattedPageFromTheDialog()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A saved document: the page is offered beside it, with ".htm".
    const QString letter = m_dir.filePath(QStringLiteral("letter.rtf"));
    {
        QFile f(letter);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A minimal RTF document set in Arial at \fs24; RTF counts this in half-points, so it is
        // 12 pt.
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\par}");
    }
    QVERIFY(form.files()->OpenDocument(letter, DocumentFormat::RTF));
    TRichEditPro *ed = editor(form);
    ed->setFocus();
    typeText(ed, QStringLiteral("Dear  <B>Jane</B>, see www.example.com."));
    QTest::keyClick(ed, Qt::Key_Return);
    QTest::keyClick(ed, Qt::Key_E, Qt::ControlModifier); // centred
    typeText(ed, QStringLiteral("Yours"));
    // Ctrl+E centres the new paragraph. Shift+Home then selects "Yours", Ctrl+B makes it bold, and
    // End drops the selection.
    QTest::keyClick(ed, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(ed, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(ed, Qt::Key_End);
    // Taken after the typing, so the export can be shown to leave both the text and the caret
    // unchanged.
    const QString textBefore = ed->text();
    const int caret = ed->textCursor().position();

    Answers a;
    a.file = m_dir.filePath(QStringLiteral("page.htm"));
    a.title = QStringLiteral("Letter to Jane");
    a.formatted = true;
    a.foreground = 4;  // navy text
    a.background = 11; // on yellow
    QVERIFY(exportWith(form, a));
    QCOMPARE(a.defaultName, m_dir.filePath(QStringLiteral("letter.htm")));

    const QByteArray page = fileBytes(a.file);
    QVERIFY2(page.contains("<TITLE>Letter to Jane</TITLE>\r\n"), page.constData());
    QVERIFY2(page.contains("<BODY BGCOLOR=\"#FFFF00\" TEXT=\"#000080\">\r\n"), page.constData());
    QVERIFY2(page.contains("<FONT FACE=\"Arial\" SIZE=4>Dear&nbsp;&nbsp;<B>Jane</B>, see "
                           "<A HREF=\"http://www.example.com\">www.example.com</A>.</FONT><BR>\r\n"
                           "<DIV align=\"center\"><FONT FACE=\"Arial\" SIZE=4><B>Yours</B></FONT></DIV>\r\n"),
             page.constData());
    // The document is as it was, caret and all.
    QCOMPARE(ed->text(), textBefore);
    QCOMPARE(ed->textCursor().position(), caret);
    // Cleared so that closing the form does not ask about the changed document.
    form.documents()->ActiveDocument()->setModified(false);
    form.close();
}

void TestHtmlExportDialog::preformattedPageHasTheDisplayLines()
{
    TMainForm form;
    // A narrow window, so the 40 words wrap over several display lines.
    form.resize(500, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TRichEditPro *ed = editor(form);
    ed->setFocus();
    QString words;
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    words = words.trimmed();
    typeText(ed, words);
    QTest::keyClick(ed, Qt::Key_Return);
    typeText(ed, QStringLiteral("last"));

    Answers a;
    a.file = m_dir.filePath(QStringLiteral("lines.htm"));
    QVERIFY(exportWith(form, a));
    QVERIFY(a.defaultName.endsWith(QStringLiteral("/Untitled.htm")));
    const QByteArray page = fileBytes(a.file);
    // The preformatted text lies between "<PRE>\r\n" and "</PRE>\r\n"; pre + 7 skips the seven
    // bytes of the opening tag and its line end.
    const qsizetype pre = page.indexOf("<PRE>\r\n"), end = page.indexOf("</PRE>\r\n");
    QVERIFY2(pre > 0 && end > pre, page.constData());
    // Split at "\n", each line keeps its "\r". Because the text before "</PRE>" ends with a line
    // end, the last element is empty and the one before it is "last\r".
    const QList<QByteArray> lines = page.mid(pre + 7, end - pre - 7).split('\n');
    // Word wrap made several lines of the first paragraph: each one a line of
    // the page, the words all there and in order.
    QVERIFY2(lines.size() > 3, page.constData());
    QByteArray joined;
    // Every element except the last two belongs to the wrapped paragraph, and chopped(1) drops
    // each "\r". Nothing is inserted between the lines, so the comparison holds only if the space
    // at each wrap point is kept in the page.
    for (const QByteArray &l : lines.mid(0, lines.size() - 2))
        joined += l.chopped(1);
    QCOMPARE(QString::fromLatin1(joined).simplified(), words);
    QCOMPARE(lines.at(lines.size() - 2), QByteArray("last\r"));
    form.documents()->ActiveDocument()->setModified(false);
    form.close();
}

void TestHtmlExportDialog::pageThatCannotBeWrittenIsReported()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    typeText(editor(form), QStringLiteral("text"));
    QString message;
    Answers a;
    // The folder does not exist, so the page cannot be written there.
    a.file = m_dir.filePath(QStringLiteral("no such folder/page.htm"));
    QVERIFY(exportWith(form, a, {[&message](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        message = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    }}));
    // The message is the path, a CRLF and then the text. The check after it shows the missing
    // folder was not created.
    QCOMPARE(message, a.file + QStringLiteral("\r\nCannot save the file!"));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("no such folder"))));
    QCOMPARE(editor(form)->text(), QStringLiteral("text"));
    form.documents()->ActiveDocument()->setModified(false);
    form.close();
}

QTEST_MAIN(TestHtmlExportDialog)
#include "tst_htmlexportdialog.moc"
