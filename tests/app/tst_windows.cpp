// The main window as a user meets it: keys pressed in whatever window holds
// the focus, tabs dragged with the mouse, captions and messages read off the
// screen, files read back from the disk.
#include "app/docking/DockGrabber.h"
#include "app/docking/DockManager.h"
#include "app/docking/DockableForm.h"
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/StatusPanel.h"
#include "editor/FindDialog.h"
#include "editor/RichEditPro.h"
#include "commands/ActionList.h"
#include "formats/FrmCrypt.h"
#include "formats/FrmPasswordSet.h"
#include "print/FrmPageOptions.h"
#include "settings/SettingsStore.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QPrintDialog>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QBuffer>
#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTextDocument>
#include <QtTest>

namespace {

// Where putAway puts a document. The values also index the place names in
// shortcutsAwayFromTheMainWindow_data, and closingActivatesTheNearestDocument uses -1 alongside
// them for the main strip.
enum Place { Floating, TabHost, ConjoinedHost };

// Takes the document out of the main strip: floating alone, or sharing a
// floating host with another document. Returns the window that holds it.
QWidget *putAway(TMainForm &form, TDockableForm *doc, Place place)
{
    TDocumentSet *docs = form.documents();
    if (place == Floating) {
        docs->Float(doc, QRect(420, 60, 360, 260));
    } else {
        // For a host, a new document is made and floated first, and the given one is then dropped
        // onto it. The centre zone makes the two tabs of one host, and the right zone sets the
        // given one beside the other.
        form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
        TDockableForm *other = docs->ActiveDocument();
        docs->Float(other, QRect(420, 60, 360, 260));
        docs->docking()->dropOnto(doc, other, place == TabHost ? dock::Zone::Centre : dock::Zone::Right);
    }
    // Lets the docking moves take effect before window() is read.
    QCoreApplication::processEvents();
    // The top-level widget that now holds the document. Callers compare it with the main form and
    // with the document's later window.
    return doc->window();
}

// Until the window is the one the keyboard goes to (isActiveWindow() also
// answers yes for a window whose activation is still on its way).
bool waitActive(QWidget *window)
{
    // qWaitFor polls while processing events and gives false once its default time-out passes
    // without the condition holding.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The focus into the document's editor, its window the active one.
bool focusInto(TDockableForm *doc)
{
    // raise and activateWindow only ask the window system for activation. The editor takes the
    // focus once activation has arrived, and the result tells whether the focus actually got
    // there.
    QWidget *top = doc->window();
    top->raise();
    top->activateWindow();
    if (!waitActive(top))
        return false;
    doc->Editor->setFocus();
    return QTest::qWaitFor([doc] { return QApplication::focusWidget() == doc->Editor; });
}

// Keys are sent to whichever widget holds the focus, as a keyboard's would be. A shortcut then
// resolves from that widget's window, not from the main form.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// The texts a widget showed each time it was painted.
class PaintedTexts : public QObject
{
public:
    // Watches the panel from construction on, so it must be made before whatever paints the texts
    // of interest.
    explicit PaintedTexts(TStatusPanel *panel)
        : m_panel(panel)
    {
        panel->installEventFilter(this);
    }
    // Each text shown at a paint, in order, with no entry equal to the one before it.
    QStringList texts;

protected:
    // Records a text only when it differs from the last one recorded, so repeated paints of the
    // same text add nothing. It returns false, so the panel still paints.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_panel && event->type() == QEvent::Paint
            && (texts.isEmpty() || texts.last() != m_panel->panelText()))
            texts << m_panel->panelText();
        return false;
    }

private:
    TStatusPanel *m_panel;
};

// Answers the next file dialog with a typed name.
void typeIntoNextFileDialog(const QString &name)
{
    // Polls every 10 ms instead of firing once. Keys reach the name field only when the dialog is
    // visible and is the active window. The timer has no parent and deletes itself after giving
    // its one answer.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QApplication::activeWindow() != dialog)
            return;
        timer->stop();
        timer->deleteLater();
        // The name field is found by its object name in the dialog.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // A failing QVERIFY here returns only from this lambda, and the test is still marked
        // failed.
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, name);
        // The completion list that typing opens goes away first.
        if (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    timer->start();
}

// A menu of the menu bar, opened with a click on its title.
bool openMenu(TMainForm &form, QMenu *menu)
{
    QMenuBar *bar = form.menuBar();
    // Clicks the centre of the menu's title in the bar, then waits for the menu to show. It gives
    // false if the menu does not appear in time.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    return QTest::qWaitFor([menu] { return menu->isVisible(); });
}

// What a message box showed: its kind and its text.
struct Message {
    // NoIcon and an empty text remain when no message box was read.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
};

// Reads a message box and answers it with Enter.
ModalScript::Step readMessage(Message &seen)
{
    // The step holds a reference to seen, so seen must outlive the script that runs the step. A
    // modal widget that is not a message box is left alone.
    return [&seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        seen.icon = box->icon();
        seen.text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    };
}

// Runs the gesture and answers the message box it brings up.
Message messageAfter(const std::function<void()> &gesture)
{
    // The script is set up before the gesture runs. A box the gesture opens runs its own event
    // loop before gesture() returns, and the script's step answers it inside that loop.
    Message seen;
    ModalScript script({readMessage(seen)});
    gesture();
    script.finish();
    return seen;
}

