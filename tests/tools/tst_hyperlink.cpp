// Insert Hyperlink as the user meets it: the Insert menu of the real main
// window, the dialog's fields typed into, "..." choosing a real file in the
// real file dialog; the link read back from the editor, from our own RTF
// file reopened, and from LibreOffice's reading of that file.
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "tools/FrmHyperlink.h"

#include "TestFolders.h"
#include "UserActions.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// Each test function gets a new main window, created in init and destroyed in cleanup; m_dir holds
// the user folders and every file the tests write.
class TestHyperlink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void okNeedsBothAndTheTextFollowsTheLocation();
    void browseMakesAFileAddress();
    void insertsALinkOrPlainText_data();
    void insertsALinkOrPlainText();
    void libreOfficeReadsTheLink();

private:
    // Looks up the active document on every call, so after OpenDocument it returns the reopened
    // document's editor rather than the editor the test first typed into.
    TRichEditPro *editor() { return m_form->documents()->ActiveDocument()->Editor; }
    bool chooseInsertHyperlink()
    {
        // Goes through the Insert menu of the menu bar, as a user would, rather than triggering
        // the action directly; the result is false when the item could not be reached, and each
        // caller fails on that through QVERIFY.
        return clickMenuItem(m_form->menuBar(), m_form->actions()->menu(QStringLiteral("InsertMenu")),
                             m_form->actions()->action(QStringLiteral("InsertHyperlink")));
    }
    // The dialog answered with the text and location typed in (the text
    // only when not null), then OK.
    void insertLink(const QString &text, const QString &location);
    // Ctrl+A then Delete clears the field with key events, so the dialog's edit handlers see the
    // clearing as a change; with an empty text the field is simply left empty.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
};

void TestHyperlink::initTestCase()
{
    // Runs once before any test function, so all tests share the folders under m_dir.
    useTemporaryUserFolders(m_dir);
}

