// The Snippets window as a user meets it: opened with its key beside a
// document, nodes clicked and keys pressed in the tree, its context menu and
// dialogs answered by typing, and the library files read back from the disk.
#include "app/docking/DockableForm.h"
#include "app/docking/SidePanel.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/panels/SidePanels.h"
#include "app/panels/ToolTable.h"
#include "app/panels/ToolWindow.h"
#include "editor/RichEditPro.h"
#include "settings/SettingsStore.h"
#include "snippets/SnippetTreeModel.h"
#include "tools/FrmEditSnippet.h"
#include "tools/FrmSnippets.h"
#include "tools/SnippetTree.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Escapes a value for an XML attribute in a library file. "&" goes first so the "&" of the
// entities added after it is not escaped again. For example, "<b>" becomes "&lt;b&gt;", and "\r\n"
// becomes "&#13;&#10;", as in the file the new-snippet test expects.
QByteArray escaped(const QString &value)
{
    QString v = value;
    v.replace(QLatin1String("&"), QLatin1String("&amp;")).replace(QLatin1String("<"), QLatin1String("&lt;"));
    v.replace(QLatin1String(">"), QLatin1String("&gt;")).replace(QLatin1String("\""), QLatin1String("&quot;"));
    v.replace(QLatin1String("\r"), QLatin1String("&#13;")).replace(QLatin1String("\n"), QLatin1String("&#10;"));
    return v.toUtf8();
}

// The RTF the editor streams out for a piece of text in bold.
QString boldRtf(const QString &text)
{
    // A throwaway editor, so the test data is exactly what TRichEditPro streams out, not RTF
    // written by hand.
    TRichEditPro editor;
    QTextCursor c(editor.document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(text, bold);
    // The RTF bytes are read as Latin-1, one character per byte.
    return QString::fromLatin1(editor.saveToData(TRichEditPro::SF_RTF));
}

// Types into the input box and presses Enter.
ModalScript::Step typeAnswer(const QString &text)
{
    // The step runs later, once the modal box shows, so it captures the text by value.
    return [text](QWidget *modal) {
        auto *box = qobject_cast<QInputDialog *>(modal);
        QVERIFY(box);
        // Checks the title and label first, so that a different dialog fails the test here instead
        // of receiving the keys.
        QCOMPARE(box->windowTitle(), QStringLiteral("New Library"));
        QCOMPARE(box->labelText(), QStringLiteral("Enter a name for this library"));
        auto *edit = box->findChild<QLineEdit *>();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// Captures seen by reference, so the caller's QString has to outlive the script; the box's text is
// stored there for the caller to compare.
ModalScript::Step answerMessage(QString &seen, QMessageBox::StandardButton button)
{
    return [&seen, button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seen = box->text();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
}

} // namespace

class TestFrmSnippets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void insertingIntoASelection_data();
    void insertingIntoASelection();
    void newLibraryTwiceCountsUpTheFile();
    void renamingALibraryKeepsItsFile();
    void aFolderCannotBeDroppedIntoItsOwnDescendant();
    void aDamagedLibraryIsLeftByteForByte();
    void newSnippetThroughTheDialog();
    void deletingAsksAndRemoves();
    void commandsFollowTheSelectedKind();
    void theDockButtonDocksAndFloats_data();
    void theDockButtonDocksAndFloats();
    void droppingASnippetOntoADocument_data();
    void droppingASnippetOntoADocument();
    void thePopUpAtTheCaret();

private:
    TfrmSnippets *openSnippets();
    QModelIndex nodeNamed(const QString &name, const QModelIndex &parent = {});
    void clickNode(const QModelIndex &index, Qt::MouseButton button = Qt::LeftButton);
    QMenu *contextMenuAt(const QModelIndex &index);

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    // Set by openSnippets; like the frame it points into, it is gone after cleanup.
    TfrmSnippets *m_snippets = nullptr;
    // The snippets folder from the form's settings. It is joined to file names with no separator,
    // so it ends with one.
    QString m_folder;
};

void TestFrmSnippets::initTestCase()
{
    useTemporaryUserFolders(m_dir);
}

void TestFrmSnippets::init()
{
    {
        TSettingsStore store;
        // "Enable docking for" Snippets is on, except where a row says.
        const bool docking = qstrcmp(QTest::currentDataTag(), "docking switched off") != 0;
        store.writeBool(QStringLiteral("Docking"), QStringLiteral("Snippets"), docking);
        // Both keys are written fresh before every test, so one row's setting cannot carry over
        // into the next.
        store.writeBool(QStringLiteral("Windows"), QStringLiteral("Snippets"), false);
        QVERIFY(store.sync());
    }
    m_form = std::make_unique<TMainForm>();
    // Read from the form, so it can only be taken after the form is built.
    m_folder = m_form->settings().SnippetsFolder;
    // Emptying and recreating the folder gives each test no libraries but the files it writes
    // before it opens the window.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
    m_form->resize(1000, 700);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestFrmSnippets::cleanup()
{
    if (m_form) {
        for (TDockableForm *doc : m_form->documents()->DocumentList())
            doc->Editor->document()->setModified(false);
        m_form->close();
    }
    m_form.reset();
    m_snippets = nullptr;
}

TfrmSnippets *TestFrmSnippets::openSnippets()
{
    // Ctrl+Space, typed into the document.
    if (!pressKey(m_form.get(), Qt::Key_Space, Qt::ControlModifier))
        return nullptr;
    TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::Snippets);
    if (!frame)
        return nullptr;
    m_snippets = frame->findChild<TfrmSnippets *>();
    // Everything is expanded so each node has a visual rectangle to click or drop on; the children
    // of a collapsed node have none.
    if (m_snippets)
        m_snippets->tree()->expandAll();
    return m_snippets;
}

QModelIndex TestFrmSnippets::nodeNamed(const QString &name, const QModelIndex &parent)
{
    // Forwards to the shared helper, using the window's model.
    return ::nodeNamed(m_snippets->model(), name, parent);
}

void TestFrmSnippets::clickNode(const QModelIndex &index, Qt::MouseButton button)
{
    TSnippetTree *tree = m_snippets->tree();
    // Scrolls first so the node lies in the viewport, then clicks at the centre of its rectangle.
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), button, {}, tree->visualRect(index).center());
}

