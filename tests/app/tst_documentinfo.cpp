/*
 * Drives the main window the way a user would, with keyboard shortcuts, menu clicks and typed
 * answers, and checks Document Properties, Go to Line, Go to Page and Date and Time. Each modal
 * dialog that opens is handled by the next step of a ModalScript, and finish() confirms the script
 * ran. Every test builds and shows its own TMainForm and ends with done(), which clears the
 * modified flags and then closes the window.
 */
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/FrmLine.h"
#include "app/FrmProperties.h"
#include "app/FrmTime.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

// Document Properties, Go to Line, Go to Page and Date and Time as the user
// reaches them: shortcuts and menus on the main window, typed answers.
class TestDocumentInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void propertiesShowTheText();
    void moreShowsTheFilesProperties();
    void goToLine_data();
    void goToLine();
    void goToPage_data();
    void goToPage();
    void dateAndTimeInsertsTheChosenEntry();

private:
    // The editor of the window's current document; a new main form starts with one.
    static TRichEditPro *editor(TMainForm &form) { return form.documents()->ActiveDocument()->Editor; }
    // Every document is marked unmodified first, so closing the window has no unsaved changes to
    // ask about.
    static void done(TMainForm &form)
    {
        for (TDockableForm *d : form.documents()->DocumentList())
            d->setModified(false);
        form.close();
    }
    // A number typed into the Go to dialog; the message that follows, if any.
    static QString goTo(TMainForm &form, const char *command, const QString &typed, QString *offered = nullptr);

    // Used as the user folders for the whole run and as the place where notes.txt is written.
    QTemporaryDir m_dir;
};

void TestDocumentInfo::initTestCase()
{
    useTemporaryUserFolders(m_dir);
}

void TestDocumentInfo::propertiesShowTheText()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // "a, b  c" has 3 words, 4 non-space characters ("a", ",", "b", "c") and 7 characters counting
    // both blanks.
    typeText(editor(form), QStringLiteral("a, b  c"));
    QMap<QString, QString> shown;
    bool moreEnabled = true;
    ModalScript script({[&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmProperties *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Document Properties"));
        for (int i = 0; i < dialog->list()->topLevelItemCount(); ++i)
            shown.insert(dialog->list()->topLevelItem(i)->text(0), dialog->list()->topLevelItem(i)->text(1));
        moreEnabled = dialog->more()->isEnabled();
        QTest::keyClick(dialog->list(), Qt::Key_Escape);
    }});
    // Ctrl+T opens Document Properties; the script step reads the list and closes it with Escape.
    QVERIFY(pressKey(&form, Qt::Key_T, Qt::ControlModifier));
    QVERIFY(script.finish());
    QCOMPARE(shown.value(" Total Words: "), QStringLiteral("3"));
    QCOMPARE(shown.value(" Total Characters: "), QStringLiteral("4"));
    QCOMPARE(shown.value(" Total Characters and Spaces: "), QStringLiteral("7"));
    QCOMPARE(shown.value(" Total Lines: "), QStringLiteral("1"));
    QCOMPARE(shown.value(" Path: "), QStringLiteral("N/A (Not Saved)"));
    QCOMPARE(shown.value(" Modified: "), QStringLiteral("Yes"));
    QVERIFY(!moreEnabled); // an untitled document has no file to show
    done(form);
}

// Step one reads the offered range and default, selects the default with Ctrl+A and types over it.
// Step two handles only a message box, so no message leaves the returned text empty.
QString TestDocumentInfo::goTo(TMainForm &form, const char *command, const QString &typed, QString *offered)
{
    QString message;
    ModalScript script({[&](QWidget *modal) {
                            auto *dialog = qobject_cast<TfrmLine *>(modal);
                            QVERIFY(dialog);
                            if (offered)
                                *offered = dialog->label()->text() + u'|' + dialog->edLineNumber()->text();
                            QTest::keyClick(dialog->edLineNumber(), Qt::Key_A, Qt::ControlModifier);
                            QTest::keyClicks(dialog->edLineNumber(), typed);
                            // Return is posted to run after the step returns, so the dialog's own
                            // modal loop processes it.
                            QTimer::singleShot(0, dialog, [dialog] {
                                QTest::keyClick(dialog->edLineNumber(), Qt::Key_Return);
                            });
                        },
                        [&](QWidget *modal) {
                            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                                message = box->text();
                                QTest::keyClick(box, Qt::Key_Return);
                            }
                        }});
    // Go to Line is reached by Ctrl+G; any other command is clicked in the Edit menu.
    if (QLatin1String(command) == QLatin1String("EditGotoLine")) {
        pressKey(&form, Qt::Key_G, Qt::ControlModifier);
    } else {
        clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("EditMenu")),
                      form.actions()->action(QLatin1String(command)));
    }
    // The dialog (and a message after it) ran and closed inside the key press
    // or the click; the second step only came when there was a message.
    return message;
}

