// Find in Files as the user meets it: opened from the Edit menu of the real
// main window over real open documents, the text typed into the search box,
// the options chosen from the Settings button's menu, rows read off the
// results list and opened with a double click.
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "tools/FrmSearchFiles.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <cmath>
#include <memory>

// Each test gets a fresh main window from init and loses it in cleanup, so only the user folders
// set up once in initTestCase carry over from one test to the next.
class TestSearchFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void windowStartsWithTheSelection();
    void findsInOpenDocuments_data();
    void findsInOpenDocuments();
    void historyTakesOnlyNewTexts();
    void optionsSurviveAReopenButNotARestart();
    void stopHalfWayDeliversNothingMore();
    void closeDuringARunEndsIt();
    void documentClosedDuringASearchIsSkipped();
    void doubleClickSelectsTheOccurrence_data();
    void doubleClickSelectsTheOccurrence();

private:
    TMainForm &form() { return *m_form; }
    // Each entry "name|text": a text file of that name opened as a document.
    void openDocuments(const QStringList &documents);
    TfrmSearchFiles *openWindow();
    static void typeSearch(TfrmSearchFiles *window, const QString &text);
    // Find Now clicked; true once the search has ended.
    static bool findNow(TfrmSearchFiles *window);
    static QStringList shownRows(TfrmSearchFiles *window);
    // The option ticked or unticked through the Settings button's menu.
    static void setOption(TfrmSearchFiles *window, const QString &caption, bool on);
    static void doubleClickRow(TfrmSearchFiles *window, int row);
    TDockableForm *document(const QString &name);

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
};

void TestSearchFiles::initTestCase()
{
    useTemporaryUserFolders(m_dir);
}

void TestSearchFiles::init()
{
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestSearchFiles::cleanup()
{
    // Marking every document unmodified first means closing the main window has no unsaved changes
    // to ask about.
    for (TDockableForm *d : m_form->documents()->DocumentList())
        d->setModified(false);
    m_form->close();
    m_form.reset();
}

void TestSearchFiles::openDocuments(const QStringList &documents)
{
    for (const QString &entry : documents) {
        // Only the first bar splits the entry: section(u'|', 1) keeps everything after it, so the
        // text itself may contain further bars.
        const QString path = m_dir.filePath(entry.section(u'|', 0, 0));
        writeFile(path, entry.section(u'|', 1).toUtf8());
        QVERIFY(form().files()->OpenDocument(path, DocumentFormat::TXT));
    }
}

TfrmSearchFiles *TestSearchFiles::openWindow()
{
    QMenu *edit = form().actions()->menu(QStringLiteral("EditMenu"));
    // The command is reached through the menu bar as a user would reach it; nullptr comes back if
    // the item cannot be clicked.
    if (!clickMenuItem(form().menuBar(), edit, form().actions()->action(QStringLiteral("EditSearchInFiles"))))
        return nullptr;
    TfrmSearchFiles *window = nullptr;
    // The window may appear only after the event loop has run, so the search repeats until a
    // visible one is found or qWaitFor times out, in which case nullptr is returned.
    const bool shown = QTest::qWaitFor([&] {
        window = form().findChild<TfrmSearchFiles *>();
        return window && window->isVisible();
    });
    return shown ? window : nullptr;
}

void TestSearchFiles::typeSearch(TfrmSearchFiles *window, const QString &text)
{
    // Ctrl+A then Delete empties whatever the box held before, so typing an empty string leaves
    // the box empty.
    QLineEdit *box = window->searchBox()->lineEdit();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

bool TestSearchFiles::findNow(TfrmSearchFiles *window)
{
    // The spy is created before the click so that a searchEnded emitted during the run is
    // recorded; the result is false if none comes within 20 seconds.
    QSignalSpy ended(window, &TfrmSearchFiles::searchEnded);
    QTest::mouseClick(window->findNowButton(), Qt::LeftButton);
    return ended.wait(20000);
}

QStringList TestSearchFiles::shownRows(TfrmSearchFiles *window)
{
    QStringList rows;
    const QAbstractItemModel *model = window->results()->model();
    // Each row reads as "name position", from the Name column and the position column, for example
    // "one.txt 9".
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString() + u' ' + model->index(r, 1).data().toString();
    return rows;
}

void TestSearchFiles::setOption(TfrmSearchFiles *window, const QString &caption, bool on)
{
    QMenu *menu = window->settingsButton()->menu();
    const bool ticked = menuEntry(menu, caption)->isChecked();
    // Nothing is clicked when the entry already has the wanted state, because a click would flip
    // it.
    if (ticked == on)
        return;
    bool clicked = false;
    QTimer poll;
    poll.setInterval(10);
    // The click on the Settings button does not return while its menu is open, so this timer,
    // which still fires inside the menu's event loop, picks the entry; the clicked flag keeps it
    // to a single pick.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (menu->isVisible() && !clicked) {
            clicked = true;
            clickMenuEntry(menu, caption);
        }
    });
    poll.start();
    QTest::mouseClick(window->settingsButton(), Qt::LeftButton);
    // The test waits for the menu to close after the pick, then checks that the entry really
    // changed.
    QVERIFY(QTest::qWaitFor([&] { return clicked && !menu->isVisible(); }));
    QCOMPARE(menuEntry(menu, caption)->isChecked(), on);
}