QMenu *TestFrmSnippets::contextMenuAt(const QModelIndex &index)
{
    // Forwards to the shared helper with the window's tree and its popup menu.
    return ::contextMenuAt(m_snippets->tree(), m_snippets->popup(), index);
}

void TestFrmSnippets::insertingIntoASelection_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("text");     // the document afterwards
    QTest::addColumn<QString>("selected"); // the selection afterwards
    QTest::addColumn<int>("caret");

    // Start and end wrap the selection: "xx " is 3 characters and "<b>" is 3 more, so "abc" spans
    // 6 to 9, stays selected, and the caret is at 9.
    QTest::newRow("plain, with an end") << true << "<b>" << "</b>" << "xx <b>abc</b> yy" << "abc" << 9;
    // With no end, the start replaces the selection: 3 + "one" 3 + a line break counted as 1 +
    // "two" 3 = 10.
    QTest::newRow("plain, no end") << true << "one\r\ntwo" << "" << "xx one\r\ntwo yy" << "" << 10;
    // The rich texts are bold "[" and "]" as the editor writes them: each
    // ends its paragraph.
    QTest::newRow("rich, with an end") << false << boldRtf(QStringLiteral("[")) << boldRtf(QStringLiteral("]"))
                                       << "xx [\r\nabc]\r\n yy" << "abc" << 8;
    // 3 for "xx ", 1 for "[" and 1 for its paragraph end give 5.
    QTest::newRow("rich, no end") << false << boldRtf(QStringLiteral("[")) << "" << "xx [\r\n yy" << "" << 5;
}

