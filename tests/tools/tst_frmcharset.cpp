// The Character Map as a user meets it: opened from the Insert menu in the
// font at the caret, a character clicked and inserted with Enter, the HTML
// toggle, the special symbols, Copy, the magnifier, docking and Escape.
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "app/panels/SidePanels.h"
#include "app/panels/ToolWindow.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "settings/SettingsStore.h"
#include "tools/FrmCharset.h"
#include "tools/UnicodePage.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// Each private slot is one test; QtTest calls initTestCase once before all of them, and init
// before and cleanup after every test.
class TestFrmCharset : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void opensInTheFontAtTheCaret();
    void clickedCharacterInsertedWithEnter();
    void htmlFormsInserted();
    void specialSymbolsInsertAndCopy();
    void magnifierFollowsThePointer();
    void dockAndEscape();
    void unicodePageFindsAndInserts();

private:
    // Opens the map through the Insert menu, as a user would, and records it in m_map; returns
    // null if the menu item could not be clicked or no map widget sits in the tool window.
    TfrmCharset *openMap();
    // Looked up again on every call through the active document, so it follows whichever document
    // is current.
    TRichEditPro *editor() const { return m_form->documents()->ActiveDocument()->Editor; }
    QToolButton *button(const char *name) const
    {
        return m_map->findChild<QToolButton *>(QLatin1String(name));
    }
    // A click on the grid's cell of a code, as the user picks it.
    void clickCode(int code)
    {
        QTableWidget *grid = m_map->grid();
        // The grid starts at code 32 with 16 columns. Code 169 gives 137, so row 8, column 9; code
        // 255 gives row 13, column 15, the last cell. Codes below 32 give no cell.
        const int row = (code - 32) / 16, column = (code - 32) % 16;
        // visualRect is in viewport coordinates, which is why the click goes to the viewport and
        // not to the table.
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Holds the user folders for the whole run, so it must outlive every form the tests build.
    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    // Points into the form's widget tree and is valid only while m_form lives, so cleanup clears
    // it.
    TfrmCharset *m_map = nullptr;
};

void TestFrmCharset::initTestCase()
{
    useTemporaryUserFolders(m_dir);
}

void TestFrmCharset::init()
{
    {
        // Scoped so the store is synced and destroyed before the main form is built below.
        TSettingsStore store;
        store.writeBool(QStringLiteral("Docking"), QStringLiteral("CharacterMap"), true);
        // dockAndEscape relies on this starting state: the map opens as its own window with
        // btnDock unchecked.
        store.writeBool(QStringLiteral("Windows"), QStringLiteral("CharacterMap"), false);
        QVERIFY(store.sync());
    }
    m_form = std::make_unique<TMainForm>();
    m_form->resize(1000, 700);
    m_form->show();
    // Clicks and visualRect positions need a window that is shown and mapped.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestFrmCharset::cleanup()
{
    if (m_form) {
        // Every document is marked unmodified, so the text the tests typed is not left as a
        // pending change when the form closes.
        for (TDockableForm *doc : m_form->documents()->DocumentList())
            doc->Editor->document()->setModified(false);
        m_form->close();
    }
    // Deleting the form also deletes the map, which is why m_map is reset next.
    m_form.reset();
    m_map = nullptr;
}

TfrmCharset *TestFrmCharset::openMap()
{
    QMenu *insert = m_form->actions()->menu(QStringLiteral("InsertMenu"));
    if (!clickMenuItem(m_form->menuBar(), insert, m_form->actions()->action(QStringLiteral("InsertCharacter"))))
        return nullptr;
    TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::CharacterMap);
    m_map = frame ? frame->findChild<TfrmCharset *>() : nullptr;
    // A fixed size keeps the grid cells laid out where visualRect reports them.
    if (m_map)
        m_map->resize(480, 360);
    return m_map;
}