// With no file manager on the bus to show its own window, ours comes up.
void TestDocumentInfo::moreShowsTheFilesProperties()
{
    // The QFile is closed at the end of this block, so the text is on disk before it is opened.
    const QString path = m_dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("some notes");
    }
    // The session bus address points at a socket that does not exist, so no file manager can
    // answer and the fallback window is used.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_dir.filePath(QStringLiteral("no-bus"))));
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.files()->OpenDocument(path, DocumentFormat::TXT));
    QString fallbackTitle;
    // Three modals in turn: Properties, then the fallback window opened by More, then Properties
    // again once the fallback closes.
    ModalScript script({[](QWidget *modal) {
                            auto *dialog = qobject_cast<TfrmProperties *>(modal);
                            QVERIFY(dialog);
                            QVERIFY(dialog->more()->isEnabled());
                            QTimer::singleShot(0, dialog, [dialog] {
                                QTest::mouseClick(dialog->more(), Qt::LeftButton);
                            });
                        },
                        [&](QWidget *modal) {
                            fallbackTitle = modal->windowTitle();
                            QTest::keyClick(modal, Qt::Key_Escape);
                        },
                        [](QWidget *modal) {
                            QVERIFY(qobject_cast<TfrmProperties *>(modal));
                            QTest::keyClick(modal, Qt::Key_Escape);
                        }});
    QVERIFY(pressKey(&form, Qt::Key_T, Qt::ControlModifier));
    QVERIFY(script.finish());
    QCOMPARE(fallbackTitle, QStringLiteral("notes.txt Properties"));
    done(form);
}

void TestDocumentInfo::goToLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("message");
    QTest::newRow("second line") << "2" << "second line" << QString();
    QTest::newRow("last line") << "3" << "third" << QString();
    // Out-of-range and non-numeric answers produce a message, and the caret does not move.
    QTest::newRow("zero") << "0" << "" << "0 is not within the valid range of 1..3";
    QTest::newRow("above the last") << "4" << "" << "4 is not within the valid range of 1..3";
    QTest::newRow("not a number") << "abc" << "" << "'abc' is not a valid integer value";
}

void TestDocumentInfo::goToLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(QString, message);
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TRichEditPro *ed = editor(form);
    typeText(ed, QStringLiteral("first"));
    QTest::keyClick(ed, Qt::Key_Return);
    typeText(ed, QStringLiteral("second line"));
    QTest::keyClick(ed, Qt::Key_Return);
    typeText(ed, QStringLiteral("third"));
    QTest::keyClick(ed, Qt::Key_Up);
    const int caret = ed->textCursor().position();
    QString offered;
    QCOMPARE(goTo(form, "EditGotoLine", typed, &offered), message);
    QCOMPARE(offered, QStringLiteral("Enter a line number (1-3)|2"));
    QCOMPARE(ed->selText(), selected);
    if (!message.isEmpty())
        QCOMPARE(ed->textCursor().position(), caret); // nothing moved
    done(form);
}

void TestDocumentInfo::goToPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("message");
    QTest::newRow("page 1 is the start") << "1" << 0 << QString();
    // Page 3 starts at 12; the last entry, 28, equals the length of the typed text.
    QTest::newRow("page 3") << "3" << 12 << QString();
    // An invalid page leaves the caret where it was, at 8.
    QTest::newRow("out of range") << "4" << 8 << "4 is not within the valid range of 1..3";
}

void TestDocumentInfo::goToPage()
{
    QFETCH(QString, typed);
    QFETCH(int, caret);
    QFETCH(QString, message);
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TRichEditPro *ed = editor(form);
    typeText(ed, QStringLiteral("page one page two page three"));
    // The page count's list as counting leaves it: pages 2 and 3 start at 5
    // and 12 (put there once the count of the typed text has come in).
    TDockableForm *doc = form.documents()->ActiveDocument();
    // The page count arrives later, so the test waits for it before replacing the list; otherwise
    // the late result could overwrite the test's list.
    QTRY_VERIFY(!doc->PageStarts.isEmpty());
    doc->PageStarts = {5, 12, 28};
    // Offset 8 lies between 5 and 12, which is page 2, the page offered.
    ed->setSelection(8, 0);
    QString offered;
    QCOMPARE(goTo(form, "EditGotoPage", typed, &offered), message);
    QCOMPARE(offered, QStringLiteral("Enter a page number (1-3)|2"));
    QCOMPARE(ed->textCursor().position(), caret);
    QVERIFY(!ed->textCursor().hasSelection());
    done(form);
}

void TestDocumentInfo::dateAndTimeInsertsTheChosenEntry()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TRichEditPro *ed = editor(form);
    typeText(ed, QStringLiteral("Due: XX."));
    // Start 5, length 2 selects "XX", which the chosen entry replaces.
    ed->setSelection(5, 2); // "XX"
    QString chosen;
    QStringList entries;
    ModalScript script({[&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmTime *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Date and Time"));
        // Another day: the list follows it.
        dialog->picker()->setDate(QDate(2027, 2, 1));
        // After the picker moves to another day, the first entry is that day in the locale's short
        // date format.
        for (int i = 0; i < dialog->list()->count(); ++i)
            entries += dialog->list()->item(i)->text();
        // Down moves from the first entry to the second, and that second entry is what gets
        // inserted.
        QTest::keyClick(dialog->list(), Qt::Key_Down);
        chosen = dialog->chosen();
        QTest::keyClick(dialog->list(), Qt::Key_Return);
    }});
    // Ctrl+Shift+D opens Date and Time.
    QVERIFY(pressKey(&form, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier));
    QVERIFY(script.finish());
    QCOMPARE(entries.value(0), QLocale().toString(QDate(2027, 2, 1), QLocale::ShortFormat));
    QCOMPARE(chosen, entries.value(1));
    QCOMPARE(ed->text(), QStringLiteral("Due: ") + chosen + QStringLiteral("."));
    // The caret ends just after the inserted text, with nothing selected.
    QCOMPARE(ed->textCursor().position(), 5 + chosen.size());
    QVERIFY(!ed->textCursor().hasSelection());
    done(form);
}

QTEST_MAIN(TestDocumentInfo)
#include "tst_documentinfo.moc"