void TestSearchFiles::doubleClickRow(TfrmSearchFiles *window, int row)
{
    QTreeView *list = window->results();
    // The click lands on the centre of the row's first cell.
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

TDockableForm *TestSearchFiles::document(const QString &name)
{
    // The first open document whose file name matches is returned, or nullptr if no document
    // matches.
    for (TDockableForm *d : form().documents()->DocumentList())
        if (QFileInfo(d->Path()).fileName() == name)
            return d;
    return nullptr;
}

void TestSearchFiles::windowStartsWithTheSelection()
{
    openDocuments({"a.txt|say hello there"});
    TRichEditPro *editor = form().documents()->ActiveDocument()->Editor;
    // The selection starts at offset 4 and is 5 long, which covers "hello" in "say hello there";
    // the window takes that text as its first search.
    editor->setSelection(4, 5);
    TfrmSearchFiles *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Find in Files"));
    QCOMPARE(window->searchBox()->currentText(), QStringLiteral("hello"));
    QVERIFY(window->findNowButton()->isEnabled());
    QVERIFY(!window->stopButton()->isEnabled());
    QCOMPARE(window->findNowButton()->toolTip(), QStringLiteral("Start your search"));
    QVERIFY(window->minimumSize() == QSize(272, 197));
    // The Name column keeps 0.623 of the list's width through a resize.
    window->resize(500, 400);
    // The width is rounded to the nearest pixel; for a list 480 wide, 0.623 × 480 = 299.04 gives
    // 299. QTRY waits because the column follows the resize only after events are processed.
    QTRY_COMPARE(window->results()->header()->sectionSize(0), int(std::lrint(0.623 * window->results()->width())));
    // An empty box leaves nothing to search for.
    typeSearch(window, QString());
    QVERIFY(!window->findNowButton()->isEnabled());
    typeSearch(window, QStringLiteral("x"));
    QVERIFY(window->findNowButton()->isEnabled());
    // The command again brings the same window forward.
    QCOMPARE(openWindow(), window);
    // Only one search window ever exists under the main window.
    QCOMPARE(form().findChildren<TfrmSearchFiles *>().size(), 1);
}

void TestSearchFiles::findsInOpenDocuments_data()
{
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<QStringList>("expected");
    // Positions are 1-based offsets in the document: in "cat and cat" the second match starts at
    // offset 8, so it shows as 9. Documents are listed in the order they were opened.
    QTest::newRow("two documents, list order then position")
        << QStringList{"one.txt|cat and cat", "two.txt|a cat"} << "cat" << false << false
        << QStringList{"one.txt 1", "one.txt 9", "two.txt 3"};
    QTest::newRow("any case finds word and WORD")
        << QStringList{"w.txt|word Word WORD"} << "Word" << false << false << QStringList{"w.txt 1", "w.txt 6", "w.txt 11"};
    QTest::newRow("case sensitive") << QStringList{"w.txt|word Word WORD"} << "Word" << true << false
                                    << QStringList{"w.txt 6"};
    QTest::newRow("inside a word") << QStringList{"c.txt|concatenate cat"} << "cat" << false << false
                                   << QStringList{"c.txt 4", "c.txt 13"};
    QTest::newRow("whole words only") << QStringList{"c.txt|concatenate cat"} << "cat" << false << true
                                      << QStringList{"c.txt 13"};
    // Matches may overlap: in "aaa" the text "aa" matches at 1 and again at 2.
    QTest::newRow("overlapping") << QStringList{"a.txt|aaa"} << "aa" << false << false << QStringList{"a.txt 1", "a.txt 2"};
    // A paragraph break is one position, as the editor counts it.
    QTest::newRow("after line breaks") << QStringList{"l.txt|ab\ncd\r\ncat"} << "cat" << false << false
                                       << QStringList{"l.txt 7"};
    // A case-insensitive search also matches "STRAßE", which starts at 8, after "Straße" and a
    // space.
    QTest::newRow("non-ASCII") << QStringList{"u.txt|Straße STRAßE"} << QStringLiteral("straße") << false << false
                               << QStringList{"u.txt 1", "u.txt 8"};
    QTest::newRow("nowhere: an empty list") << QStringList{"n.txt|abc"} << "xyz" << false << false << QStringList{};
}

void TestSearchFiles::findsInOpenDocuments()
{
    QFETCH(QStringList, documents);
    QFETCH(QString, search);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(QStringList, expected);
    openDocuments(documents);
    TfrmSearchFiles *window = openWindow();
    QVERIFY(window);
    // The options are set through the menu before typing, so both are in effect when the search
    // runs.
    setOption(window, QStringLiteral("Case Sensitive"), caseSensitive);
    setOption(window, QStringLiteral("Whole Words Only"), wholeWords);
    typeSearch(window, search);
    QVERIFY(findNow(window));
    QCOMPARE(shownRows(window), expected);
    // After a finished run the controls are back in their idle state: Find Now and the box are
    // usable again and Stop is not.
    QVERIFY(window->findNowButton()->isEnabled());
    QVERIFY(window->searchBox()->isEnabled());
    QVERIFY(!window->stopButton()->isEnabled());
    // New Search empties the list and the box.
    QTest::mouseClick(window->newSearchButton(), Qt::LeftButton);
    QCOMPARE(shownRows(window), QStringList());
    QCOMPARE(window->searchBox()->currentText(), QString());
}

void TestSearchFiles::historyTakesOnlyNewTexts()
{
    openDocuments({"h.txt|abc xyz"});
    TfrmSearchFiles *window = openWindow();
    QVERIFY(window);
    // Four searches run, with "abc" repeated. The test expects the history to hold "abc" and "xyz"
    // once each, with no entry for "ab".
    for (const char *text : {"abc", "ab", "xyz", "abc"}) {
        typeSearch(window, QString::fromLatin1(text));
        QVERIFY(findNow(window));
    }
    QStringList history;
    for (int i = 0; i < window->searchBox()->count(); ++i)
        history << window->searchBox()->itemText(i);
    QCOMPARE(history, (QStringList{"abc", "xyz"}));
    // The history goes with the window.
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!form().findChild<TfrmSearchFiles *>());
    window = openWindow();
    // A window opened again starts with an empty history.
    QCOMPARE(window->searchBox()->count(), 0);
}