void TestFrmCharset::opensInTheFontAtTheCaret()
{
    editor()->setFocus();
    typeText(editor(), QStringLiteral("serif"));
    // Shift+Home selects the typed word so the font applies to it. End then collapses the
    // selection and leaves the caret after text in that font.
    QTest::keyClick(editor(), Qt::Key_Home, Qt::ShiftModifier);
    TCharAttributes a = editor()->selAttributes();
    a.name = QStringLiteral("DejaVu Serif");
    editor()->setSelAttributes(a);
    QTest::keyClick(editor(), Qt::Key_End);
    QVERIFY(openMap());
    TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::CharacterMap);
    QCOMPARE(m_map->gridFont(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(frame->Path(), QStringLiteral("Character Map - DejaVu Serif"));
    QCOMPARE(m_map->grid()->item(0, 0)->text(), QStringLiteral(" "));
    QCOMPARE(m_map->grid()->item(13, 15)->text(), QStringLiteral("\u00FF"));
    QCOMPARE(m_map->pages()->tabText(0), QStringLiteral("Symbols"));
    QCOMPARE(m_map->pages()->tabText(1), QStringLiteral("Special Symbols"));

    // Font... picks another face: the grid and the caption follow.
    m_map->chooseFont = [](const QFont &) { return QStringLiteral("DejaVu Sans Mono"); };
    // chooseFont was replaced just above, so no font dialog opens and the click takes the face it
    // returns.
    QTest::mouseClick(button("btnFont"), Qt::LeftButton);
    QCOMPARE(m_map->gridFont(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(frame->Path(), QStringLiteral("Character Map - DejaVu Sans Mono"));
}

void TestFrmCharset::clickedCharacterInsertedWithEnter()
{
    editor()->setFocus();
    typeText(editor(), QStringLiteral("(C) 2026"));
    // The selection covers positions 0 to 3. The insert replaces "(C)" with one character, and the
    // caret lands at 1.
    editor()->setSelection(0, 3); // "(C)"
    QVERIFY(openMap());
    clickCode(169);
    QTest::keyClick(m_map->grid(), Qt::Key_Return);
    QCOMPARE(editor()->text(), QStringLiteral("\u00A9 2026"));
    QCOMPARE(editor()->textCursor().position(), 1);
    QVERIFY(!editor()->textCursor().hasSelection());
    // In the grid's font; one undo takes it back.
    QTextCursor c(editor()->document());
    // charFormat reads the character before the position, so position 1 gives the format of the
    // inserted ©.
    c.setPosition(1);
    QCOMPARE(c.charFormat().fontFamilies().toStringList().value(0), m_map->gridFont());
    // A single undo restores the text, so replacing the selection and inserting form one undo
    // step.
    editor()->document()->undo();
    QCOMPARE(editor()->text(), QStringLiteral("(C) 2026"));
}

void TestFrmCharset::htmlFormsInserted()
{
    editor()->setFocus();
    QVERIFY(openMap());
    QTest::mouseClick(button("btnHtml"), Qt::LeftButton);
    QVERIFY(button("btnHtml")->isChecked());
    // 60 is "<" and 233 is é, and each has a named entity; 151 comes out in the numeric form
    // &#151;. The single click makes the code current, and the double-click on the current cell
    // inserts it.
    for (int code : {60, 233, 151}) {
        clickCode(code);
        QTest::mouseDClick(m_map->grid()->viewport(), Qt::LeftButton, {},
                           m_map->grid()->visualRect(m_map->grid()->currentIndex()).center());
    }
    QCOMPARE(editor()->text(), QStringLiteral("&lt;&eacute;&#151;"));
}

void TestFrmCharset::specialSymbolsInsertAndCopy()
{
    editor()->setFocus();
    QVERIFY(openMap());
    m_map->pages()->setCurrentIndex(1);
    QTreeWidget *list = m_map->list();
    // The Special Symbols list holds 18 rows, with the symbol's name in column 1 and its shortcut
    // in column 2.
    QCOMPARE(list->topLevelItemCount(), 18);
    QCOMPARE(list->topLevelItem(2)->text(1), QStringLiteral("Nonbreaking Hyphen"));
    QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("Ctrl+Shift+-"));
    // Nothing selected: nothing to insert.
    QTest::mouseClick(button("btnInsert"), Qt::LeftButton);
    QCOMPARE(editor()->text(), QString());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(2)).center());
    QTest::mouseClick(button("btnCopy"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\u2013"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(editor()->text(), QStringLiteral("\u2011"));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(5)).center());
    // HTML was off until now, so this click turns it on and Copy gives the named entity.
    QTest::mouseClick(button("btnHtml"), Qt::LeftButton);
    QTest::mouseClick(button("btnCopy"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("&copy;"));
    QTest::mouseClick(button("btnInsert"), Qt::LeftButton);
    // The new entity follows the earlier hyphen, because the caret stayed after it.
    QCOMPARE(editor()->text(), QStringLiteral("\u2011&copy;"));
}

void TestFrmCharset::magnifierFollowsThePointer()
{
    QVERIFY(openMap());
    QTableWidget *grid = m_map->grid();
    const QPoint at = grid->visualRect(grid->model()->index(8, 9)).center(); // 169
    // Only the press shows the magnifier. It shows the character under the pointer while the
    // pointer itself is hidden.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(m_map->magnifier()->isVisible());
    QCOMPARE(m_map->magnifier()->text(), QStringLiteral("\u00A9"));
    // The keystroke is given as the code in four digits, with a leading zero.
    QCOMPARE(m_map->magnifier()->toolTip(), QStringLiteral("Keystroke: Alt+0169"));
    QCOMPARE(grid->viewport()->cursor().shape(), Qt::BlankCursor);
    const QPoint next = grid->visualRect(grid->model()->index(8, 10)).center(); // 170
    // The event is built by hand so that the move carries the held left button, as in a drag; the
    // magnifier then follows to code 170.
    QMouseEvent move(QEvent::MouseMove, next, grid->viewport()->mapToGlobal(next), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QCOMPARE(m_map->magnifier()->text(), QStringLiteral("\u00AA"));
    // Allows two pixels for rounding between the magnifier's centre and the cell's centre.
    QVERIFY((m_map->magnifier()->geometry().center() - next).manhattanLength() <= 2); // centred on it
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, next);
    QVERIFY(!m_map->magnifier()->isVisible());
    QCOMPARE(grid->viewport()->cursor().shape(), Qt::ArrowCursor);
}

void TestFrmCharset::dockAndEscape()
{
    QVERIFY(openMap());
    TToolWindow *frame = m_form->sidePanels()->toolWindow(ToolId::CharacterMap);
    QVERIFY(frame->isWindow());
    QVERIFY(!button("btnDock")->isChecked());
    QTest::mouseClick(button("btnDock"), Qt::LeftButton);
    // QTRY_ polls the event loop, since the frame may move into the side panel only after the
    // click returns.
    QTRY_VERIFY(!frame->isWindow());
    QTRY_VERIFY(button("btnDock")->isChecked());
    QTest::keyClick(m_map->grid(), Qt::Key_Escape);
    // Escape in the grid removes the tool window, so the lookup returns null.
    QTRY_VERIFY(!m_form->sidePanels()->toolWindow(ToolId::CharacterMap));
}

// Builds the application object and runs every slot. The moc include supplies the Q_OBJECT code
// for a class declared in a .cpp file.
QTEST_MAIN(TestFrmCharset)
#include "tst_frmcharset.moc"

// The Unicode page: the blocks the grid font draws, a block shown whole,
// a character found by typing part of its name, and Enter inserting it as
// a character or, with HTML on, as a numeric reference.
void TestFrmCharset::unicodePageFindsAndInserts()
{
    editor()->setFocus();
    QVERIFY(openMap());
    // Set directly rather than through the Font dialog, so the blocks listed come from this face.
    m_map->setGridFont(QStringLiteral("DejaVu Sans"));
    QCOMPARE(m_map->pages()->tabText(2), QStringLiteral("Unicode"));
    m_map->pages()->setCurrentIndex(2);
    TUnicodePage *page = m_map->unicodePage();
    // Polled, because the block list may fill only after the page is shown.
    QTRY_VERIFY(page->blockList()->count() > 20);
    QCOMPARE(page->blockList()->itemText(0), QStringLiteral("Basic Latin"));
    QVERIFY(page->blockList()->findText(QStringLiteral("Cyrillic")) >= 0);
    QCOMPARE(page->grid()->model()->index(0, 0).data().toString(), QStringLiteral(" "));
    // The name label follows the current cell, here the first cell of Basic Latin.
    QCOMPARE(page->nameLabel()->text(), QStringLiteral("U+0020 SPACE"));

    // Cyrillic, chosen in the list: its first letters in the grid.
    page->blockList()->setFocus();
    page->blockList()->setCurrentIndex(page->blockList()->findText(QStringLiteral("Cyrillic")));
    // The Cyrillic block starts at U+0400, so that code is its first cell.
    QCOMPARE(page->grid()->model()->index(0, 0).data().toString(), QStringLiteral("\u0400"));

    // Typed words find the character; Enter goes to it, Enter inserts it.
    page->findField()->setFocus();
    // The words are typed in lower case, yet they find the upper-case name CYRILLIC CAPITAL LETTER
    // ZHE.
    QTest::keyClicks(page->findField(), QStringLiteral("cyrillic capital zhe"));
    QTest::keyClick(page->findField(), Qt::Key_Return);
    QCOMPARE(page->grid()->currentIndex().data().toString(), QStringLiteral("\u0416"));
    QCOMPARE(page->nameLabel()->text(), QStringLiteral("U+0416 CYRILLIC CAPITAL LETTER ZHE"));
    // The first Enter moved to the found cell; this second one, in the grid, inserts U+0416.
    QTest::keyClick(page->grid(), Qt::Key_Return);
    QCOMPARE(editor()->text(), QStringLiteral("\u0416"));

    QTest::mouseClick(button("btnHtml"), Qt::LeftButton);
    const QPoint cell = page->grid()->visualRect(page->grid()->currentIndex()).center();
    QTest::mouseClick(page->grid()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(page->grid()->viewport(), Qt::LeftButton, {}, cell);
    // U+0416 is 4×256 + 1×16 + 6 = 1046 in decimal, so with HTML on the entity &#1046; is inserted
    // after the earlier Ж.
    QCOMPARE(editor()->text(), QStringLiteral("\u0416&#1046;"));
    QTest::mouseClick(button("btnCopy"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("&#1046;"));

    // Nothing has that name: an empty grid says so, and Insert does nothing.
    page->findField()->selectAll();
    QTest::keyClicks(page->findField(), QStringLiteral("qqqq zzzz"));
    QTest::keyClick(page->findField(), Qt::Key_Return);
    // An empty grid leaves no current cell, so the Insert click below has nothing to insert.
    QCOMPARE(page->grid()->model()->rowCount(), 0);
    QCOMPARE(page->nameLabel()->text(), QStringLiteral("No character has that name."));
    QTest::mouseClick(button("btnInsert"), Qt::LeftButton);
    QCOMPARE(editor()->text(), QStringLiteral("\u0416&#1046;"));
}
