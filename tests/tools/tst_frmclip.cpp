// The Clipboard Manager as a user meets it: opened from the Tools menu beside
// the documents, following what is copied in a document or put on the
// clipboard by another program, and pasting into the active document.
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "app/docking/SidePanel.h"
#include "app/panels/SidePanels.h"
#include "app/panels/ToolWindow.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "settings/SettingsStore.h"
#include "tools/ClipboardViewerEx.h"
#include "tools/FrmClip.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

// Registers the view-format enum with Qt's meta-type system so that values of TClipboardViewFormat
// can be held in a QVariant.
Q_DECLARE_METATYPE(TClipboardViewFormat)

class TestFrmClip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void copiedInOneDocumentPastedIntoAnother();
    void theViewFollowsWhatIsOnTheClipboard();
    void clearEmptiesTheClipboard();
    void autoPastePutsEachCopyOnALine();
    void saveWritesTheShownText();
    void dockAndEscape();

private:
    // Opens the Clipboard Manager the way a user does and keeps it in m_clip. It returns null if
    // the menu click fails or no tool window appears, so callers wrap it in QVERIFY.
    TfrmClip *openClip();
    // Finds a tool button of the open manager by its object name. It dereferences m_clip, so it
    // needs openClip to have succeeded first.
    QToolButton *button(const char *name) const { return m_clip->findChild<QToolButton *>(QLatin1String(name)); }

    // Lives as long as the test object, so the user folders set up once in initTestCase stay in
    // place for every test function.
    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    // Points into windows that are destroyed with m_form, so cleanup resets it together with the
    // form.
    TfrmClip *m_clip = nullptr;
};

void TestFrmClip::initTestCase()
{
    // Called once, before the first init, so every main form that init builds later sees the same
    // temporary user folders.
    useTemporaryUserFolders(m_dir);
}

void TestFrmClip::init()
{
    {
        // The store is scoped so it is synced and destroyed before the main form is built and
        // reads these values.
        TSettingsStore store;
        store.writeBool(QStringLiteral("Docking"), QStringLiteral("ClipboardManager"), true);
        store.writeBool(QStringLiteral("Windows"), QStringLiteral("ClipboardManager"), false);
        QVERIFY(store.sync());
    }
    // The clipboard is emptied before the form exists, so each test starts from "Clipboard is
    // empty" unless it puts something there itself.
    QGuiApplication::clipboard()->clear();
    m_form = std::make_unique<TMainForm>();
    m_form->resize(1000, 700);
    m_form->show();
    // Keys and clicks sent before the window is exposed could be lost, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestFrmClip::cleanup()
{
    if (m_form) {
        // Every document is marked unmodified so that closing the form does not treat the typed
        // text as unsaved work.
        for (TDockableForm *doc : m_form->documents()->DocumentList())
            doc->Editor->document()->setModified(false);
        m_form->close();
    }
    m_form.reset();
    m_clip = nullptr;
}

TfrmClip *TestFrmClip::openClip()
{
    // Goes through the menu bar and the Tools menu like a user, rather than triggering the
    // ToolsClip action directly.
    QMenu *tools = m_form->actions()->menu(QStringLiteral("ToolsMenu"));
    if (!clickMenuItem(m_form->menuBar(), tools, m_form->actions()->action(QStringLiteral("ToolsClip"))))
        return nullptr;
    // The manager lives inside a TToolWindow frame held by the side panels; findChild searches the
    // frame's descendants for it.
    TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::ClipboardManager);
    m_clip = frame ? frame->findChild<TfrmClip *>() : nullptr;
    return m_clip;
}