void TestFrmSnippets::insertingIntoASelection()
{
    QFETCH(bool, plain);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(int, caret);
    // Builds one library holding one snippet. The end attribute is written only when there is an
    // end, and plain is written as "True" or "False".
    QByteArray xml = "<library name=\"Mine\">\r\n  <snippet name=\"Wrap\" start=\"" + escaped(start) + "\"";
    if (!end.isEmpty())
        xml += " end=\"" + escaped(end) + "\"";
    xml += QByteArray(" plain=\"") + (plain ? "True" : "False") + "\" />\r\n</library>\r\n";
    writeFile(m_folder + QStringLiteral("Mine.xml"), xml);

    // "abc" selected in the document with the keyboard.
    TDockableForm *doc = m_form->documents()->ActiveDocument();
    doc->Editor->setFocus();
    // Typing into the focus widget goes to the editor's own input widget, which is why it is
    // looked up again for the keys below.
    typeText(QApplication::focusWidget(), QStringLiteral("xx abc yy"));
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor, Qt::Key_Right);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(doc->Editor->selText(), QStringLiteral("abc"));

    QVERIFY(openSnippets());
    const QModelIndex wrap = nodeNamed(QStringLiteral("Wrap"));
    QVERIFY(wrap.isValid());
    // The click makes the snippet the current node; Return then inserts it into the document.
    clickNode(wrap);
    QTest::keyClick(m_snippets->tree(), Qt::Key_Return);

    QCOMPARE(doc->Editor->text(), text);
    QCOMPARE(doc->Editor->selText(), selected);
    QCOMPARE(doc->Editor->textCursor().position(), caret);
    // The focus comes back to the editor only through the event loop, so the test polls for it.
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    if (!plain) {
        // Rich: the inserted text keeps its bold.
        QTextCursor c(doc->Editor->document());
        // The format before position 4 is that of the "[" at 3, which has to be bold.
        c.setPosition(4);
        QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
    }
}

void TestFrmSnippets::newLibraryTwiceCountsUpTheFile()
{
    QVERIFY(openSnippets());
    for (int i = 0; i < 2; ++i) {
        // An invalid index stands for an empty spot in the tree, with nothing selected.
        QMenu *menu = contextMenuAt({});
        QVERIFY(menu);
        // Nothing selected: only New > Library... is there.
        QVERIFY(!menuEntry(menu, QStringLiteral("Insert into document"))->isVisible());
        // The script is set up before the click that opens the box, because the modal dialog runs
        // its own event loop and the step answers it there; finish checks that every step ran.
        ModalScript script({typeAnswer(QStringLiteral("Work"))});
        QMenu *newMenu = clickMenuEntry(menu, QStringLiteral("New"));
        QVERIFY(newMenu);
        QVERIFY(!menuEntry(newMenu, QStringLiteral("Snippet..."))->isVisible());
        // Typing "Work" twice gives two libraries with the same name, and the second file is
        // counted up to "Work[1].xml".
        clickMenuEntry(newMenu, QStringLiteral("Library..."));
        QVERIFY(script.finish());
        // The current node is cleared so the next pass again meets the menu for an empty
        // selection.
        m_snippets->tree()->setCurrentIndex({});
    }
    // A new library is written at once, in the compact form with no line ending.
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work.xml")), QByteArray("<library name=\"Work\"/>"));
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Work[1].xml")), QByteArray("<library name=\"Work\"/>"));
    TSnippetTreeModel *model = m_snippets->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Work"));
    // Both nodes show "Work"; only the file names differ.
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Work"));
}

void TestFrmSnippets::renamingALibraryKeepsItsFile()
{
    writeFile(m_folder + QStringLiteral("Mine.xml"),
              "<library name=\"Mine\">\r\n  <snippet name=\"A\" start=\"a\" plain=\"True\" />\r\n</library>\r\n");
    QVERIFY(openSnippets());
    const QModelIndex library = nodeNamed(QStringLiteral("Mine"));
    QMenu *menu = contextMenuAt(library);
    QVERIFY(menu);
    clickMenuEntry(menu, QStringLiteral("Rename Library"));
    // The caption's editor opens in place, over the node.
    QLineEdit *editor = nullptr;
    // The in-place editor appears in the viewport only after the menu has closed, so the test
    // polls until it exists and is visible.
    QTRY_VERIFY((editor = m_snippets->tree()->viewport()->findChild<QLineEdit *>()) && editor->isVisible());
    // Ctrl+A selects the old caption, so typing replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Daily"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The node found under the new name is the same index, so it was renamed in place.
    QTRY_COMPARE(nodeNamed(QStringLiteral("Daily")), library);
    // Closed with the button of its side bar: the library is written back.
    QTest::mouseClick(m_snippets->findChild<QToolButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Snippets));
    // Only the name attribute changes; the file keeps its name and no second file appears.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{QStringLiteral("Mine.xml")});
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Mine.xml")),
             QByteArray("<library name=\"Daily\">\r\n  <snippet name=\"A\" start=\"a\" plain=\"True\" />\r\n</library>\r\n"));
}

