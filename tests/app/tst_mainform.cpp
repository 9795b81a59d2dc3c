/*
 * Qt Test suite that drives a whole TMainForm through settings persistence, window title, closing
 * with unsaved text, applying settings, status panels, tab floating, the tray, the single-copy
 * socket channel, the tab menu, files handed in from outside and keyboard shortcuts. QtTest runs
 * the private slots in declared order, and every test builds its own form. All of them share the
 * user folders set up once in initTestCase, so a settings file written by one test is what later
 * forms read. Tests that leave modified documents set askSave to answer No, so a save question
 * raised for them gets its answer from the test.
 */
#include "app/docking/DockableForm.h"
#include "app/DocumentSet.h"
#include "common/InstanceChannel.h"
#include "app/MainForm.h"
#include "app/TrayControl.h"
#include "editor/RichEditPro.h"
#include "editor/anlRuler.h"
#include "settings/SettingsStore.h"

#include <QLabel>
#include "app/StatusPanel.h"
#include <QMenu>
#include <QSystemTrayIcon>

#include <QMimeData>

#include <future>
#include <QTabBar>
#include <QTextDocument>
#include <QDir>
#include "TestFolders.h"

#include <QtTest>

class TestMainForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstStartAndClose();
    void storedGeometryApplied();
    void titleFollowsTheActiveDocument();
    void cancelledSaveQuestionKeepsTheProgramOpen();
    void settingsReachEveryDocument();
    void statusPanelsFollowTheActiveDocument();
    void draggingATabClearOfTheStripFloatsIt();
    void minimisingHidesInTheTrayOnlyWhenThereIsOne();
    void openInNewWindowStopsAnsweringLaterStarts();
    void tabContextMenu();
    void filesFromOutsideOpen();
    void shortcutsReachTheDocumentCommands();

private:
    // Kept for the whole run so that the settings written by one test are still there for the
    // next.
    QTemporaryDir m_dir;
};

// Runs before any test function, so every form and TSettingsStore in the suite works inside m_dir.
void TestMainForm::initTestCase()
{
    useTemporaryUserFolders(m_dir);
}

void TestMainForm::firstStartAndClose()
{
    // Holds only because this is the first test after initTestCase and nothing has written the
    // settings file yet.
    QVERIFY(!QFileInfo::exists(TSettingsStore::defaultPath()));
    {
        TMainForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Untitled - Quillora"));
        // With no stored geometry the form starts at 640 by 470.
        QCOMPARE(form.size(), QSize(640, 470));
        QVERIFY(QFileInfo(form.settings().DataFolderBase).isDir());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Changed after construction, so it can only reach disk if the form saves its settings
        // when it closes.
        form.settings().FontName = QStringLiteral("Liberation Serif");
        form.close();
    }
    // Written once, at close.
    TSettingsStore store;
    QCOMPARE(store.readString(QStringLiteral("Options"), QStringLiteral("FontName"), {}), QStringLiteral("Liberation Serif"));
    // The test never set this value, so closing writes default values as well as changed ones.
    QCOMPARE(store.readString(QStringLiteral("Print"), QStringLiteral("MarginLeft"), {}), QStringLiteral("1440"));
    QVERIFY(store.contains(QStringLiteral("Windows"), QStringLiteral("SidePanelWidth")));
}

void TestMainForm::storedGeometryApplied()
{
    {
        TSettingsStore store;
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("Width"), 900);
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("Height"), 700);
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("WindowState"), 0);
        // sync must succeed before the form is built, or the form would read the file without
        // these values.
        QVERIFY(store.sync());
    }
    TMainForm form;
    QCOMPARE(form.size(), QSize(900, 700));
}

void TestMainForm::titleFollowsTheActiveDocument()
{
    TMainForm form;
    // A new form starts with exactly one document.
    QCOMPARE(form.documents()->DocumentList().size(), 1);
    // Only the file name, without its folder, goes into the title.
    form.documents()->ActiveDocument()->SetPath(QStringLiteral("/tmp/report.rtf"));
    QCOMPARE(form.windowTitle(), QStringLiteral("report.rtf - Quillora"));
    // FileNewCmd adds an untitled document and makes it active, so the title follows it.
    form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("Untitled - Quillora"));
    // With two documents, FileNext from the second one reaches the first, so it wraps around.
    form.findChild<QAction *>(QStringLiteral("FileNext"))->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("report.rtf - Quillora"));
}