void TestHyperlink::init()
{
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestHyperlink::cleanup()
{
    // Clears the modified flag on every open document before closing, so no document is left with
    // unsaved changes when the window is closed and destroyed.
    for (TDockableForm *d : m_form->documents()->DocumentList())
        d->setModified(false);
    m_form->close();
    m_form.reset();
}

void TestHyperlink::okNeedsBothAndTheTextFollowsTheLocation()
{
    // Typed before the dialog opens, so the final check can show that Escape left the document as
    // it was.
    typeText(editor(), QStringLiteral("see "));
    QStringList seen;
    ModalScript script({[&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmHyperlink *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Hyperlink Properties"));
        // Both fields start empty, and OK stays disabled until neither is empty.
        QVERIFY(!dialog->okButton()->isEnabled());
        // An empty text follows what is typed as the location.
        retype(dialog->edLocation(), QStringLiteral("www"));
        // The text field was empty, so it took the typed location: the first entry is "www".
        seen << dialog->edText()->text();
        QVERIFY(dialog->okButton()->isEnabled());
        // A text of the user's own stays.
        retype(dialog->edText(), QStringLiteral("Home"));
        typeText(dialog->edLocation(), QStringLiteral(".example.org"));
        seen << dialog->edText()->text();
        // Emptied, it follows again from the next change of the location.
        retype(dialog->edText(), QString());
        QVERIFY(!dialog->okButton()->isEnabled());
        typeText(dialog->edLocation(), QStringLiteral("/"));
        seen << dialog->edText()->text();
        // The text is not empty now, but an empty location alone is enough to disable OK again.
        retype(dialog->edLocation(), QString());
        QVERIFY(!dialog->okButton()->isEnabled());
        // Escape cancels the dialog, so nothing is inserted.
        QTest::keyClick(dialog->edLocation(), Qt::Key_Escape);
    }});
    QVERIFY(chooseInsertHyperlink());
    QVERIFY(script.finish());
    QCOMPARE(seen, (QStringList{"www", "Home", "www.example.org/"}));
    QCOMPARE(editor()->document()->toPlainText(), QStringLiteral("see "));
}

void TestHyperlink::browseMakesAFileAddress()
{
    // The folder and file names contain spaces, so the expected address must carry them as %20.
    const QString folder = m_dir.filePath(QStringLiteral("my documents"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/old notes.txt");
    writeFile(file, "notes");
    QString title, location;
    ModalScript script({[&](QWidget *modal) {
                            auto *dialog = qobject_cast<TfrmHyperlink *>(modal);
                            QVERIFY(dialog);
                            // The click is queued through the event loop rather than made inside
                            // this step, because it opens the file dialog, the next modal window
                            // of the script.
                            QTimer::singleShot(0, dialog, [dialog] { QTest::mouseClick(dialog->browseButton(), Qt::LeftButton); });
                        },
                        [&](QWidget *modal) {
                            auto *files = qobject_cast<QFileDialog *>(modal);
                            QVERIFY(files);
                            title = files->windowTitle();
                            typeFileName(files, file);
                        },
                        [&](QWidget *modal) {
                            auto *dialog = qobject_cast<TfrmHyperlink *>(modal);
                            QVERIFY(dialog);
                            location = dialog->edLocation()->text();
                            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
                        }});
    QVERIFY(chooseInsertHyperlink());
    QVERIFY(script.finish());
    QCOMPARE(title, QStringLiteral("Browse"));
    QString expected = QStringLiteral("file://") + file;
    expected.replace(u' ', QStringLiteral("%20"));
    QVERIFY(expected.startsWith(QStringLiteral("file:///")));
    QCOMPARE(location, expected);
    // The text followed the location: the same, so typed in as it is.
    QCOMPARE(editor()->document()->toPlainText(), expected);
}

void TestHyperlink::insertLink(const QString &text, const QString &location)
{
    ModalScript script({[&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmHyperlink *>(modal);
        QVERIFY(dialog);
        retype(dialog->edLocation(), location);
        // Tested with isNull rather than isEmpty: a null text leaves the text field to follow the
        // location, while an empty string would still retype it.
        if (!text.isNull())
            retype(dialog->edText(), text);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    }});
    QVERIFY(chooseInsertHyperlink());
    QVERIFY(script.finish());
}

void TestHyperlink::insertsALinkOrPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("link"); // the target at the text; empty for plain text
    // When the text equals the location, the editor is expected to hold plain text with no link at
    // all.
    QTest::newRow("the same text: plain") << "www" << "www" << "";
    QTest::newRow("different: a field") << "Home" << "http://example.org/" << "http://example.org/";
    // Braces and backslashes are RTF control characters, so they must survive the RTF writer and
    // reader unchanged, in both the text and the target.
    QTest::newRow("braces and backslashes as typed")
        << "a{b}\\c" << "http://example.org/{x}\\y" << "http://example.org/{x}\\y";
    // A double quote in the location must come back unchanged from both the editor and the
    // reopened file.
    QTest::newRow("a quote in the location") << "Q" << "http://example.org/\"q\"" << "http://example.org/\"q\"";
    // Characters outside ASCII, in both the text and the location, must come through the save and
    // reopen unchanged.
    QTest::newRow("outside ASCII") << QStringLiteral("Straße") << QStringLiteral("http://example.org/é")
                                   << QStringLiteral("http://example.org/é");
}

void TestHyperlink::insertsALinkOrPlainText()
{
    QFETCH(QString, text);
    QFETCH(QString, location);
    QFETCH(QString, link);
    // "x " is two characters, so the inserted text starts at position 2: linkAt(2) reads its first
    // character, and linkAt(0) reads the prefix, which must carry no link.
    typeText(editor(), QStringLiteral("x "));
    insertLink(text, location);
    QCOMPARE(editor()->document()->toPlainText(), QStringLiteral("x ") + text);
    // The link's first character carries it.
    QCOMPARE(editor()->linkAt(2), link);
    QCOMPARE(editor()->linkAt(0), QString());

    // Saved as RTF by our writer and opened again.
    const QString path = m_dir.filePath(QStringLiteral("link.rtf"));
    // The RTF bytes come from the editor's own writer and are reopened through the application's
    // own opening path, so the link must survive both.
    writeFile(path, editor()->saveToData(TRichEditPro::SF_RTF));
    QVERIFY(m_form->files()->OpenDocument(path, DocumentFormat::RTF));
    TRichEditPro *back = editor();
    // Confirms that editor() now returns the reopened document, not the one that was typed into.
    QCOMPARE(m_form->documents()->ActiveDocument()->Path(), path);
    QCOMPARE(back->document()->toPlainText(), QStringLiteral("x ") + text);
    QCOMPARE(back->linkAt(2), link);
}

void TestHyperlink::libreOfficeReadsTheLink()
{
    // Without soffice on the PATH, the test is skipped instead of failing.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed; scripts/dev.sh test installs it");
    // LibreOffice takes a field's backslashes literally, so the location here has none.
    insertLink(QStringLiteral("Our {site}"), QStringLiteral("http://example.org/a{b}"));
    const QString path = m_dir.filePath(QStringLiteral("lo.rtf"));
    writeFile(path, editor()->saveToData(TRichEditPro::SF_RTF));
    QProcess p;
    // -env:UserInstallation keeps LibreOffice's profile inside m_dir, and --convert-to html writes
    // lo.html next to lo.rtf in m_dir.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + m_dir.filePath(QStringLiteral("profile")),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"),
                      QStringLiteral("--outdir"), m_dir.path(), path});
    // Waits up to three minutes, because a first headless start that has to create a fresh profile
    // can be slow.
    QVERIFY(p.waitForFinished(180000));
    const QString html = QString::fromUtf8(fileBytes(m_dir.filePath(QStringLiteral("lo.html"))));
    // Captures the href and the inner content of the first anchor; the match is non-greedy, and
    // DotMatchesEverything lets the content span line breaks.
    static const QRegularExpression anchor(QStringLiteral("<a href=\"([^\"]*)\"[^>]*>(.*?)</a>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = anchor.match(html);
    // On failure, the first 2000 characters of the HTML are printed to show what LibreOffice
    // produced instead.
    QVERIFY2(m.hasMatch(), qPrintable(html.left(2000)));
    // Compared as QUrl objects rather than strings, so the result does not depend on how the HTML
    // spells the address, for example with escaped braces.
    QCOMPARE(QUrl(m.captured(1)), QUrl(QStringLiteral("http://example.org/a{b}")));
    QString shown = m.captured(2);
    // Strips any inner tags that LibreOffice wraps around the shown text, and simplified() folds
    // line breaks and runs of spaces, so only the words are compared.
    shown.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QCOMPARE(shown.simplified(), QStringLiteral("Our {site}"));
}

QTEST_MAIN(TestHyperlink)
#include "tst_hyperlink.moc"