void TestFrmSnippets::aFolderCannotBeDroppedIntoItsOwnDescendant()
{
    writeFile(m_folder + QStringLiteral("Mine.xml"),
              "<library name=\"Mine\">\r\n"
              "  <folder name=\"Outer\">\r\n"
              "    <folder name=\"Inner\">\r\n"
              "      <snippet name=\"Deep\" start=\"d\" plain=\"True\" />\r\n"
              "    </folder>\r\n"
              "  </folder>\r\n"
              "  <snippet name=\"Top\" start=\"t\" plain=\"True\" />\r\n"
              "</library>\r\n");
    QVERIFY(openSnippets());
    TSnippetTree *tree = m_snippets->tree();
    TSnippetTreeModel *model = m_snippets->model();
    // What a drag of a node carries, let go over another node.
    auto dropOnto = [&](const QString &dragged, const QString &target) {
        std::unique_ptr<QMimeData> data(model->mimeData({nodeNamed(dragged)}));
        const QPoint at = tree->visualRect(nodeNamed(target)).center();
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &move);
        const bool accepted = move.isAccepted();
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &drop);
        return accepted;
    };
    // A folder cannot go into its own child, nor onto a snippet below it, and a library cannot go
    // onto its own snippet.
    QVERIFY(!dropOnto(QStringLiteral("Outer"), QStringLiteral("Inner")));
    QVERIFY(!dropOnto(QStringLiteral("Outer"), QStringLiteral("Deep")));
    QVERIFY(!dropOnto(QStringLiteral("Mine"), QStringLiteral("Top")));
    // After the refused drops the tree is as loaded.
    QCOMPARE(nodeNamed(QStringLiteral("Inner")).parent(), nodeNamed(QStringLiteral("Outer")));
    QCOMPARE(nodeNamed(QStringLiteral("Outer")).parent(), nodeNamed(QStringLiteral("Mine")));
    // The other way round is a move: Inner onto the snippet Top lands before it.
    QVERIFY(dropOnto(QStringLiteral("Inner"), QStringLiteral("Top")));
    QCOMPARE(nodeNamed(QStringLiteral("Inner")).parent(), nodeNamed(QStringLiteral("Mine")));
    // The moved node becomes the current one.
    QCOMPARE(tree->currentIndex(), nodeNamed(QStringLiteral("Inner")));
    QTest::mouseClick(m_snippets->findChild<QToolButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Snippets));
    // The file is written when the window closes; Outer, now empty, is written as a self-closing
    // element.
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Mine.xml")),
             QByteArray("<library name=\"Mine\">\r\n"
                        "  <folder name=\"Outer\" />\r\n"
                        "  <folder name=\"Inner\">\r\n"
                        "    <snippet name=\"Deep\" start=\"d\" plain=\"True\" />\r\n"
                        "  </folder>\r\n"
                        "  <snippet name=\"Top\" start=\"t\" plain=\"True\" />\r\n"
                        "</library>\r\n"));
}

void TestFrmSnippets::aDamagedLibraryIsLeftByteForByte()
{
    // The file breaks off in the middle of an element.
    const QByteArray damaged = "<library name=\"Old\">\r\n  <snippet name=\"A\" start=\"a\" plain=\"True\" />\r\n  <snip";
    writeFile(m_folder + QStringLiteral("Old.xml"), damaged);
    writeFile(m_folder + QStringLiteral("Good.xml"), "<library name=\"Good\"/>");
    QString said;
    // The script is set up before the window opens, because the message appears while the
    // libraries are read.
    ModalScript script({answerMessage(said, QMessageBox::Ok)});
    QVERIFY(openSnippets());
    QVERIFY(script.finish());
    // The message starts with the file's full path followed by a line break.
    QVERIFY2(said.startsWith(m_folder + QStringLiteral("Old.xml\r\n")), qPrintable(said));
    QVERIFY(said.contains(QStringLiteral("will not be saved")));
    // What could be read is shown, and may even be changed in the tree.
    QVERIFY(nodeNamed(QStringLiteral("A")).isValid());
    // The library's name is changed through the model, not the tree, so the damaged file has a
    // pending change when the window closes.
    m_snippets->model()->setData(nodeNamed(QStringLiteral("Old")), QStringLiteral("Changed"));
    QTest::keyClick(m_snippets->tree(), Qt::Key_Escape);
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Snippets));
    // Even changed, the damaged file is left exactly as it was read.
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Old.xml")), damaged);
    // The sound library, which was not changed, is still written back, in the spaced form with a
    // line ending.
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Good.xml")), QByteArray("<library name=\"Good\" />\r\n"));
    QVERIFY(!QApplication::activeModalWidget()); // said once, at the start
}