void TestSearchFiles::optionsSurviveAReopenButNotARestart()
{
    openDocuments({"o.txt|Cat cat"});
    TfrmSearchFiles *window = openWindow();
    QVERIFY(window);
    setOption(window, QStringLiteral("Case Sensitive"), true);
    setOption(window, QStringLiteral("Whole Words Only"), true);
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!form().findChild<TfrmSearchFiles *>());

    window = openWindow();
    QVERIFY(window->caseSensitiveItem()->isChecked());
    QVERIFY(window->wholeWordsItem()->isChecked());
    typeSearch(window, QStringLiteral("cat"));
    QVERIFY(findNow(window));
    // With both options on, "Cat cat" matches only the lowercase word at 5.
    QCOMPARE(shownRows(window), QStringList{"o.txt 5"});

    // A new run of the program starts with both off.
    cleanup();
    init();
    openDocuments({"o.txt|Cat cat"});
    window = openWindow();
    QVERIFY(!window->caseSensitiveItem()->isChecked());
    QVERIFY(!window->wholeWordsItem()->isChecked());
    typeSearch(window, QStringLiteral("cat"));
    QVERIFY(findNow(window));
    // With both options off, both "Cat" at 1 and "cat" at 5 are found.
    QCOMPARE(shownRows(window), (QStringList{"o.txt 1", "o.txt 5"}));
    // Nothing of them was written to the settings.
    QVERIFY(!fileBytes(m_dir.filePath(QStringLiteral("config/Velloran/Quillora.ini"))).contains("Case"));
}

