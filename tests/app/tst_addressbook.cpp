// The address book as the user meets it: opened from the Tools menu beside
// a document, its tool bar, keys and column headers, the contacts typed into
// the document by Insert or by dropping them on it, and the bytes of
// "Contacts.xml" when it closes.
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "app/mail/ContactListView.h"
#include "app/mail/FrmBook.h"
#include "app/mail/MailCommands.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "mail/ContactList.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Three contacts in unsorted order with CRLF endings. Capital and small first letters in both
// columns make sorting by character code differ from a case-blind sort.
const QByteArray kThree = "<contact address=\"zed@example.org\" description=\"alpha\" />\r\n"
                          "<contact address=\"ann@example.org\" description=\"Zulu\" />\r\n"
                          "<contact address=\"Bob@example.org\" description=\"bravo\" />\r\n";

// The button of a tool bar command, clicked.
void clickTool(TfrmBook *book, const char *name)
{
    QWidget *button = book->toolBar()->widgetForAction(book->command(QLatin1String(name)));
    // A failed QVERIFY here returns only from this helper, but the calling test is already marked
    // failed.
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A row clicked, with Ctrl to add it to the selection.
void clickRow(TfrmBook *book, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTreeWidget *list = book->list();
    // Clicks the centre of the row's rectangle in the viewport, so the row must be on screen.
    const QRect place = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, place.center());
}

QStringList addresses(TfrmBook *book)
{
    // Addresses in the book's current order, which the sort and remove tests compare.
    QStringList all;
    for (const TContact &c : book->contacts())
        all << c.address;
    return all;
}

// The message box's answer as the user clicks it; its text kept.
ModalScript::Step answer(QMessageBox::StandardButton button, QString *text = nullptr)
{
    // Builds a script step for a message box. When `text` is given, the box's text is copied there
    // before the button is clicked.
    return [button, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        if (text)
            *text = box->text();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
}

} // namespace

class TstAddressBook : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // One main form shared by all tests, created in initTestCase and destroyed in cleanupTestCase.
    std::unique_ptr<TMainForm> m_form;

    QString contactsFile() const { return TContactList::fileIn(m_form->settings().ContactsFolder); }

    // The book opened from the Tools menu over a fresh document holding `text`.
    TfrmBook *openBook(const QByteArray &contacts, const QString &text = QString())
    {
        // The folder and the contacts file are written before the book opens, so the book starts
        // from these bytes.
        QDir().mkpath(QFileInfo(contactsFile()).absolutePath());
        writeFile(contactsFile(), contacts);
        TRichEditPro *e = m_form->documents()->ActiveDocument()->Editor;
        e->setText(text);
        e->setFocus();
        QMenu *tools = m_form->actions()->menu("ToolsMenu");
        if (!clickMenuItem(m_form->menuBar(), tools, menuEntry(tools, "&Address Book...")))
            return nullptr;
        TfrmBook *book = nullptr;
        // `book` is assigned inside the wait. Every failure returns null, which the callers check
        // with QVERIFY(book).
        if (!QTest::qWaitFor([&] { return (book = m_form->mail()->book()) && book->isVisible(); }))
            return nullptr;
        book->activateWindow();
        if (!QTest::qWaitForWindowActive(book))
            return nullptr;
        return book;
    }

    QString docText() const { return m_form->documents()->ActiveDocument()->Editor->text(); }