void TestFrmSnippets::newSnippetThroughTheDialog()
{
    writeFile(m_folder + QStringLiteral("Mine.xml"), "<library name=\"Mine\"/>");
    QVERIFY(openSnippets());
    QMenu *menu = contextMenuAt(nodeNamed(QStringLiteral("Mine")));
    QVERIFY(menu);
    ModalScript script({[](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmEditSnippet *>(modal);
        QVERIFY(dialog);
        // Keys go where the focus is only once the dialog is the active
        // window; on a loaded machine that comes a moment after it shows.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Snippet"));
        // The defaults are "Untitled", Replace and Plain ticked, and End disabled while Replace is
        // ticked.
        QCOMPARE(dialog->edDescription->text(), QStringLiteral("Untitled"));
        QVERIFY(dialog->chkReplace->isChecked());
        QVERIFY(dialog->chkPlain->isChecked());
        QVERIFY(!dialog->edEnd->isEnabled());
        QTest::keyClick(dialog->edDescription, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog->edDescription, QStringLiteral("Greeting"));
        // Unticking Replace enables End.
        QTest::mouseClick(dialog->chkReplace, Qt::LeftButton);
        QVERIFY(dialog->edEnd->isEnabled());
        dialog->edStart->setFocus();
        // setFocus takes effect only through the event loop, so the test waits until the focus is
        // inside the dialog.
        QTRY_VERIFY(QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()));
        typeText(QApplication::focusWidget(), QStringLiteral("Dear"));
        // Return in the start field inserts a line break instead of closing the dialog, which
        // gives "Dear&#13;&#10;Sir" in the file.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeText(QApplication::focusWidget(), QStringLiteral("Sir"));
        dialog->edEnd->setFocus();
        typeText(QApplication::focusWidget(), QStringLiteral("Yours"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }});
    QMenu *newMenu = clickMenuEntry(menu, QStringLiteral("New"));
    QVERIFY(newMenu);
    clickMenuEntry(newMenu, QStringLiteral("Snippet..."));
    QVERIFY(script.finish());
    QTRY_VERIFY(nodeNamed(QStringLiteral("Greeting")).isValid());
    // The new snippet becomes the current node.
    QCOMPARE(m_snippets->tree()->currentIndex(), nodeNamed(QStringLiteral("Greeting")));
    // Escape closes the window, and the library is written when it closes.
    QTest::keyClick(m_snippets->tree(), Qt::Key_Escape);
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Snippets));
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Mine.xml")),
             QByteArray("<library name=\"Mine\">\r\n"
                        "  <snippet name=\"Greeting\" start=\"Dear&#13;&#10;Sir\" end=\"Yours\" plain=\"True\" />\r\n"
                        "</library>\r\n"));
}