// The first document's rows arrive while the worker waits on them; Stop
// clicked then leaves the other documents' rows out.
void TestSearchFiles::stopHalfWayDeliversNothingMore()
{
    // The three documents hold 2, 1 and 1 matches, so a whole run gives 4 rows.
    openDocuments({"s1.txt|x x", "s2.txt|x", "s3.txt|x"});
    TfrmSearchFiles *window = openWindow();
    typeSearch(window, QStringLiteral("x"));
    QAbstractItemModel *model = window->results()->model();
    bool stopEnabled = false;
    // The handler stops the run at the first inserted row, while Stop is still enabled; the
    // stopEnabled flag keeps it from clicking twice and records that Stop was usable mid-run.
    connect(model, &QAbstractItemModel::rowsInserted, window, [&] {
        if (window->stopButton()->isEnabled() && !stopEnabled) {
            stopEnabled = true;
            QTest::mouseClick(window->stopButton(), Qt::LeftButton);
        }
    });
    QVERIFY(findNow(window));
    QVERIFY(stopEnabled);
    QCOMPARE(shownRows(window), (QStringList{"s1.txt 1", "s1.txt 3"}));
    // The wait gives any late rows time to arrive; the row list must stay the same.
    QTest::qWait(100);
    QCOMPARE(shownRows(window), (QStringList{"s1.txt 1", "s1.txt 3"}));
    QVERIFY(window->findNowButton()->isEnabled());
    QVERIFY(!window->stopButton()->isEnabled());
    // Stop after the end does nothing; a new search runs whole.
    QTest::mouseClick(window->stopButton(), Qt::LeftButton);
    // The handler is disconnected so the second run is not touched by it.
    model->disconnect(window);
    QVERIFY(findNow(window));
    QCOMPARE(shownRows(window).size(), 4);
}

void TestSearchFiles::closeDuringARunEndsIt()
{
    openDocuments({"c1.txt|x", "c2.txt|x"});
    // A QPointer is used because the window is destroyed on close; it turns null then, which
    // QTRY_VERIFY(!window) waits for.
    QPointer<TfrmSearchFiles> window = openWindow();
    typeSearch(window, QStringLiteral("x"));
    int delivered = 0;
    connect(window->results()->model(), &QAbstractItemModel::rowsInserted, window, [&] {
        if (++delivered == 1)
            QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    });
    QTest::mouseClick(window->findNowButton(), Qt::LeftButton);
    QTRY_VERIFY(!window);
    QTest::qWait(100);
    // A delivered count of exactly 1 shows that no rows reached the list after the close.
    QCOMPARE(delivered, 1);
    // Closing the window with its close box while a search waits on a row.
    window = openWindow();
    QCOMPARE(shownRows(window), QStringList());
    typeSearch(window, QStringLiteral("x"));
    // This time the window is closed from its own handler while a row is being inserted, instead
    // of through the Close button.
    connect(window->results()->model(), &QAbstractItemModel::rowsInserted, window, [&] { window->close(); });
    QTest::mouseClick(window->findNowButton(), Qt::LeftButton);
    QTRY_VERIFY(!window);
}