private Q_SLOTS:
    void initTestCase()
    {
        useTemporaryUserFolders(m_dir);
        m_form = std::make_unique<TMainForm>();
        m_form->documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void cleanupTestCase() { m_form.reset(); }

    void cleanup()
    {
        // A book left open by a failed test is closed, and the wait lasts until it is gone, so the
        // next openBook gets a fresh window.
        if (TfrmBook *book = m_form->mail()->book())
            book->close();
        QTRY_VERIFY(!m_form->mail()->book());
    }

    // Two rows chosen with the mouse, Enter: "a, b" in list order replaces
    // the document's selection, the caret behind it; the window closes and
    // the file is written back as it was.
    void insertIntoDocument()
    {
        TfrmBook *book = openBook(kThree, "Dear X, hello");
        QVERIFY(book);
        QCOMPARE(book->windowTitle(), QStringLiteral("Address Book"));
        QVERIFY(book->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!book->isModal());
        QCOMPARE(book->list()->headerItem()->text(0), QStringLiteral("E-Mail Address"));
        QCOMPARE(book->list()->headerItem()->text(1), QStringLiteral("Description"));
        QCOMPARE(addresses(book), (QStringList{"zed@example.org", "ann@example.org", "Bob@example.org"}));
        // The first contact is selected and fills the two fields.
        QCOMPARE(book->edAddress()->text(), QStringLiteral("zed@example.org"));
        QCOMPARE(book->edDescription()->text(), QStringLiteral("alpha"));
        // Opening again brings the same window forward.
        m_form->actions()->action("ToolsBook")->trigger();
        QCOMPARE(m_form->findChildren<TfrmBook *>().size(), 1);

        // Index 5 of "Dear X, hello" is the X, selected alone to be replaced.
        m_form->documents()->ActiveDocument()->Editor->setSelection(5, 1); // the "X"
        clickRow(book, 2);
        // Bob is clicked first, yet the expected text puts zed first, which is list order rather
        // than click order.
        clickRow(book, 0, Qt::ControlModifier);
        QTest::keyClick(book->list(), Qt::Key_Return);
        QTRY_VERIFY(!m_form->mail()->book());
        QCOMPARE(docText(), QStringLiteral("Dear zed@example.org, Bob@example.org, hello"));
        QCOMPARE(m_form->documents()->ActiveDocument()->Editor->textCursor().position(), 37);
        // Only the selection changed, so the file is written back byte for byte as kThree.
        QCOMPARE(fileBytes(contactsFile()), kThree);
    }

    // Add, type into the two fields, Close: the new contact in the file.
    void addAndEdit()
    {
        TfrmBook *book = openBook("<contact address=\"first@example.org\" description=\"\" />\r\n");
        QVERIFY(book);
        QWidget *fields = book->findChild<QWidget *>("pnlEdit");
        // The field panel starts hidden, and tbiEdit shows and hides it in turn.
        QVERIFY(!fields->isVisible());
        clickTool(book, "tbiEdit");
        QVERIFY(fields->isVisible());
        clickTool(book, "tbiEdit");
        QVERIFY(!fields->isVisible());

        clickTool(book, "tbiAdd");
        QVERIFY(fields->isVisible());
        // Add also shows the panel, checks tbiEdit and moves the focus into the address field.
        QVERIFY(book->command("tbiEdit")->isChecked());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(book->edAddress()));
        // Ctrl+A selects whatever the new entry holds, so the typed address replaces it.
        QTest::keyClick(book->edAddress(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(book->edAddress(), "new@example.org");
        // The new row, after the single existing contact, follows the field as it is typed.
        QCOMPARE(book->list()->topLevelItem(1)->text(0), QStringLiteral("new@example.org"));
        book->edDescription()->setFocus();
        typeText(book->edDescription(), QString::fromUtf8("Amy & \"Co\" <Müller>"));
        clickTool(book, "tbiClose");
        QTRY_VERIFY(!m_form->mail()->book());
        // &, " and the angle brackets are written as entities, and the non-ASCII letter as its
        // UTF-8 bytes.
        QCOMPARE(fileBytes(contactsFile()),
                 QByteArray("<contact address=\"first@example.org\" description=\"\" />\r\n"
                            "<contact address=\"new@example.org\" description=\"Amy &amp; &quot;Co&quot; "
                            "&lt;M\xc3\xbcller&gt;\" />\r\n"));
    }

    // Delete asks; No keeps, Yes removes every selected contact.
    void removeContacts()
    {
        TfrmBook *book = openBook(kThree);
        QVERIFY(book);
        // Rows 0 and 2 are selected, leaving ann as the only row kept after the Yes.
        clickRow(book, 0);
        clickRow(book, 2, Qt::ControlModifier);
        {
            QString asked;
            ModalScript script({answer(QMessageBox::No, &asked)});
            QTest::keyClick(book->list(), Qt::Key_Delete);
            QVERIFY(script.finish());
            // The Delete key and tbiRemove ask the same question, and No leaves all three
            // contacts.
            QCOMPARE(asked, QStringLiteral("Are you sure you want to remove the selected contact(s)?"));
        }
        QCOMPARE(book->contacts().size(), 3);
        {
            ModalScript script({answer(QMessageBox::Yes)});
            clickTool(book, "tbiRemove");
            QVERIFY(script.finish());
        }
        QCOMPARE(addresses(book), QStringList{"ann@example.org"});
        // Escape in the list closes the window, which writes the file.
        QTest::keyClick(book->list(), Qt::Key_Escape);
        QTRY_VERIFY(!m_form->mail()->book());
        QCOMPARE(fileBytes(contactsFile()), QByteArray("<contact address=\"ann@example.org\" description=\"Zulu\" />\r\n"));
    }

    // A click on a column header asks; Yes sorts by character codes.
    void sortByColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("order");
        // By character code "B" (66) comes before "a" (97) and "z", giving Bob, ann, zed.
        QTest::newRow("addresses") << 0 << "Sort by addresses?"
                                   << QStringList{"Bob@example.org", "ann@example.org", "zed@example.org"};
        // "Zulu" sorts before "alpha" and "bravo" because capitals come first, which puts ann
        // first and Bob last.
        QTest::newRow("descriptions, capital Z first")
            << 1 << "Sort by descriptions?" << QStringList{"ann@example.org", "zed@example.org", "Bob@example.org"};
    }
    void sortByColumns()
    {
        QFETCH(int, column);
        QFETCH(QString, question);
        QFETCH(QStringList, order);
        TfrmBook *book = openBook(kThree);
        QVERIFY(book);
        QHeaderView *header = book->list()->header();
        // 10 pixels into the column's header section, at half its height.
        const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
        {
            // The first click is answered No and must leave the order as loaded. The second is
            // answered Yes, and its question is checked.
            ModalScript script({answer(QMessageBox::No)});
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(script.finish());
        }
        QCOMPARE(addresses(book), (QStringList{"zed@example.org", "ann@example.org", "Bob@example.org"}));
        QString asked;
        ModalScript script({answer(QMessageBox::Yes, &asked)});
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(script.finish());
        QCOMPARE(asked, question);
        QCOMPARE(addresses(book), order);
    }

    // Import... with the file named in its dialog appends what it finds.
    void importFromFile()
    {
        const QString source = m_dir.filePath("people.txt");
        writeFile(source, "Mail ann@x.org or bob@y.com.\r\nOr @ home.\n");
        TfrmBook *book = openBook("<contact address=\"first@example.org\" description=\"me\" />\r\n");
        QVERIFY(book);
        QString title;
        QStringList filters;
        ModalScript script({[&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            typeFileName(dialog, source);
        }});
        clickTool(book, "tbiImport");
        QVERIFY(script.finish());
        // The expected title ends with a space.
        QCOMPARE(title, QStringLiteral("Import Address Book "));
        QCOMPARE(filters.size(), 4);
        QCOMPARE(filters.first(), QStringLiteral("Text Files (*.txt)"));
        // The found addresses are appended after the existing contact, in the order they occur in
        // the file.
        QTRY_COMPARE(addresses(book), (QStringList{"first@example.org", "ann@x.org", "bob@y.com.", "@"}));
        clickTool(book, "tbiClose");
        QTRY_VERIFY(!m_form->mail()->book());
        // Imported contacts are saved with an empty description.
        QVERIFY(fileBytes(contactsFile()).endsWith("<contact address=\"@\" description=\"\" />\r\n"));
    }

    // Contacts dragged onto another document: that one becomes active and
    // takes them at its caret, as Insert puts them.
    void dropOntoDocument()
    {
        TDocumentSet *docs = m_form->documents();
        TDockableForm *target = docs->ActiveDocument();
        TfrmBook *book = openBook(kThree, "To: ");
        QVERIFY(book);
        // The caret is put after "To: " in the first document; then a new tab takes over as the
        // active document.
        target->Editor->setSelection(4, 0);
        docs->NewTab(TDockableForm::untitledName());
        QVERIFY(docs->ActiveDocument() != target);
        clickRow(book, 1);
        clickRow(book, 2, Qt::ControlModifier);
        QTreeWidget *list = book->list();
        // The model returns new mime data that no QDrag takes, so the test owns and frees it.
        std::unique_ptr<QMimeData> data(list->model()->mimeData(list->selectionModel()->selectedRows()));
        QVERIFY(TContactListView::isContactDrag(data.get()));
        QWidget *viewport = target->Editor->viewport();
        const QPoint at(20, 5);
        // Enter, move and drop are sent straight to the first document's viewport, as a drag there
        // would deliver them. The move must be accepted before the drop.
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QVERIFY(move.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
        QVERIFY(drop.isAccepted());
        // The drop makes its target active again and inserts the two addresses at its caret,
        // joined by ", ".
        QCOMPARE(docs->ActiveDocument(), target);
        QCOMPARE(target->Editor->text(), QStringLiteral("To: ann@example.org, Bob@example.org"));
        QTRY_VERIFY(!m_form->mail()->book());
        // The first document is closed, leaving the new tab for later tests.
        docs->Close(target);
    }

    // Nothing selected: Insert puts nothing in place of the selection.
    void insertNothing()
    {
        TfrmBook *book = openBook(kThree, "keep this");
        QVERIFY(book);
        book->list()->clearSelection();
        // "keep " (5 characters) is selected; with no contact chosen Insert removes it, leaving
        // "this".
        m_form->documents()->ActiveDocument()->Editor->setSelection(0, 5);
        clickTool(book, "tbiInsert");
        QTRY_VERIFY(!m_form->mail()->book());
        QCOMPARE(docText(), QStringLiteral("this"));
    }

    // The columns share the list's width, 0.48 and 0.52, at every size.
    void columnsFollowTheWidth()
    {
        TfrmBook *book = openBook(kThree);
        QVERIFY(book);
        for (int width : {300, 517, 800}) {
            book->resize(width, 300);
            // The width is re-read for each size, because the columns follow the viewport rather
            // than the window.
            const int client = book->list()->viewport()->width();
            // QTRY waits for the resize to reach the columns. For a viewport of 515, 0.48 gives
            // 247.2, so 247, and 0.52 gives 267.8, so 268; together they fill the 515.
            QTRY_COMPARE(book->list()->columnWidth(0), qRound(client * 0.48));
            QCOMPARE(book->list()->columnWidth(1), int(std::nearbyint(client * 0.52)));
        }
        // The window cannot be made smaller than 250 by 200.
        QCOMPARE(book->minimumSize(), QSize(250, 200));
    }
};

QTEST_MAIN(TstAddressBook)
#include "tst_addressbook.moc"