// Matches the whole caption, & included, so "&Find Next" matches only that exact text. It gives
// null when no button matches.
QPushButton *buttonOf(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The captions of an open menu's entries, as shown.
QString captionIn(QMenu *menu, const char *command)
{
    // Finds the entry by its action's object name. "<absent>" stands for no such entry, so a
    // failed comparison shows a readable value.
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String(command))
            return a->text();
    return QStringLiteral("<absent>");
}

} // namespace

// Each private slot is one test, and a _data slot feeds its rows to the slot of the same name.
// m_dir holds the files the tests write and is handed to useTemporaryUserFolders for the whole
// run.
class TestWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void shortcutsAwayFromTheMainWindow_data();
    void shortcutsAwayFromTheMainWindow();
    void undoCaptionsNameTheAction();
    void undoCaptionsOfAFloatingDocument();
    void findAndReplaceTellTheOutcome();
    void tearingOffFloatsTheDraggedTab_data();
    void tearingOffFloatsTheDraggedTab();
    void loadingShowsHowFarItHasCome();
    void wideContentCanBeScrolledTo_data();
    void wideContentCanBeScrolledTo();
    void pageDialogLabelsLeadToTheirFields_data();
    void pageDialogLabelsLeadToTheirFields();
    void printDialogProposesThePdfBesideTheDocument();
    void convertMenuInItsGroups();
    void fileToolCannotSaveIsAnError();
    void mainWindowPlacement_data();
    void mainWindowPlacement();
    void cascadeStartsFromTheFirstWindow_data();
    void cascadeStartsFromTheFirstWindow();
    void closingActivatesTheNearestDocument_data();
    void closingActivatesTheNearestDocument();
    void protectedTextRefusesTyping_data();
    void protectedTextRefusesTyping();
    void executeHandsTheFileToTheDesktop_data();
    void executeHandsTheFileToTheDesktop();

private:
    QTemporaryDir m_dir;
};

void TestWindows::initTestCase()
{
    useTemporaryUserFolders(m_dir);
}

void TestWindows::shortcutsAwayFromTheMainWindow_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("command");
    const char *const places[] = {"floating", "tab host", "conjoined host"};
    // Fifteen rows, five shortcuts in each of three places. The place value indexes the names, so
    // the rows are named like "F3, tab host".
    for (int place : {Floating, TabHost, ConjoinedHost})
        for (const char *command : {"Ctrl+S", "Ctrl+N", "Ctrl+F", "Ctrl+Z", "F3"})
            QTest::addRow("%s, %s", command, places[place]) << place << QString::fromLatin1(command);
}