void TestFrmClip::copiedInOneDocumentPastedIntoAnother()
{
    TDocumentSet *docs = m_form->documents();
    TDockableForm *first = docs->ActiveDocument();
    first->Editor->setFocus();
    QWidget *editor = QApplication::focusWidget();
    // Caret positions run from 0 to 11 here; the five Shift+Left presses below select "world",
    // which covers positions 6 to 11.
    typeText(editor, QStringLiteral("Hello world"));
    // "world" made bold, then all of it copied.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(pressKey(m_form.get(), Qt::Key_B, Qt::ControlModifier));
    QTextCursor source(first->Editor->document());
    source.setPosition(8);
    // The format at position 8 is that of the character before it, the "o" of "world", so bold
    // here shows that Ctrl+B reached the selection.
    QVERIFY(source.charFormat().fontWeight() >= QFont::Bold);
    QVERIFY(pressKey(m_form.get(), Qt::Key_A, Qt::ControlModifier));
    // Ctrl+A, then Ctrl+C, copies the whole "Hello world" with its bold part.
    QVERIFY(pressKey(m_form.get(), Qt::Key_C, Qt::ControlModifier));

    QVERIFY(openClip());
    // The editor offers rich text first: shown formatted.
    TClipboardViewerEx *viewer = m_clip->viewer();
    QCOMPARE(viewer->viewFormat(), TClipboardViewFormat::cvRichText);
    QCOMPARE(viewer->shownText(), QStringLiteral("Hello world"));
    auto *shown = qobject_cast<QTextEdit *>(viewer->view());
    QVERIFY(shown && shown->isReadOnly());
    QTextCursor bold(shown->document());
    // Same position as in the source document: the bold has to survive the copy into the read-only
    // view.
    bold.setPosition(8);
    QVERIFY(bold.charFormat().fontWeight() >= QFont::Bold);

    // Into a new document with Paste.
    QVERIFY(pressKey(m_form.get(), Qt::Key_N, Qt::ControlModifier));
    TDockableForm *second = docs->ActiveDocument();
    QVERIFY(second != first);
    QTest::mouseClick(button("btnPaste"), Qt::LeftButton);
    // Paste goes to the active document, the second one.
    QCOMPARE(second->Editor->text(), QStringLiteral("Hello world"));
    // The caret ends after the 11 pasted characters.
    QCOMPARE(second->Editor->textCursor().position(), 11);
    // The source document is unchanged, so the paste did not land there.
    QCOMPARE(first->Editor->text(), QStringLiteral("Hello world"));
}

void TestFrmClip::theViewFollowsWhatIsOnTheClipboard()
{
    QVERIFY(openClip());
    TClipboardViewerEx *viewer = m_clip->viewer();
    // Empty because init cleared the clipboard.
    QCOMPARE(viewer->viewFormat(), TClipboardViewFormat::cvEmpty);
    QCOMPARE(viewer->shownText(), QStringLiteral("Clipboard is empty"));

    // Plain text from another program: larger than the window's font.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain words"));
    QCOMPARE(viewer->viewFormat(), TClipboardViewFormat::cvText);
    QCOMPARE(viewer->shownText(), QStringLiteral("plain words"));
    auto *shown = qobject_cast<QTextEdit *>(viewer->view());
    QVERIFY(shown);
    // The plain-text view's font is exactly two points above the viewer's own font size.
    QCOMPARE(shown->document()->defaultFont().pointSizeF(), viewer->font().pointSizeF() + 2);

    // A picture at its own size, with the open hand.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    QCOMPARE(viewer->viewFormat(), TClipboardViewFormat::cvBitmap);
    auto *area = qobject_cast<QScrollArea *>(viewer->view());
    QVERIFY(area);
    auto *label = qobject_cast<QLabel *>(area->widget());
    // The label's pixmap keeps the 40 by 30 size of the image put on the clipboard, with no
    // scaling.
    QCOMPARE(label->pixmap().size(), QSize(40, 30));
    QCOMPARE(label->cursor().shape(), Qt::OpenHandCursor);

    // Something no view knows.
    auto *data = new QMimeData;
    // A MIME type that none of the views handles.
    data->setData(QStringLiteral("application/x-spreadsheet-cells"), "1\t2");
    QGuiApplication::clipboard()->setMimeData(data);
    QCOMPARE(viewer->viewFormat(), TClipboardViewFormat::cvUnknown);
    QCOMPARE(viewer->shownText(), QStringLiteral("Cannot display. Data in Clipboard is in an unknown format."));
}

void TestFrmClip::clearEmptiesTheClipboard()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("something"));
    QVERIFY(openClip());
    QCOMPARE(m_clip->viewer()->shownText(), QStringLiteral("something"));
    QTest::mouseClick(button("btnClear"), Qt::LeftButton);
    const QMimeData *left = QGuiApplication::clipboard()->mimeData();
    // After Clear, either no data is left or what is left has no text.
    QVERIFY(!left || !left->hasText());
    QCOMPARE(m_clip->viewer()->viewFormat(), TClipboardViewFormat::cvEmpty);
    QCOMPARE(m_clip->viewer()->shownText(), QStringLiteral("Clipboard is empty"));
}