void TestFrmSnippets::deletingAsksAndRemoves()
{
    writeFile(m_folder + QStringLiteral("Mine.xml"),
              "<library name=\"Mine\">\r\n  <folder name=\"F\">\r\n    <snippet name=\"S\" start=\"s\" plain=\"True\" />\r\n"
              "  </folder>\r\n</library>\r\n");
    QVERIFY(openSnippets());
    QString said;
    {
        // Answering No keeps the snippet.
        ModalScript script({answerMessage(said, QMessageBox::No)});
        clickNode(nodeNamed(QStringLiteral("S")));
        QTest::keyClick(m_snippets->tree(), Qt::Key_Delete);
        QVERIFY(script.finish());
    }
    // The question names the kind of node and its name.
    QCOMPARE(said, QStringLiteral("Are you sure you want to remove the snippet \"S\"?"));
    QVERIFY(nodeNamed(QStringLiteral("S")).isValid());
    {
        ModalScript script({answerMessage(said, QMessageBox::Yes)});
        clickNode(nodeNamed(QStringLiteral("F")));
        // A folder deleted with the side bar's button gets its own wording, which mentions the
        // snippets in it.
        QTest::mouseClick(m_snippets->findChild<QToolButton *>(QStringLiteral("btnDelete")), Qt::LeftButton);
        QVERIFY(script.finish());
    }
    QCOMPARE(said, QStringLiteral("Are you sure you want to remove the folder \"F\" and all snippets in this folder?"));
    QVERIFY(!nodeNamed(QStringLiteral("F")).isValid());
    {
        ModalScript script({answerMessage(said, QMessageBox::Yes)});
        QMenu *menu = contextMenuAt(nodeNamed(QStringLiteral("Mine")));
        QVERIFY(menu);
        clickMenuEntry(menu, QStringLiteral("Delete Library"));
        QVERIFY(script.finish());
    }
    QCOMPARE(said, QStringLiteral("Are you sure you want to remove the library \"Mine\" and all snippets in this library?"));
    // Deleting a library removes its file.
    QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("Mine.xml")));
    // Only New > Library... is left.
    QMenu *menu = contextMenuAt({});
    QVERIFY(menu);
    QStringList visible;
    for (QAction *a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            visible << a->text();
    QCOMPARE(visible, QStringList{QStringLiteral("New")});
    menu->close();
}

void TestFrmSnippets::commandsFollowTheSelectedKind()
{
    writeFile(m_folder + QStringLiteral("Mine.xml"),
              "<library name=\"Mine\">\r\n  <folder name=\"F\" />\r\n  <snippet name=\"S\" start=\"s\" plain=\"True\" />\r\n</library>\r\n");
    QVERIFY(openSnippets());
    // Each menu is closed before the next one is opened.
    auto visibleAt = [&](const QString &node) {
        QMenu *menu = contextMenuAt(nodeNamed(node));
        QStringList visible;
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                visible << a->text();
        menu->close();
        return visible;
    };
    QCOMPARE(visibleAt(QStringLiteral("S")),
             (QStringList{"Insert into document", "New", "Edit Snippet...", "Delete Snippet"}));
    QCOMPARE(visibleAt(QStringLiteral("F")), (QStringList{"New", "Rename Folder", "Delete  Folder"}));
    QCOMPARE(visibleAt(QStringLiteral("Mine")), (QStringList{"New", "Rename Library", "Delete Library"}));
    // The side bar's Edit says what it does.
    clickNode(nodeNamed(QStringLiteral("F")));
    // The side bar's Edit button takes its tooltip from the kind of the selected node, and Insert
    // is disabled for a folder.
    QCOMPARE(m_snippets->findChild<QToolButton *>(QStringLiteral("btnEdit"))->toolTip(), QStringLiteral("Rename Folder"));
    QVERIFY(!m_snippets->findChild<QToolButton *>(QStringLiteral("btnInsert"))->isEnabled());
    // Dock puts the floating window into the left panel.
    QTest::mouseClick(m_snippets->findChild<QToolButton *>(QStringLiteral("btnDock")), Qt::LeftButton);
    // With docking on, Dock moves the window into the left panel as its only tab.
    QCOMPARE(m_form->sidePanels()->LeftPanel()->count(), 1);
}

void TestFrmSnippets::theDockButtonDocksAndFloats_data()
{
    QTest::addColumn<bool>("docks");
    QTest::newRow("docking switched on") << true;
    // The settings' default: the button is off, and a press does nothing.
    QTest::newRow("docking switched off") << false;
}

