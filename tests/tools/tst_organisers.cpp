// Edit Bookmarks and Remove Template(s) as the user meets them: bookmarks
// added with Ctrl+D on a real file, the organiser opened from the Edit menu,
// names chosen with the mouse; templates as real files, the question
// answered in the real message box.
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/StoreMenus.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "settings/SettingsStore.h"
#include "tools/FrmBookmarks.h"
#include "tools/FrmTemplate.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Each test function gets a new main window, created in init and destroyed in cleanup; bookmarks
// and template files live under m_dir.
class TestOrganisers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void deletingTwoBookmarksRemovesBothKeys();
    void openGoesToTheBookmarkedPlace();
    void removeTemplatesAsksFirst();

private:
    void addBookmarks(const QString &file, const QStringList &names);
    TfrmBookmarks *openOrganizer();
    // Returns the item texts in row order, which is how the tests compare what the list shows.
    static QStringList listed(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static void clickItem(QListWidget *list, int row, Qt::KeyboardModifiers modifiers = {})
    {
        // Clicks the centre of the row's rectangle inside the viewport; with Qt::ControlModifier,
        // the click adds the row to the selection instead of replacing it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
    }
    QByteArray settingsBytes()
    {
        // The store is synced first, so the file on disk holds every bookmark change made so far.
        m_form->store().sync();
        return fileBytes(m_dir.filePath(QStringLiteral("config/Velloran/Quillora.ini")));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
};

void TestOrganisers::initTestCase()
{
    // Runs once before any test function, so the settings file read by settingsBytes lies under
    // m_dir.
    useTemporaryUserFolders(m_dir);
}

void TestOrganisers::init()
{
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestOrganisers::cleanup()
{
    // Clears the modified flag on every open document before closing, so no document is left with
    // unsaved changes when the window is closed and destroyed.
    for (TDockableForm *d : m_form->documents()->DocumentList())
        d->setModified(false);
    m_form->close();
    m_form.reset();
}

void TestOrganisers::addBookmarks(const QString &file, const QStringList &names)
{
    // Two lines of text, so positions 0, 3 and 6 all fall inside the file.
    writeFile(file, "first line\nsecond line\n");
    QVERIFY(m_form->files()->OpenDocument(file, DocumentFormat::TXT));
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        // Replaces the name prompt with a function that answers the current name; the name is
        // captured by value because the function outlives this loop pass.
        m_form->stores()->askText = [name](const QString &, const QString &, const QString &) { return name; };
        // The caret is placed at 3 * i, so the bookmarks in a list such as {"alpha", "beta",
        // "gamma"} sit at 0, 3 and 6.
        m_form->documents()->ActiveDocument()->Editor->setSelection(3 * i, 0);
        QVERIFY(pressKey(m_form.get(), Qt::Key_D, Qt::ControlModifier));
    }
}

TfrmBookmarks *TestOrganisers::openOrganizer()
{
    // Opened through the Edit menu, as a user would; a failed click returns nullptr at once.
    if (!clickMenuItem(m_form->menuBar(), m_form->actions()->menu(QStringLiteral("EditMenu")),
                       m_form->actions()->action(QStringLiteral("EditOrganizeBookmarks"))))
        return nullptr;
    TfrmBookmarks *window = nullptr;
    // The organiser is not modal, so the helper polls until a TfrmBookmarks child exists and is
    // visible; if qWaitFor times out, the result is nullptr.
    const bool shown = QTest::qWaitFor([&] {
        window = m_form->findChild<TfrmBookmarks *>();
        return window && window->isVisible();
    });
    return shown ? window : nullptr;
}

void TestOrganisers::deletingTwoBookmarksRemovesBothKeys()
{
    addBookmarks(m_dir.filePath(QStringLiteral("marked.txt")), {"alpha", "beta", "gamma"});
    // Proves the bookmark reached the settings file before the organiser is used, so its later
    // absence means the deletion removed it.
    QVERIFY(settingsBytes().contains("beta"));
    TfrmBookmarks *window = openOrganizer();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Edit Bookmarks"));
    QListWidget *list = window->list();
    QCOMPARE(listed(list), (QStringList{"alpha", "beta", "gamma"}));
    // When the organiser opens, the first row is current.
    QCOMPARE(list->currentItem()->text(), QStringLiteral("alpha"));
    // The first two chosen, then Delete.
    clickItem(list, 0);
    clickItem(list, 1, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 2);
    QTest::mouseClick(window->deleteButton(), Qt::LeftButton);
    // Rows 0 and 1 are both gone, so Delete removes every selected row, not only the current one.
    QCOMPARE(listed(list), QStringList{"gamma"});
    QCOMPARE(list->currentItem()->text(), QStringLiteral("gamma"));
    QVERIFY(list->currentItem()->isSelected());
    // Both deleted names are gone from the saved settings while "gamma" stays, so each selected
    // key is removed on its own.
    const QByteArray ini = settingsBytes();
    QVERIFY(!ini.contains("alpha"));
    QVERIFY(!ini.contains("beta"));
    QVERIFY(ini.contains("gamma"));
    // The Delete key does the same; the command brings the same window forward.
    QCOMPARE(openOrganizer(), window);
    list->setFocus();
    // The key press goes to the list itself, which therefore has to hold focus.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(listed(list), QStringList());
    QVERIFY(!settingsBytes().contains("gamma"));
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    // Polls until the window object is gone, which shows that Close destroys the organiser rather
    // than only hiding it.
    QTRY_VERIFY(!m_form->findChild<TfrmBookmarks *>());
}

void TestOrganisers::openGoesToTheBookmarkedPlace()
{
    const QString file = m_dir.filePath(QStringLiteral("places.txt"));
    addBookmarks(file, {"start", "later"});
    // The document is closed first, so opening the bookmark has to reopen the file from disk.
    QVERIFY(m_form->documents()->Close(m_form->documents()->ActiveDocument()));
    TfrmBookmarks *window = openOrganizer();
    QVERIFY(window);
    QListWidget *list = window->list();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The row is found by name rather than by assuming the order in which the organiser lists the
    // bookmarks.
    const int later = int(listed(list).indexOf(QStringLiteral("later")));
    const QPoint at = list->visualItemRect(list->item(later)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(list->selectedItems().size(), 1);
    // The single click selects the row, and the double click opens its bookmark.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE(m_form->documents()->ActiveDocument()->Path(), file);
    // "later" was the second name added, so addBookmarks placed it at 3 * 1 = 3.
    QCOMPARE(m_form->documents()->ActiveDocument()->Editor->selStart(), 3);
    QVERIFY(window->isVisible()); // it stays open
}

void TestOrganisers::removeTemplatesAsksFirst()
{
    const QString folder = m_dir.filePath(QStringLiteral("templates/"));
    QDir().mkpath(folder);
    // Three template files with a minimal RTF body; the dialog is expected to list them by name,
    // without the .etm extension.
    for (const char *name : {"Letter", "Fax", "Memo"})
        writeFile(folder + QLatin1String(name) + QStringLiteral(".etm"), "{\\rtf1 x}");
    m_form->settings().TemplatesFolder = folder;
    QStringList shown, questions;
    auto chooseAndRemove = [&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmTemplate *>(modal);
        QVERIFY(dialog);
        QListWidget *list = dialog->list();
        shown = listed(list);
        // Rows 0 and 2 of the sorted list "Fax", "Letter", "Memo" are "Fax" and "Memo", so
        // "Letter" is the file that should remain.
        clickItem(list, 0);
        clickItem(list, 2, Qt::ControlModifier);
        // The Remove click is queued through the event loop, because it opens the question box,
        // the next modal window of the script.
        QTimer::singleShot(0, dialog, [dialog] { QTest::mouseClick(dialog->removeButton(), Qt::LeftButton); });
    };
    // Builds one script step that records the question's text, marked " (warning)" when the box
    // shows a warning icon, and then clicks the given button.
    auto answer = [&](QMessageBox::StandardButton which) {
        return [&questions, which](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            questions << box->text() + (box->icon() == QMessageBox::Warning ? " (warning)" : "");
            QTest::mouseClick(box->button(which), Qt::LeftButton);
        };
    };
    bool stillThere = false;
    // Steps in order: choose two templates, answer No, check that nothing was removed and choose
    // again, then answer Yes.
    ModalScript script({chooseAndRemove, answer(QMessageBox::No),
                        [&](QWidget *modal) {
                            // After No: the dialog stays and nothing is gone.
                            stillThere = qobject_cast<TfrmTemplate *>(modal) && QFile::exists(folder + "Fax.etm")
                                         && QFile::exists(folder + "Memo.etm");
                            chooseAndRemove(modal);
                        },
                        answer(QMessageBox::Yes)});
    QVERIFY(clickMenuItem(m_form->menuBar(), m_form->actions()->menu(QStringLiteral("TemplatesMenu")),
                          m_form->actions()->action(QStringLiteral("ToolsRemoveTemplate"))));
    QVERIFY(script.finish());
    QCOMPARE(shown, (QStringList{"Fax", "Letter", "Memo"}));
    QVERIFY(stillThere);
    // The same warning question appears on both attempts, so answering No does not stop the dialog
    // from asking again.
    QCOMPARE(questions, QStringList(2, "Are you sure you want to remove selected template(s)? (warning)"));
    QTRY_VERIFY(!m_form->findChild<TfrmTemplate *>());
    // Only the template left unselected remains in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Letter.etm"});
}

QTEST_MAIN(TestOrganisers)
#include "tst_organisers.moc"