void TestWindows::shortcutsAwayFromTheMainWindow()
{
    QFETCH(int, place);
    QFETCH(QString, command);
    const QString path = m_dir.filePath(QStringLiteral("away.txt"));
    writeFile(path, "old");

    TMainForm form;
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.files()->OpenDocument(path, DocumentFormat::TXT));
    TDockableForm *doc = form.documents()->ActiveDocument();
    QCOMPARE(doc->Path(), path);
    QWidget *holder = putAway(form, doc, Place(place));
    // The document must now sit in a window other than the main form, so the shortcuts below are
    // pressed away from it.
    QVERIFY(holder != &form);
    QVERIFY(holder->isVisible());
    QVERIFY(focusInto(doc));
    // The caret is at the start after opening, so the text becomes "new old".
    QTest::keyClicks(focused(), QStringLiteral("new "));
    QCOMPARE(doc->Editor->text(), QStringLiteral("new old"));
    QCOMPARE(form.panel(TMainForm::Panel::Modified)->panelText(), QStringLiteral("Modified"));
    // Kept for the Ctrl+N check, which expects exactly one more document.
    const int documents = int(form.documents()->DocumentList().size());

    if (command == QLatin1String("Ctrl+S")) {
        // Where no tab shows the state, the window's grabber does.
        const bool grabber = doc->Grabber->isVisible();
        if (grabber)
            QCOMPARE(doc->Grabber->caption(), QStringLiteral("away.txt*"));
        QTest::keyClick(focused(), Qt::Key_S, Qt::ControlModifier);
        // The saved file holds exactly the edited text, with no line end added.
        QCOMPARE(fileBytes(path), QByteArray("new old"));
        QVERIFY(!doc->isModified());
        QCOMPARE(form.panel(TMainForm::Panel::Modified)->panelText(), QString());
        if (grabber)
            QCOMPARE(doc->Grabber->caption(), QStringLiteral("away.txt"));
    } else if (command == QLatin1String("Ctrl+N")) {
        QTest::keyClick(focused(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(form.documents()->DocumentList().size(), documents + 1);
        QCOMPARE(form.documents()->ActiveDocument()->Path(), QStringLiteral("Untitled"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Untitled - Quillora"));
    } else if (command == QLatin1String("Ctrl+F")) {
        QTest::keyClick(focused(), Qt::Key_F, Qt::ControlModifier);
        auto *find = form.findChild<TFindDialog *>();
        QVERIFY(find);
        QTRY_VERIFY(find->isVisible());
        QCOMPARE(find->windowTitle(), QStringLiteral("Find"));
    } else if (command == QLatin1String("Ctrl+Z")) {
        QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(doc->Editor->text(), QStringLiteral("old"));
    } else if (command == QLatin1String("F3")) {
        // The last search, repeated in the document that has the focus.
        form.findChild<QAction *>(QStringLiteral("EditFindCmd"))->trigger();
        auto *find = form.findChild<TFindDialog *>();
        QVERIFY(find);
        // The search text is set and the dialog closed, so F3 has a last search to repeat without
        // any dialog.
        find->setFindText(QStringLiteral("old"));
        find->close();
        QVERIFY(focusInto(doc));
        // Caret at 0, so the next match of "old" in "new old" starts at index 4, after "new" and
        // its space.
        doc->Editor->setSelection(0, 0);
        QTest::keyClick(focused(), Qt::Key_F3);
        QCOMPARE(doc->Editor->selText(), QStringLiteral("old"));
        QCOMPARE(doc->Editor->selStart(), 4);
    }
    // No command may have moved the document out of the window that held it.
    QCOMPARE(doc->window(), holder);
}

void TestWindows::undoCaptionsNameTheAction()
{
    TMainForm form;
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    form.show();
    TDockableForm *doc = form.documents()->ActiveDocument();
    QVERIFY(focusInto(doc));
    auto *edit = form.findChild<QMenu *>(QStringLiteral("EditMenu"));
    QVERIFY(edit);
    auto openEdit = [&] { return openMenu(form, edit); };
    QVERIFY(openEdit());
    // With nothing done yet, the caption reads None.
    QCOMPARE(captionIn(edit, "EditUndoCmd"), QStringLiteral("&Undo None"));
    QTest::keyClick(edit, Qt::Key_Escape);
    // The menu must be closed before the focus goes back to the editor, or the next keys would
    // reach the menu.
    QTRY_VERIFY(!edit->isVisible());

    QVERIFY(focusInto(doc));
    QTest::keyClicks(focused(), QStringLiteral("abc"));
    QVERIFY(openEdit());
    QCOMPARE(captionIn(edit, "EditUndoCmd"), QStringLiteral("&Undo typing"));
    QCOMPARE(captionIn(edit, "EditRedoCmd"), QStringLiteral("&Redo None"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(!edit->isVisible());

    QVERIFY(focusInto(doc));
    QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(doc->Editor->text(), QString());
    QVERIFY(openEdit());
    QCOMPARE(captionIn(edit, "EditUndoCmd"), QStringLiteral("&Undo None"));
    QCOMPARE(captionIn(edit, "EditRedoCmd"), QStringLiteral("&Redo typing"));
    QTest::keyClick(edit, Qt::Key_Escape);

    // A delete names itself.
    QVERIFY(focusInto(doc));
    // Ctrl+Shift+Z redoes the typing, so there is text again to delete.
    QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(doc->Editor->text(), QStringLiteral("abc"));
    // Backspace deletes the "c" at the end.
    QTest::keyClick(focused(), Qt::Key_Backspace);
    QVERIFY(openEdit());
    QCOMPARE(captionIn(edit, "EditUndoCmd"), QStringLiteral("&Undo delete"));
    QTest::keyClick(edit, Qt::Key_Escape);
}

void TestWindows::undoCaptionsOfAFloatingDocument()
{
    TMainForm form;
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    form.show();
    TDockableForm *doc = form.documents()->ActiveDocument();
    putAway(form, doc, Floating);
    QVERIFY(focusInto(doc));
    QTest::keyClicks(focused(), QStringLiteral("abc"));
    // The editor's own menu, opened where the text is.
    QMenu *popup = form.documentPopup();
    const QPoint at = doc->Editor->viewport()->rect().center();
    QTest::mouseClick(doc->Editor->viewport(), Qt::RightButton, {}, at);
    // The window system follows a right click with a context menu request.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, doc->Editor->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(doc->Editor->viewport(), &request);
    QTRY_VERIFY(popup->isVisible());
    // The caption must name the typing done in the floating editor, as the Edit menu does for a
    // document in the strip.
    QCOMPARE(captionIn(popup, "EditUndoCmd"), QStringLiteral("&Undo typing"));
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
}

void TestWindows::findAndReplaceTellTheOutcome()
{
    TMainForm form;
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    form.show();
    TDockableForm *doc = form.documents()->ActiveDocument();
    QVERIFY(focusInto(doc));
    QTest::keyClicks(focused(), QStringLiteral("one two one"));

    QTest::keyClick(focused(), Qt::Key_F, Qt::ControlModifier);
    auto *find = form.findChild<TFindDialog *>();
    QVERIFY(find);
    // The find dialog takes the activation, and the keys that follow go to its focused field.
    QVERIFY(waitActive(find));
    QTest::keyClicks(focused(), QStringLiteral("three"));
    QCOMPARE(find->findText(), QStringLiteral("three"));
    QPushButton *next = buttonOf(find, QStringLiteral("&Find Next"));
    QVERIFY(next);
    Message m = messageAfter([next] { QTest::mouseClick(next, Qt::LeftButton); });
    QCOMPARE(m.icon, QMessageBox::Warning);
    // The warning quotes the search text.
    QCOMPARE(m.text, QStringLiteral("Cannot find \"three\""));
    // Found: no message at all.
    find->setFindText(QStringLiteral("two"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(doc->Editor->selText(), QStringLiteral("two"));
    // A found match leaves nothing modal up.
    QVERIFY(!QApplication::activeModalWidget());
    find->close();

    QVERIFY(focusInto(doc));
    // Ctrl+Home puts the caret at the start before the replace dialog opens.
    QTest::keyClick(focused(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(focused(), Qt::Key_H, Qt::ControlModifier);
    // Picks the visible find dialog that is in replace mode. It gives null until one shows, which
    // lets QTRY_VERIFY wait for it.
    auto replaceDialog = [&form]() -> TFindDialog * {
        for (TFindDialog *d : form.findChildren<TFindDialog *>())
            if (d->isReplace() && d->isVisible())
                return d;
        return nullptr;
    };
    QTRY_VERIFY(replaceDialog());
    TFindDialog *replace = replaceDialog();
    QVERIFY(waitActive(replace));
    // Ctrl+A selects whatever the find field already holds, so the typed "one" replaces it.
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), QStringLiteral("one"));
    // Tab moves on to the replacement field.
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClicks(focused(), QStringLiteral("1"));
    QPushButton *all = buttonOf(replace, QStringLiteral("Replace &All"));
    QVERIFY(all);
    m = messageAfter([all] { QTest::mouseClick(all, Qt::LeftButton); });
    QCOMPARE(m.icon, QMessageBox::Information);
    // "one two one" holds two matches, and the message counts them.
    QCOMPARE(m.text, QStringLiteral("Search complete. Replaced 2 occurrences."));
    QCOMPARE(doc->Editor->text(), QStringLiteral("1 two 1"));
    QPushButton *one = buttonOf(replace, QStringLiteral("&Replace"));
    // After Replace All no "one" is left, so a single Replace warns as Find Next did.
    m = messageAfter([one] { QTest::mouseClick(one, Qt::LeftButton); });
    QCOMPARE(m.icon, QMessageBox::Warning);
    QCOMPARE(m.text, QStringLiteral("Cannot find \"one\""));
}

void TestWindows::tearingOffFloatsTheDraggedTab_data()
{
    // pressed is the tab index, and drag is the total mouse offset from that tab's centre.
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QPoint>("drag");
    QTest::newRow("first tab, down and right") << 0 << QPoint(260, 160);
    QTest::newRow("middle tab, down and right") << 1 << QPoint(200, 160);
    QTest::newRow("middle tab, down and left") << 1 << QPoint(-200, 160);
    QTest::newRow("last tab, down and left") << 2 << QPoint(-260, 160);
    QTest::newRow("middle tab, up and right") << 1 << QPoint(200, -160);
    QTest::newRow("middle tab, straight down") << 1 << QPoint(0, 160);
}

void TestWindows::tearingOffFloatsTheDraggedTab()
{
    QFETCH(int, pressed);
    QFETCH(QPoint, drag);
    TMainForm form;
    form.resize(900, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TDocumentSet *docs = form.documents();
    // Only the names matter here, since the tab texts come from these paths. No such files are
    // read.
    docs->ActiveDocument()->SetPath(QStringLiteral("/tmp/a.txt"));
    for (const char *name : {"/tmp/b.txt", "/tmp/c.txt"}) {
        form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
        docs->ActiveDocument()->SetPath(QString::fromLatin1(name));
    }
    QTabBar *bar = form.MainPageControl()->tabBar();
    QCOMPARE(bar->count(), 3);
    auto *dragged = qobject_cast<TDockableForm *>(form.MainPageControl()->widget(pressed));
    QVERIFY(dragged);
    const QString name = dragged->ShortName();

    // Pressed on the tab, dragged in small steps as a hand does, let go
    // well clear of the strip.
    const QPoint start = bar->tabRect(pressed).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    // Forty moves, each a further fortieth of the offset. For (260, 160) the second move is at
    // start + (13, 8).
    const int steps = 40;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(bar, start + drag * i / steps);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + drag);
    // Lets the release's docking take effect before the state is checked.
    QCoreApplication::processEvents();

    QVERIFY2(docs->isFloating(dragged), qPrintable(name + QStringLiteral(" stayed in the strip")));
    for (TDockableForm *doc : docs->DocumentList())
        if (doc != dragged)
            QVERIFY2(!docs->isFloating(doc), qPrintable(doc->ShortName() + QStringLiteral(" floats")));
    // The floating window carries the document's short name as its title.
    QCOMPARE(dragged->windowTitle(), name);
    // The two documents not dragged stay as tabs, and the torn-off one becomes the active
    // document.
    QCOMPARE(form.MainPageControl()->count(), 2);
    QCOMPARE(docs->ActiveDocument(), dragged);
    QCOMPARE(form.windowTitle(), name + QStringLiteral(" - Quillora"));
}

void TestWindows::loadingShowsHowFarItHasCome()
{
    // About two megabytes of RTF.
    QByteArray rtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\n");
    for (int i = 0; i < 40000; ++i)
        rtf += "A line of the long report, number " + QByteArray::number(i) + ".\\par\n";
    rtf += "}";
    const QString path = m_dir.filePath(QStringLiteral("long report.rtf"));
    writeFile(path, rtf);

    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(focusInto(form.documents()->ActiveDocument()));
    // Made before the open, so every paint during loading is recorded.
    PaintedTexts painted(form.panel(TMainForm::Panel::Caret));
    typeIntoNextFileDialog(path);
    QTest::keyClick(focused(), Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(form.documents()->ActiveDocument()->Path(), path);

    QStringList progress;
    for (const QString &text : painted.texts)
        if (text.startsWith(QLatin1String("Complete")))
            progress << text;
    // At least ten distinct progress texts are needed, and every painted text is printed on
    // failure.
    QVERIFY2(progress.size() >= 10, qPrintable(painted.texts.join(QLatin1String(" | "))));
    const QRegularExpression shape(QStringLiteral("^Complete (\\d+)%$"));
    int last = -1;
    // Each text must read "Complete N%", with N rising strictly and never past 100.
    for (const QString &text : progress) {
        const auto match = shape.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const int percent = match.captured(1).toInt();
        QVERIFY2(percent > last && percent <= 100, qPrintable(progress.join(QLatin1String(" | "))));
        last = percent;
    }
    QCOMPARE(progress.last(), QStringLiteral("Complete 100%"));
    // Once read, the panel shows the caret again.
    QTRY_COMPARE(form.panel(TMainForm::Panel::Caret)->panelText(), QStringLiteral("Line:   1   Col:   1"));
}

void TestWindows::wideContentCanBeScrolledTo_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QByteArray>("body");
    // Eight cells of two and a half inches: twenty inches of table.
    QByteArray table("\\trowd");
    // \cellx gives each cell's right edge in twips. 3600 twips are two and a half inches, so the
    // last edge is at 28800.
    for (int cell = 1; cell <= 8; ++cell)
        table += "\\cellx" + QByteArray::number(cell * 3600);
    table += "\\pard\\intbl";
    for (int cell = 1; cell <= 7; ++cell)
        table += " cell" + QByteArray::number(cell) + "\\cell";
    // FARCELL sits in the last cell, and a paragraph follows the table.
    table += " FARCELL\\cell\\row\n\\pard after the table\\par";
    // A picture as wide as the table, red at its far end.
    QImage picture(1900, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = picture.width() - 30; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The PNG is embedded as hex picture data, sized in pixels by picw and pich.
    const QByteArray pict = "{\\pict\\pngblip\\picw1900\\pich40 " + png.toHex() + "}\\par";
    QByteArray line("A line that runs on");
    // Forty repeats of " and on" make a line far wider than the window, with FARCELL at its end.
    for (int i = 0; i < 40; ++i)
        line += " and on";
    line += " FARCELL\\par";
    // With wrapping on, the table and the picture still overflow, because they cannot wrap.
    QTest::newRow("table, wrap to ruler") << true << table;
    QTest::newRow("table, no wrap") << false << table;
    QTest::newRow("picture, wrap to ruler") << true << pict;
    QTest::newRow("long line, no wrap") << false << line;
}

void TestWindows::wideContentCanBeScrolledTo()
{
    QFETCH(bool, wrap);
    QFETCH(QByteArray, body);
    const QString path = m_dir.filePath(QStringLiteral("wide.rtf"));
    writeFile(path, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\n" + body + "\n}");

    TMainForm form;
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    // Narrow enough that every fixture is wider than the editor's viewport.
    form.resize(640, 470);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Word wrap is switched through the View menu only when the stored setting differs from the
    // row's.
    if (form.settings().Wrap != wrap) {
        QVERIFY(clickMenuItem(form.menuBar(), form.findChild<QMenu *>(QStringLiteral("ViewMenu")),
                              form.findChild<QAction *>(QStringLiteral("EditWordWrap"))));
        QTRY_COMPARE(form.settings().Wrap, wrap);
    }
    QVERIFY(form.files()->OpenDocument(path, DocumentFormat::RTF));
    TDockableForm *doc = form.documents()->ActiveDocument();
    QCOMPARE(doc->Path(), path);
    TRichEditPro *editor = doc->Editor;
    QCOMPARE(editor->wordWrap(), wrap);
    // The far end: inside the far cell or line, or the red end of the picture.
    const int far = editor->document()->toPlainText().indexOf(QStringLiteral("FARCELL"));
    // For text, the point of the character three past FARCELL's start, shifted by the viewport's
    // offset, must lie inside the viewport. For the picture, row 20 of a grab of the viewport is
    // searched for pure red.
    auto farShown = [editor, far] {
        if (far >= 0)
            return editor->viewport()->rect().contains(editor->posFromChar(far + 3) - editor->viewport()->pos());
        const QImage shown = editor->viewport()->grab().toImage();
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, 20) == qRgb(255, 0, 0))
                return true;
        return false;
    };
    // The far end must start off-screen, or the scrolling below would prove nothing.
    QVERIFY2(!farShown(), "the far end fits the window; the fixture is too narrow");

    // The bar is there, and clicks beside its handle bring the far end in.
    QScrollBar *bar = editor->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > 0);
    // The option mirrors the bar's state so the style reports where it draws the add-line arrow.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect addLine = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
    // Up to 200 clicks on the arrow, stopping as soon as the far end shows.
    for (int click = 0; click < 200 && !farShown(); ++click)
        QTest::mouseClick(bar, Qt::LeftButton, {}, addLine.center());
    QVERIFY2(farShown(), qPrintable(QStringLiteral("scrolled to %1 of %2").arg(bar->value()).arg(bar->maximum())));
}

void TestWindows::pageDialogLabelsLeadToTheirFields_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("field");
    // Row names are the label captions, key is the letter after &, and field is the object name
    // the focus must reach.
    QTest::newRow("&Date:") << int(Qt::Key_D) << QStringLiteral("cbDate");
    QTest::newRow("&Time:") << int(Qt::Key_T) << QStringLiteral("cbTime");
    QTest::newRow("&Page numbers:") << int(Qt::Key_P) << QStringLiteral("cbPageNumbers");
    QTest::newRow("&Start page numbering from:") << int(Qt::Key_S) << QStringLiteral("edStartNumber");
}

void TestWindows::pageDialogLabelsLeadToTheirFields()
{
    QFETCH(int, key);
    QFETCH(QString, field);
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(focusInto(form.documents()->ActiveDocument()));

    QStringList bare; // labels that would show their "&"
    QString reached;
    ModalScript script({[&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmPageOptions *>(modal);
        // Only the page options dialog is handled, and only once it is active.
        if (!dialog || !waitActive(dialog))
            return;
        // A label with an & that is not part of && and has no buddy would show its & or lead
        // nowhere. && is an escaped ampersand, so it is removed before the check.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            if (QString(label->text()).remove(QStringLiteral("&&")).contains(QLatin1Char('&')) && !label->buddy())
                bare << label->text();
        // The Formats tab is opened first, so its fields can take the focus.
        QTabBar *bar = dialog->findChild<QTabWidget *>()->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == QLatin1String("Formats"))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        // Alt plus the letter goes to whichever widget has the focus, as a user's mnemonic press
        // would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        reached = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("<none>");
        QTest::keyClick(dialog, Qt::Key_Escape);
    }});
    QVERIFY(clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("InsertMenu")),
                          form.findChild<QAction *>(QStringLiteral("ToolsHeaderFooter"))));
    // finish() must report that the script ran before its results are compared.
    QVERIFY(script.finish());
    QCOMPARE(bare, QStringList());
    QCOMPARE(reached, field);
}

void TestWindows::printDialogProposesThePdfBesideTheDocument()
{
    const QString folder = m_dir.filePath(QStringLiteral("letters"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/report.rtf");
    writeFile(path, "{\\rtf1\\ansi A short report.\\par}");

    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.files()->OpenDocument(path, DocumentFormat::RTF));
    QVERIFY(focusInto(form.documents()->ActiveDocument()));
    QString proposed;
    ModalScript script({[&proposed](QWidget *modal) {
        auto *dialog = qobject_cast<QPrintDialog *>(modal);
        if (!dialog || !waitActive(dialog))
            return;
        // The file field is found by the object name "filename", and a missing field is reported
        // in the text.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        proposed = name ? name->text() : QStringLiteral("<no file field>");
        QTest::keyClick(dialog, Qt::Key_Escape);
    }});
    QTest::keyClick(focused(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(script.finish());
    // The proposed output is the document's own path with .pdf in place of .rtf.
    QCOMPARE(proposed, folder + QStringLiteral("/report.pdf"));
}

void TestWindows::convertMenuInItsGroups()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(focusInto(form.documents()->ActiveDocument()));
    QMenu *convert = form.actions()->menu(QStringLiteral("ConvertMenu"));
    QVERIFY(openMenu(form, convert));
    QStringList shown;
    // Only visible entries are collected, with each separator shown as "-".
    for (QAction *a : convert->actions())
        if (a->isVisible())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QTest::keyClick(convert, Qt::Key_Escape);
    QCOMPARE(shown, (QStringList{"To &Uppercase", "To &Lowercase", "To &Title", "-", "Lines -> &Paragraph",
                                 "Paragraph -> Li&nes", "-", "Tabs -> Spaces", "Spaces -> Tabs", "-", "&OEM -> ANSI",
                                 "&ANSI -> OEM", "-", "Encrypt...", "Decrypt...", "-", "&ROT-13", "WIN1251 -> KOI-8",
                                 "KOI-8 -> WIN1251", "-", "Clear &HTML"}));
}

void TestWindows::fileToolCannotSaveIsAnError()
{
    const QString input = m_dir.filePath(QStringLiteral("photo.bin"));
    // 5000 bytes of input for the tool.
    writeFile(input, QByteArray(5000, 'p'));
    // The folder does not exist, so the output file cannot be written.
    const QString output = m_dir.filePath(QStringLiteral("no such folder/photo.sealed"));

    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(focusInto(form.documents()->ActiveDocument()));
    QVERIFY(clickMenuItem(form.menuBar(), form.actions()->menu(QStringLiteral("ToolsMenu")),
                          form.findChild<QAction *>(QStringLiteral("ToolsCrypt"))));
    // A QPointer becomes null when the tool is deleted, which the check near the end relies on.
    QPointer<TfrmCrypt> tool = form.findChild<TfrmCrypt *>();
    QVERIFY(tool);
    QVERIFY(waitActive(tool));
    QTest::mouseClick(tool->edInputFile(), Qt::LeftButton);
    QTest::keyClicks(tool->edInputFile(), input);
    QTest::mouseClick(tool->edOutputFile(), Qt::LeftButton);
    QTest::keyClicks(tool->edOutputFile(), output);
    // The button is found by its text, and the last match is kept.
    QToolButton *encrypt = nullptr;
    for (QToolButton *b : tool->findChildren<QToolButton *>())
        if (b->text() == QLatin1String("Encrypt"))
            encrypt = b;
    QVERIFY(encrypt);

    Message seen;
    // The steps are listed in the order the modals appear. First the password prompt gets the same
    // phrase twice and Enter, then the error box is read.
    ModalScript script({[](QWidget *modal) {
                            auto *ask = qobject_cast<TfrmPasswordSet *>(modal);
                            if (!ask || !waitActive(ask))
                                return;
                            QTest::keyClicks(ask->edit1(), QStringLiteral("pass phrase"));
                            QTest::keyClicks(ask->edit2(), QStringLiteral("pass phrase"));
                            QTest::keyClick(ask->edit2(), Qt::Key_Return);
                        },
                        readMessage(seen)});
    QTest::mouseClick(encrypt, Qt::LeftButton);
    QVERIFY(script.finish());
    // The message starts with the output path and a CR LF, then the error text.
    QCOMPARE(seen.text, output + QStringLiteral("\r\nCannot save the file!"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QTRY_VERIFY(!tool); // the tool closes after every run
    // A failed run leaves no output file behind.
    QVERIFY(!QFileInfo::exists(output));
}

void TestWindows::mainWindowPlacement_data()
{
    QTest::addColumn<QPoint>("stored");
    // (0, 0) stands for no place stored. (25, 0) has only Left set and must still be kept as a
    // place.
    QTest::newRow("no place stored: centred") << QPoint(0, 0);
    QTest::newRow("a place stored") << QPoint(30, 40);
    QTest::newRow("only Left stored") << QPoint(25, 0);
}

void TestWindows::mainWindowPlacement()
{
    QFETCH(QPoint, stored);
    // Writes a normal window state with the given place and size, then flushes the store, so the
    // form built next reads them.
    auto storePlace = [](QPoint place, QSize size) {
        TSettingsStore store;
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("WindowState"), 0);
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("Left"), place.x());
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("Top"), place.y());
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("Width"), size.width());
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("Height"), size.height());
        return store.sync();
    };
    QVERIFY(storePlace(stored, QSize(500, 400)));
    // Puts back a zero place and a 640 by 470 size however the test ends, so later tests start
    // from those values.
    const auto restore = qScopeGuard([&] { storePlace(QPoint(0, 0), QSize(640, 470)); });

    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The stored size is applied in every row.
    QCOMPARE(form.size(), QSize(500, 400));
    if (stored.isNull()) {
        // Placed before the window system adds its frame: centred to within
        // the frame's width.
        const QPoint middle = form.screen()->availableGeometry().center();
        const QPoint centre = form.frameGeometry().center();
        // Allows half the width the frame adds, plus one. A frame 10 px wider than the window
        // allows 6 px either way.
        const int frame = (form.frameGeometry().width() - form.width()) / 2 + 1;
        QVERIFY2(qAbs(centre.x() - middle.x()) <= frame && qAbs(centre.y() - middle.y()) <= frame,
                 qPrintable(QStringLiteral("window centre %1,%2; screen centre %3,%4")
                                .arg(centre.x()).arg(centre.y()).arg(middle.x()).arg(middle.y())));
    } else {
        // Any stored place that is not (0, 0) is used as it stands, even with only Left set.
        QCOMPARE(form.pos(), stored);
    }
}