void TestFrmClip::autoPastePutsEachCopyOnALine()
{
    QVERIFY(openClip());
    TDockableForm *doc = m_form->documents()->ActiveDocument();
    // A freshly opened manager starts with Auto Paste off.
    QVERIFY(!button("btnAutoPaste")->isChecked());
    // Off, a copy changes the view only.
    QGuiApplication::clipboard()->setText(QStringLiteral("zero"));
    QCOMPARE(doc->Editor->text(), QString());

    QTest::mouseClick(button("btnAutoPaste"), Qt::LeftButton);
    QVERIFY(button("btnAutoPaste")->isChecked());
    for (const char *copied : {"one", "two", "three"})
        QGuiApplication::clipboard()->setText(QLatin1String(copied));
    QCOMPARE(doc->Editor->text(), QStringLiteral("one\r\ntwo\r\nthree\r\n"));
    // text() shows each line break as "\r\n", but a caret position counts it as one: 3+1 + 3+1 +
    // 5+1 = 14, the end of the text.
    QCOMPARE(doc->Editor->textCursor().position(), 14);

    // A new window starts with Auto Paste off again.
    m_clip->findChild<QToolButton *>(QStringLiteral("btnClose"))->click();
    // Closing happens later in the event loop, so the test polls until the tool window is gone.
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::ClipboardManager));
    QVERIFY(openClip());
    QVERIFY(!button("btnAutoPaste")->isChecked());
    QGuiApplication::clipboard()->setText(QStringLiteral("four"));
    // The reopened manager's Auto Paste is off again, so "four" does not reach the document.
    QCOMPARE(doc->Editor->text(), QStringLiteral("one\r\ntwo\r\nthree\r\n"));
}

void TestFrmClip::saveWritesTheShownText()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("saved words"));
    QVERIFY(openClip());
    const QString folder = m_dir.filePath(QStringLiteral("out"));
    // The output folder is created under the temporary directory, so files saved here are removed
    // with it.
    QDir().mkpath(folder);
    // Text Files without an extension get ".txt"; rich text ".rtf".
    m_clip->saveFile(folder + QStringLiteral("/words"), 1);
    // The plain text is written as is, with no line ending added.
    QCOMPARE(fileBytes(folder + QStringLiteral("/words.txt")), QByteArray("saved words"));
    // Filter index 0 is rich text: the same name gets ".rtf" instead.
    m_clip->saveFile(folder + QStringLiteral("/words"), 0);
    // The file starts with the standard RTF header group.
    QVERIFY(fileBytes(folder + QStringLiteral("/words.rtf")).startsWith("{\\rtf1"));
    QVERIFY(fileBytes(folder + QStringLiteral("/words.rtf")).contains("saved words"));
    // And a file opened goes onto the clipboard.
    m_clip->openFile(folder + QStringLiteral("/words.rtf"), 0);
    QCOMPARE(m_clip->viewer()->viewFormat(), TClipboardViewFormat::cvRichText);
    // trimmed() drops whatever paragraph end the RTF load adds around the text.
    QCOMPARE(m_clip->viewer()->shownText().trimmed(), QStringLiteral("saved words"));
}

void TestFrmClip::dockAndEscape()
{
    QVERIFY(openClip());
    TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::ClipboardManager);
    QToolButton *dock = button("btnDock");
    // Enabled because init turned docking on for the Clipboard Manager.
    QVERIFY(dock->isEnabled());
    QVERIFY(!dock->isChecked());
    QTest::mouseClick(dock, Qt::LeftButton);
    // The first press docks the frame into the left panel as its current tab.
    QCOMPARE(m_form->sidePanels()->LeftPanel()->currentWidget(), static_cast<QWidget *>(frame));
    QVERIFY(dock->isChecked());
    QTest::mouseClick(dock, Qt::LeftButton);
    // A second press takes the frame out of the panel again as a window of its own.
    QVERIFY(frame->isWindow());
    QVERIFY(!dock->isChecked());
    // Escape closes it.
    QTest::keyClick(m_clip, Qt::Key_Escape);
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::ClipboardManager));
}

QTEST_MAIN(TestFrmClip)
#include "tst_frmclip.moc"