void TestFrmSnippets::theDockButtonDocksAndFloats()
{
    QFETCH(bool, docks);
    QVERIFY(openSnippets());
    TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::Snippets);
    TSidePanel *left = m_form->sidePanels()->LeftPanel();
    QVERIFY(frame->isWindow());
    const QSize floating = frame->size();
    auto *dock = m_snippets->findChild<QToolButton *>(QStringLiteral("btnDock"));
    // The Dock button's enabled state follows the docking setting that init wrote for this row.
    QCOMPARE(dock->isEnabled(), docks);

    QTest::mouseClick(dock, Qt::LeftButton);
    if (!docks) {
        // With docking off the press changes nothing: the frame stays a window and the panel has
        // no tab and no width.
        QVERIFY(frame->isWindow());
        QCOMPARE(left->count(), 0);
        QCOMPARE(left->width(), 0);
        return;
    }
    // In the left panel, as its selected tab, the panel opened to the
    // window's floating width.
    QVERIFY(!frame->isWindow());
    QCOMPARE(left->currentWidget(), static_cast<QWidget *>(frame));
    QVERIFY(frame->isVisible());
    // The panel opens to the width the window had while it floated.
    QCOMPARE(left->clientWidth(), floating.width());

    // Pressed again it floats at the size it had, and the panel closes.
    QTest::mouseClick(dock, Qt::LeftButton);
    QVERIFY(frame->isWindow());
    QVERIFY(frame->isVisible());
    // Floated again, the frame gets back the size it had before docking.
    QCOMPARE(frame->size(), floating);
    QCOMPARE(left->count(), 0);
    QCOMPARE(left->clientWidth(), 0);
}

void TestFrmSnippets::droppingASnippetOntoADocument_data()
{
    QTest::addColumn<bool>("floating"); // the document floats, else it is a tab
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("text"); // the document afterwards
    QTest::addColumn<int>("caret");

    // 6 for "abcdef", 2 for "Hi", 1 for the line break and 5 for "there" put the caret at 14.
    QTest::newRow("plain, onto a floating document") << true << true << "Hi\r\nthere" << "abcdefHi\r\nthere" << 14;
    // The rich text is a bold "X" as the editor writes it, with its paragraph end.
    QTest::newRow("rich, onto a document in the tab strip")
        << false << false << boldRtf(QStringLiteral("X")) << "abcdefX" << 7;
}

void TestFrmSnippets::droppingASnippetOntoADocument()
{
    QFETCH(bool, floating);
    QFETCH(bool, plain);
    QFETCH(QString, start);
    QFETCH(QString, text);
    QFETCH(int, caret);
    // The snippet sits in folder F, so a folder node is there to test that a folder is refused.
    writeFile(m_folder + QStringLiteral("Mine.xml"),
              "<library name=\"Mine\">\r\n  <folder name=\"F\">\r\n    <snippet name=\"Sig\" start=\""
                  + escaped(start) + "\" plain=\"" + (plain ? "True" : "False")
                  + "\" />\r\n  </folder>\r\n</library>\r\n");

    // The target: "abcdef" typed, the place between "c" and "d" noted, the
    // caret left at the end: the snippet goes in at the caret, as Insert puts
    // it, not where it is let go.
    TDocumentSet *docs = m_form->documents();
    TDockableForm *target = docs->ActiveDocument();
    target->Editor->setFocus();
    QWidget *editor = QApplication::focusWidget();
    typeText(editor, QStringLiteral("abcdef"));
    QTest::keyClick(editor, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor, Qt::Key_Right);
    // The drop point is the caret rectangle between "c" and "d". The caret then moves to the end,
    // so where the text lands shows whether the caret or the drop point was used.
    const QPoint at = target->Editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QTest::keyClick(editor, Qt::Key_End);
    // Float takes the document out of the tab strip into its own window at the given rectangle.
    if (floating)
        docs->Float(target, QRect(520, 200, 360, 260));
    // Another document is the active one while the snippet is dragged.
    QVERIFY(pressKey(m_form.get(), Qt::Key_N, Qt::ControlModifier));
    QVERIFY(docs->ActiveDocument() != target);
    QVERIFY(openSnippets());

    // What the tree's drag carries, over the target's editor: a folder is
    // refused, the snippet taken.
    QWidget *viewport = target->Editor->viewport();
    std::unique_ptr<QMimeData> folder(m_snippets->model()->mimeData({nodeNamed(QStringLiteral("F"))}));
    QDragEnterEvent folderEnter(at, Qt::CopyAction, folder.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &folderEnter);
    QDragMoveEvent folderMove(at, Qt::CopyAction, folder.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &folderMove);
    // The folder is refused at the move event.
    QVERIFY(!folderMove.isAccepted());
    // Leave ends the folder drag before the snippet drag begins.
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);

    std::unique_ptr<QMimeData> snippet(m_snippets->model()->mimeData({nodeNamed(QStringLiteral("Sig"))}));
    QDragEnterEvent enter(at, Qt::CopyAction, snippet.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, snippet.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, snippet.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    // The drop reports a copy, not a move.
    QCOMPARE(drop.dropAction(), Qt::CopyAction); // the tree keeps its snippet

    QCOMPARE(target->Editor->text(), text);
    QCOMPARE(target->Editor->textCursor().position(), caret);
    // The drop makes the target the active document and gives its editor the focus.
    QCOMPARE(docs->ActiveDocument(), target);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(target->Editor));
    QVERIFY(nodeNamed(QStringLiteral("Sig")).isValid());
    if (!plain) {
        QTextCursor c(target->Editor->document());
        // The format before position 7 is that of the "X", which has to be bold.
        c.setPosition(7); // after the "X"
        QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
    }
}