void TestMainForm::cancelledSaveQuestionKeepsTheProgramOpen()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TDockableForm *doc = form.documents()->ActiveDocument();
    doc->Editor->setText(QStringLiteral("unsaved"));
    // Marks the document modified, so closing has to raise the save question.
    doc->Editor->document()->setModified(true);
    int asked = 0;
    // The hook replaces the dialog: it counts how often it is called and answers Cancel.
    form.documents()->askSave = [&](TDockableForm *) {
        ++asked;
        return TDocumentSet::Answer::Cancel;
    };
    // Cancel makes close() return false; the window stays visible, the text is untouched and the
    // question was asked once.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(asked, 1);
    QCOMPARE(doc->Editor->text(), QStringLiteral("unsaved"));
    // Answering No lets the close go ahead without saving.
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    QVERIFY(form.close());
}

void TestMainForm::settingsReachEveryDocument()
{
    TMainForm form;
    form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
    TSettings &settings = form.settings();
    // These assignments only change the settings object; the editors see none of them until
    // ApplySettings runs.
    settings.Wrap = false;
    settings.Ruler = false;
    settings.URL = false;
    settings.BlockSelection = false;
    settings.FontName = QStringLiteral("Liberation Mono");
    settings.FontSize = 14;
    settings.FontColor = 0x0000FF; // stored as BGR: red
    settings.FontBold = true;
    settings.Background = 0xE0FFFF; // light yellow
    // Pushes the settings to each document, including the one that is not active.
    form.ApplySettings();
    for (TDockableForm *doc : form.documents()->DocumentList()) {
        QVERIFY(!doc->Editor->wordWrap());
        QVERIFY(!doc->Editor->autoUrlDetect());
        QVERIFY(doc->Ruler->isHidden());
        QVERIFY(!doc->BlockSelection);
        const TCharAttributes font = doc->Editor->defAttributes();
        QCOMPARE(font.name, QStringLiteral("Liberation Mono"));
        QCOMPARE(font.size, 14.0);
        // The BGR value 0x0000FF comes out as QColor(255, 0, 0).
        QCOMPARE(font.color, QColor(255, 0, 0));
        QVERIFY(font.style & TCharAttributes::Bold);
    }
    // A new document starts with them too, unmodified and in the default format.
    settings.DefaultExt = QStringLiteral("rtf");
    // The new document takes its format from DefaultExt, so "rtf" gives DocumentFormat::RTF.
    form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
    TDockableForm *fresh = form.documents()->ActiveDocument();
    QVERIFY(!fresh->Editor->wordWrap());
    QVERIFY(!fresh->Editor->document()->isModified());
    QCOMPARE(fresh->Format, DocumentFormat::RTF);
    QCOMPARE(fresh->EtfMode, quint8(1));
}

void TestMainForm::statusPanelsFollowTheActiveDocument()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TDockableForm *first = form.documents()->ActiveDocument();
    first->Editor->setText(QStringLiteral("one\ntwo\nthree"));
    first->Editor->setSelection(8, 0);
    QCOMPARE(form.panel(TMainForm::Panel::Caret)->panelText(), QStringLiteral("Line:   3   Col:   1"));
    // setText alone leaves the document marked as modified.
    QCOMPARE(form.panel(TMainForm::Panel::Modified)->panelText(), QStringLiteral("Modified"));
    QCOMPARE(form.panel(TMainForm::Panel::InsertMode)->panelText(), QStringLiteral("Insert"));

    form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
    QCOMPARE(form.panel(TMainForm::Panel::Caret)->panelText(), QStringLiteral("Line:   1   Col:   1"));
    QCOMPARE(form.panel(TMainForm::Panel::Modified)->panelText(), QString());
    // The inactive document's caret moves without touching the panel.
    first->Editor->setSelection(4, 0);
    QCOMPARE(form.panel(TMainForm::Panel::Caret)->panelText(), QStringLiteral("Line:   1   Col:   1"));
    form.findChild<QAction *>(QStringLiteral("FilePrevious"))->trigger();
    QCOMPARE(form.panel(TMainForm::Panel::Caret)->panelText(), QStringLiteral("Line:   2   Col:   1"));
    QCOMPARE(form.panel(TMainForm::Panel::Modified)->panelText(), QStringLiteral("Modified"));
    // Answers No for the modified first document when the form goes away.
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
}