void TestWindows::cascadeStartsFromTheFirstWindow_data()
{
    QTest::addColumn<bool>("firstFloats");
    QTest::newRow("all in the strip") << false;
    QTest::newRow("the first floating") << true;
}

void TestWindows::cascadeStartsFromTheFirstWindow()
{
    QFETCH(bool, firstFloats);
    TMainForm form;
    form.resize(900, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TDocumentSet *docs = form.documents();
    // Two new documents plus the starting one make three.
    for (int i = 0; i < 2; ++i)
        form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
    const QList<TDockableForm *> list = docs->DocumentList();
    QCOMPARE(list.size(), 3);
    if (firstFloats)
        docs->Float(list[0], QRect(500, 320, 240, 160));
    QCoreApplication::processEvents();
    QVERIFY(clickMenuItem(form.menuBar(), form.windowMenu(), form.findChild<QAction *>(QStringLiteral("WindowCascade"))));
    // Cascade puts the first document back into the strip and floats the other two.
    QTRY_VERIFY(!docs->isFloating(list[0]));
    QVERIFY(docs->isFloating(list[1]) && docs->isFloating(list[2]));

    // Where the first document shows in the strip, once it has been laid out.
    QTRY_COMPARE(list[0]->size(), list[0]->parentWidget()->size());
    // The first document's rectangle on the screen, which the cascade starts from.
    const QRect first(list[0]->mapToGlobal(QPoint(0, 0)), list[0]->size());
    // One step is the title bar height plus 3. With a 22 px title bar, the second window sits 25
    // px right and down from the first, and the third sits 50 px.
    const int step = list[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 3;
    QCOMPARE(list[1]->geometry(), first.translated(step, step));
    QCOMPARE(list[2]->geometry(), first.translated(2 * step, 2 * step));
}

void TestWindows::closingActivatesTheNearestDocument_data()
{
    QTest::addColumn<int>("place");
    // -1 stands for the main tab strip.
    QTest::newRow("tab strip") << -1;
    QTest::newRow("tab host") << int(TabHost);
    QTest::newRow("conjoined host") << int(ConjoinedHost);
}

void TestWindows::closingActivatesTheNearestDocument()
{
    QFETCH(int, place);
    TMainForm form;
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    form.resize(900, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TDocumentSet *docs = form.documents();
    QList<TDockableForm *> d;
    // The starting document becomes a, and four new ones become b to e, so d holds them in the
    // order they were opened.
    for (char name = 'a'; name <= 'e'; ++name) {
        if (name != 'a')
            form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
        docs->ActiveDocument()->SetPath(QStringLiteral("/tmp/%1.txt").arg(QLatin1Char(name)));
        d << docs->ActiveDocument();
    }
    // b, c and d side by side (c is closed); a and e stay in the strip, e
    // the last one opened.
    if (place == -1) {
        docs->Float(d[4], QRect(500, 320, 240, 160)); // the last one opened floats
    } else {
        // b floats first. c is dropped onto it, and d then joins c's tab host, or goes to the
        // right inside the conjoined host.
        docs->Float(d[1], QRect(420, 60, 420, 260));
        const dock::Zone zone = place == TabHost ? dock::Zone::Centre : dock::Zone::Right;
        QVERIFY(docs->docking()->dropOnto(d[2], d[1], zone));
        if (place == TabHost)
            QVERIFY(docs->docking()->dropOnto(d[3], d[2], dock::Zone::Centre));
        else
            QVERIFY(docs->docking()->dropIntoHost(d[3], TDockManager::conjoinOf(d[2]), dock::Zone::Right));
    }
    QCoreApplication::processEvents();
    QVERIFY(focusInto(d[2]));
    QCOMPARE(docs->ActiveDocument(), d[2]);
    // Ctrl+F4 closes c, the active document.
    QTest::keyClick(focused(), Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(!docs->DocumentList().contains(d[2]));

    // The strip's last tab, or the host's last window: d in the hosts, the
    // strip's last tab (c closed, e floating) is d as well.
    TDockableForm *expected = d[3];
    QCOMPARE(docs->ActiveDocument(), expected);
    QCOMPARE(form.windowTitle(), QStringLiteral("d.txt - Quillora"));
    // The new active document also gets the keyboard focus in its editor.
    QTRY_COMPARE(focused(), static_cast<QWidget *>(expected->Editor));
}

void TestWindows::protectedTextRefusesTyping_data()
{
    QTest::addColumn<bool>("floating");
    QTest::newRow("tab strip") << false;
    QTest::newRow("floating") << true;
}

void TestWindows::protectedTextRefusesTyping()
{
    QFETCH(bool, floating);
    TMainForm form;
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TDockableForm *doc = form.documents()->ActiveDocument();
    if (floating)
        putAway(form, doc, Floating);
    QVERIFY(focusInto(doc));
    QTest::keyClicks(focused(), QStringLiteral("abc def"));
    // Home, then three Shift+Right, selects "abc".
    auto selectFirstWord = [] {
        QTest::keyClick(focused(), Qt::Key_Home);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(focused(), Qt::Key_Right, Qt::ShiftModifier);
    };
    // Puts the caret after the first letter and types there, inside the word.
    auto typeInside = [](const QString &text) {
        QTest::keyClick(focused(), Qt::Key_Home);
        QTest::keyClick(focused(), Qt::Key_Right);
        QTest::keyClicks(focused(), text);
    };
    selectFirstWord();
    // Alt+R protects the selected word.
    QTest::keyClick(focused(), Qt::Key_R, Qt::AltModifier);
    typeInside(QStringLiteral("x"));
    // The x typed inside the protected word is refused.
    QCOMPARE(doc->Editor->text(), QStringLiteral("abc def"));
    QTest::keyClick(focused(), Qt::Key_End);
    // Typing at the end, outside the protected word, still works.
    QTest::keyClicks(focused(), QStringLiteral("!"));
    QCOMPARE(doc->Editor->text(), QStringLiteral("abc def!"));

    if (!floating) {
        // The Templates menu ticks it where the caret stands in it.
        typeInside(QString());
        QMenu *templates = form.actions()->menu(QStringLiteral("TemplatesMenu"));
        QVERIFY(openMenu(form, templates));
        // Read while the menu is open, since it is the menu's state at that moment that is
        // checked.
        const bool ticked = form.findChild<QAction *>(QStringLiteral("EditProtected"))->isChecked();
        QTest::keyClick(templates, Qt::Key_Escape);
        QTRY_VERIFY(!templates->isVisible());
        QVERIFY(ticked);
        QVERIFY(focusInto(doc));
    }

    // Alt+R again frees it.
    selectFirstWord();
    QTest::keyClick(focused(), Qt::Key_R, Qt::AltModifier);
    typeInside(QStringLiteral("x"));
    // Once freed, the word takes the x after its first letter.
    QCOMPARE(doc->Editor->text(), QStringLiteral("axbc def!"));
}

void TestWindows::executeHandsTheFileToTheDesktop_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("a document on disk") << true;
    QTest::newRow("an untitled document") << false;
}

void TestWindows::executeHandsTheFileToTheDesktop()
{
    QFETCH(bool, saved);
    // A desktop launcher that only writes down what it was given.
    const QString launcher = m_dir.filePath(QStringLiteral("launcher"));
    const QString record = m_dir.filePath(QStringLiteral("launched.txt"));
    QFile::remove(record);
    QVERIFY(QDir().mkpath(launcher));
    // The script writes each argument it gets on a line of its own into the record file.
    writeFile(launcher + QStringLiteral("/xdg-open"),
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(record) + "'\n");
    QVERIFY(QFile::setPermissions(launcher + QStringLiteral("/xdg-open"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // The launcher folder goes first in PATH, so this xdg-open is found before any other.
    qputenv("PATH", QFile::encodeName(launcher) + ':' + path);
    const auto restore = qScopeGuard([path] { qputenv("PATH", path); });

    // The spaces in the name test that the path reaches the launcher as one argument.
    const QString file = m_dir.filePath(QStringLiteral("notes of today.txt"));
    writeFile(file, "notes");
    TMainForm form;
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (saved)
        QVERIFY(form.files()->OpenDocument(file, DocumentFormat::TXT));
    QVERIFY(focusInto(form.documents()->ActiveDocument()));
    if (saved) {
        QTest::keyClick(focused(), Qt::Key_F5);
        // Exactly one line, holding the document's full path.
        QTRY_COMPARE(fileBytes(record), QFile::encodeName(file) + '\n');
    } else {
        const Message m = messageAfter([] { QTest::keyClick(focused(), Qt::Key_F5); });
        QCOMPARE(m.icon, QMessageBox::Warning);
        // An untitled document has no file to hand over, so a warning names it.
        QCOMPARE(m.text, QStringLiteral("Untitled\r\nDocument not found!"));
        // Gives a launcher time to write its record, had one been started, before checking that
        // there is none.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(record));
    }
}

// Creates the QApplication and runs each private slot in turn, feeding the _data rows to the slot
// of the same name.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