void TestSearchFiles::documentClosedDuringASearchIsSkipped()
{
    openDocuments({"d1.txt|x", "d2.txt|x x", "d3.txt|ax"});
    TDockableForm *second = document(QStringLiteral("d2.txt"));
    TfrmSearchFiles *window = openWindow();
    typeSearch(window, QStringLiteral("x"));
    bool closed = false;
    // At the first row, which is d1's, d2 is closed before the search reaches it.
    connect(window->results()->model(), &QAbstractItemModel::rowsInserted, window, [&] {
        if (!closed) {
            closed = true;
            QVERIFY(form().documents()->Close(second));
        }
    });
    QVERIFY(findNow(window));
    // d2's rows are left out entirely; in "ax" the x is at 2.
    QCOMPARE(shownRows(window), (QStringList{"d1.txt 1", "d3.txt 2"}));
    // The third document's row still opens it, now that it moved up the list.
    doubleClickRow(window, 1);
    // After d2 closed, d3 sits at a different index in the document list, so the row has to find
    // its document by something other than the old index.
    TDockableForm *third = document(QStringLiteral("d3.txt"));
    QTRY_COMPARE(form().documents()->ActiveDocument(), third);
    QCOMPARE(third->Editor->selText(), QStringLiteral("x"));
    // A row whose document has gone opens nothing.
    QVERIFY(form().documents()->Close(document(QStringLiteral("d1.txt"))));
    doubleClickRow(window, 0);
    QTest::qWait(50);
    // The active document is still d3, so the row for the closed d1 opened nothing.
    QCOMPARE(form().documents()->ActiveDocument(), third);
}

void TestSearchFiles::doubleClickSelectsTheOccurrence_data()
{
    QTest::addColumn<bool>("floating");
    QTest::newRow("in the tab strip") << false;
    QTest::newRow("floating") << true;
}

void TestSearchFiles::doubleClickSelectsTheOccurrence()
{
    QFETCH(bool, floating);
    openDocuments({"p1.txt|Cat", "p2.txt|first line\nsecond CAT and cat\nthird"});
    TDockableForm *target = document(QStringLiteral("p2.txt"));
    // In the floating case the target is taken out of the tab strip into its own window at the
    // given rectangle.
    if (floating)
        form().documents()->Float(target, QRect(600, 80, 400, 300));
    // The first document is activated so that the target becomes active only through the double
    // click.
    form().documents()->ActivateDocument(0);
    TfrmSearchFiles *window = openWindow();
    typeSearch(window, QStringLiteral("cat"));
    QVERIFY(findNow(window));
    // In p2, "first line\n" takes 11 positions and "second " takes 7, so "CAT" is at 19; " and "
    // follows, so "cat" is at 27.
    QCOMPARE(shownRows(window), (QStringList{"p1.txt 1", "p2.txt 19", "p2.txt 27"}));
    doubleClickRow(window, 2);
    QTRY_COMPARE(form().documents()->ActiveDocument(), target);
    // selStart is 0-based, so row position 27 selects from 26.
    QCOMPARE(target->Editor->selStart(), 26);
    QCOMPARE(target->Editor->selText(), QStringLiteral("cat"));
    // Opening an occurrence does not dock or undock the document.
    QCOMPARE(form().documents()->isFloating(target), floating);
    if (floating)
        QTRY_VERIFY(target->window()->isActiveWindow());
}

QTEST_MAIN(TestSearchFiles)
#include "tst_searchfiles.moc"