void TestMainForm::draggingATabClearOfTheStripFloatsIt()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
    TDockableForm *first = form.documents()->DocumentList().first();
    QTabBar *bar = form.MainPageControl()->tabBar();
    // Centre of the first tab, which belongs to the first document.
    const QPoint centre = bar->tabRect(0).center();

    // A short drag along the strip keeps the tab where it is.
    QTest::mousePress(bar, Qt::LeftButton, {}, centre);
    // A 5 pixel move stays within the strip, so both tabs remain.
    QTest::mouseMove(bar, centre + QPoint(0, 5));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, centre + QPoint(0, 5));
    QCOMPARE(form.MainPageControl()->count(), 2);

    QTest::mousePress(bar, Qt::LeftButton, {}, centre);
    // A 150 pixel move leaves the strip: the tab count drops to 1 and the first document floats,
    // yet stays the active one.
    QTest::mouseMove(bar, centre + QPoint(0, 150));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, centre + QPoint(0, 150));
    QCOMPARE(form.MainPageControl()->count(), 1);
    QVERIFY(form.documents()->isFloating(first));
    QCOMPARE(form.documents()->ActiveDocument(), first);
    // Both documents are untitled, so the title does not change.
    QCOMPARE(form.windowTitle(), QStringLiteral("Untitled - Quillora"));
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
}

void TestMainForm::minimisingHidesInTheTrayOnlyWhenThereIsOne()
{
    TMainForm form;
    form.settings().Tray = true;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TTrayControl *tray = form.tray();
    // Before any minimising, the tray tooltip is the program name alone.
    QCOMPARE(tray->icon()->toolTip(), QStringLiteral("Quillora"));

    // No tray on this desktop: the window stays minimised on the taskbar.
    tray->trayAvailable = [] { return false; };
    form.showMinimized();
    // Gives the form time to handle the change to the minimised state before the checks.
    QTest::qWait(20);
    QVERIFY(!form.isHidden());
    QVERIFY(!tray->inTray());
    form.showNormal();

    tray->trayAvailable = [] { return true; };
    form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
    TDockableForm *floating = form.documents()->DocumentList().last();
    // One document is floated in its own window, and the docked one is made active again.
    form.documents()->Float(floating, QRect(700, 100, 300, 200));
    form.documents()->ActivateDocument(0);
    form.showMinimized();
    // Polls until the form has gone into the tray.
    QTRY_VERIFY(tray->inTray());
    QVERIFY(form.isHidden());
    // Floating documents are hidden together with the main window.
    QVERIFY(floating->isHidden());
    // In the tray, the tooltip shows the window title of the active document.
    QCOMPARE(tray->icon()->toolTip(), QStringLiteral("Untitled - Quillora"));
    QStringList items;
    for (QAction *a : tray->menu()->actions())
        items << a->text();
    QCOMPARE(items, (QStringList{"Open...", "&Restore", "&Maximize", "E&xit"}));

    // A later start asks this copy to come forward: out of the tray.
    form.restoreInstance();
    QVERIFY(!tray->inTray());
    QVERIFY(form.isVisible());
    QVERIFY(!form.isMinimized());
    QVERIFY(floating->isVisible());
    QVERIFY(!tray->icon()->isVisible());

    // With the setting off, minimising is only minimising.
    form.settings().Tray = false;
    form.showMinimized();
    QTest::qWait(20);
    QVERIFY(!tray->inTray());
    QVERIFY(!form.isHidden());
}

void TestMainForm::openInNewWindowStopsAnsweringLaterStarts()
{
    QTemporaryDir sockets;
    // The folder is passed with a trailing separator.
    const QString folder = sockets.path() + QLatin1Char('/');
    TMainForm form;
    // The form starts answering lookups from sockets in this folder.
    QVERIFY(form.listenForCopies(folder));
    // The lookup blocks on the socket: ask from another thread while this
    // one answers.
    auto lookUp = [&folder] {
        auto answer = std::async(std::launch::async, [folder] {
            return instance::findRunningCopy(folder, instance::kInitialToken);
        });
        // Runs this thread's events every 5 ms so the form's server can answer; a direct call here
        // would wait on a server that never gets to run.
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    };
    // The lookup finds the socket path of this form's server.
    QCOMPARE(lookUp(), form.instanceServer()->socketPath());

    QList<QStringList> started;
    // Records the arguments of each copy that would be started and reports success, so no process
    // is launched.
    form.launchCopy = [&started](const QStringList &arguments) {
        started << arguments;
        return true;
    };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.settings().FontName = QStringLiteral("Liberation Mono");
    // Each path goes to its own copy as a single argument, space included.
    form.openInNewWindows({QStringLiteral("/tmp/a b.txt"), QStringLiteral("/tmp/c.rtf")});
    QCOMPARE(started, (QList<QStringList>{{"/tmp/a b.txt"}, {"/tmp/c.rtf"}}));
    // Once it has handed the files on, the form no longer answers lookups, so the result is empty.
    QVERIFY(lookUp().isEmpty());
    // The form then minimises itself.
    QTRY_VERIFY(form.isMinimized());
    // The new copies read the settings as they are now.
    TSettingsStore store;
    // The copies read the settings file, so the changed font name must be on disk before they
    // start.
    QCOMPARE(store.readString(QStringLiteral("Options"), QStringLiteral("FontName"), {}), QStringLiteral("Liberation Mono"));
}