void TestFrmSnippets::thePopUpAtTheCaret()
{
    // Two snippets in one folder: "One" inserts "1" and "Two" inserts "22".
    const QByteArray library = "<library name=\"Mine\">\r\n  <folder name=\"F\">\r\n"
                               "    <snippet name=\"One\" start=\"1\" plain=\"True\" />\r\n"
                               "    <snippet name=\"Two\" start=\"22\" plain=\"True\" />\r\n"
                               "  </folder>\r\n</library>\r\n";
    writeFile(m_folder + QStringLiteral("Mine.xml"), library);
    TDockableForm *doc = m_form->documents()->ActiveDocument();
    doc->Editor->setFocus();
    QWidget *editor = QApplication::focusWidget();
    typeText(editor, QStringLiteral("ab"));
    // The caret rectangle is in viewport coordinates, so its bottom-left corner is mapped to the
    // screen, where the popup is expected.
    const QRect caret = doc->Editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint below = doc->Editor->viewport()->mapToGlobal(caret.bottomLeft());

    auto popUp = [&]() -> TToolWindow * {
        // Ctrl+Shift+Space opens the window as a popup instead of the plain Ctrl+Space window.
        if (!pressKey(m_form.get(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier))
            return nullptr;
        TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::Snippets);
        auto inFrame = [frame] { return QApplication::focusWidget() && frame->isAncestorOf(QApplication::focusWidget()); };
        // The popup counts as open only once the focus is inside its frame, which may take up to
        // 2000 ms.
        if (!frame || !QTest::qWaitFor(inFrame, 2000))
            return nullptr;
        return frame;
    };

    // Shown just below the caret, floating, with the keys in its tree.
    TToolWindow *frame = popUp();
    QVERIFY(frame);
    QVERIFY(frame->isWindow());
    QVERIFY(frame->isPopUp());
    // A tolerance of 4 pixels is allowed on each edge.
    QVERIFY(qAbs(frame->geometry().top() - below.y()) <= 4);
    QVERIFY(qAbs(frame->geometry().left() - below.x()) <= 4);
    // Right opens the library and its only folder; Down three times to "Two".
    QWidget *keys = QApplication::focusWidget();
    QTest::keyClick(keys, Qt::Key_Right);
    // From the library node, Down goes to F, then One, then Two.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Return);
    // "22" goes in at the caret after "ab", and the caret ends after it, at 4.
    QCOMPARE(doc->Editor->text(), QStringLiteral("ab22"));
    QCOMPARE(doc->Editor->textCursor().position(), 4);
    // It closed as the document took the focus back, and wrote its library.
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Snippets));
    QTRY_COMPARE(QApplication::focusWidget(), editor);

    // Esc closes it and nothing is inserted; the keys are the document's again.
    frame = popUp();
    QVERIFY(frame);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Snippets));
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(doc->Editor->text(), QStringLiteral("ab22"));
    // Nothing changed in the tree, and the library file is byte for byte what the test wrote.
    QCOMPARE(fileBytes(m_folder + QStringLiteral("Mine.xml")), library);

    // The focus going back to the document closes it too.
    frame = popUp();
    QVERIFY(frame);
    // The main form is activated first so setFocus can move the focus back to the document.
    m_form->activateWindow();
    doc->Editor->setFocus();
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::Snippets));
}

QTEST_MAIN(TestFrmSnippets)
#include "tst_frmsnippets.moc"