void TestMainForm::tabContextMenu()
{
    TMainForm form;
    QStringList entries;
    for (QAction *a : form.pagesPopup()->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(entries, (QStringList{"&New", "&Open...", "Open in New &Window...", "-", "&Save", "Save &As...",
                                   "Save Selected...", "Sa&ve All", "&Close", "C&lose All", "-", "Prop&erties"}));
    QVERIFY(form.pagesPopup()->actions().first()->isEnabled());
    // The first entry is the very FileNewCmd action used elsewhere, so it is enabled whenever that
    // command is.
    QCOMPARE(form.pagesPopup()->actions().first(), form.findChild<QAction *>(QStringLiteral("FileNewCmd")));
}

void TestMainForm::filesFromOutsideOpen()
{
    QTemporaryDir files;
    // The space in the name is what the split below breaks apart.
    const QString spaced = files.filePath(QStringLiteral("my notes.txt"));
    QFile f(spaced);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("handed over");
    f.close();
    QTemporaryDir sockets;
    const QString folder = sockets.path() + QLatin1Char('/');
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.listenForCopies(folder));

    // A later start with the path in pieces hands it over as one name; this
    // copy opens it into its untouched untitled window.
    const QString text = instance::commandLineText(spaced.split(QLatin1Char(' ')));
    // handOver runs on another thread while the loop below lets the form's server answer.
    auto handed = std::async(std::launch::async, [&form, text] {
        QString error;
        return instance::handOver(form.instanceServer()->socketPath(), text, &error);
    });
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    QVERIFY(handed.get());
    // Polls because the file opens only after the handed message has been processed.
    QTRY_COMPARE(form.documents()->ActiveDocument()->Path(), spaced);
    // The file replaces the untouched untitled document instead of being added.
    QCOMPARE(form.documents()->DocumentList().size(), 1);
    QCOMPARE(form.documents()->ActiveDocument()->Editor->text(), QStringLiteral("handed over"));
    QCOMPARE(form.windowTitle(), QStringLiteral("my notes.txt - Quillora"));

    // Several files dropped: only the first opens.
    const QString second = files.filePath(QStringLiteral("second.rtf"));
    const QString third = files.filePath(QStringLiteral("third.rtf"));
    for (const QString &name : {second, third}) {
        QFile g(name);
        QVERIFY(g.open(QIODevice::WriteOnly));
        // Minimal RTF whose only text is "dropped".
        g.write("{\\rtf1 dropped}");
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(second), QUrl::fromLocalFile(third)});
    QWidget *target = form.documents()->ActiveDocument()->Editor->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // The drop is only sent after the viewport accepts the drag.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // Of the two dropped files only the second is opened; the third is ignored.
    QCOMPARE(form.documents()->DocumentList().size(), 2);
    QCOMPARE(form.documents()->ActiveDocument()->Path(), second);
    QCOMPARE(form.documents()->ActiveDocument()->Editor->text(), QStringLiteral("dropped"));
}

void TestMainForm::shortcutsReachTheDocumentCommands()
{
    TMainForm form;
    form.show();
    // Waits until the window is active, so the shortcuts reach it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    TDocumentSet *docs = form.documents();
    QWidget *editor = docs->ActiveDocument()->Editor;
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
    // Each click goes to the editor of whichever document is active, since Ctrl+N moved the focus
    // to the new one.
    QTest::keyClick(docs->ActiveDocument()->Editor, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(docs->DocumentList().size(), 3);
    // Shift+F6 moves back from the third document to the second; Ctrl+F6 then moves forward to the
    // third again.
    QTest::keyClick(docs->ActiveDocument()->Editor, Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(docs->ActiveDocument(), docs->DocumentList()[1]);
    QTest::keyClick(docs->ActiveDocument()->Editor, Qt::Key_F6, Qt::ControlModifier);
    QCOMPARE(docs->ActiveDocument(), docs->DocumentList()[2]);
    // Ctrl+W and Ctrl+F4 each close the active document.
    QTest::keyClick(docs->ActiveDocument()->Editor, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(docs->DocumentList().size(), 2);
    QTest::keyClick(docs->ActiveDocument()->Editor, Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(docs->DocumentList().size(), 1);
}

// QTEST_MAIN supplies main() and runs the slots; the moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
