// The browser preview as the user meets it, under a real X server with Qt
// WebEngine: F12 on the real main window, HTML typed into the editor, the
// tool bar's buttons clicked, and the page read back from the engine.
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "editor/RichEditPro.h"
#include "settings/DataFolders.h"
#include "tools/FrmWebBrowser.h"
#include "tools/PreviewView.h"

#include "ScreenShots.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QToolBar>
#include <QtTest>

#ifdef QUILLORA_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#else
#include <QTextBrowser>
#endif

#include <memory>

// Each test builds and shows a fresh main window in init; cleanup closes any preview window and
// then the main window, so no state leaks into the next test.
class TestWebBrowser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void typedHtmlShowsAndAutoUpdates();
    void relativePictureBesideASavedDocument();
    void passphraseDocumentLeavesNoFile();

private:
    TRichEditPro *editor() { return m_form->documents()->ActiveDocument()->Editor; }
    TfrmWebBrowser *pressF12();
    static QVariant evaluate(TfrmWebBrowser *window, const QString &script);
    static QString pageText(TfrmWebBrowser *window)
    {
        // simplified collapses runs of whitespace, so separate paragraphs and links read as one
        // line, for example "Hello preview on".
        return evaluate(window, QStringLiteral("document.body ? document.body.innerText : ''")).toString().simplified();
    }
    // The width of the page's first picture once it has loaded, else 0.
    static int firstPictureWidth(TfrmWebBrowser *window)
    {
        // The result stays 0 until the image has finished loading, which lets QTRY macros poll it.
        return evaluate(window, QStringLiteral("document.images.length && document.images[0].complete ? "
                                               "document.images[0].naturalWidth : 0"))
            .toInt();
    }
    static void click(TfrmWebBrowser *window, const char *name)
    {
        // The tool bar widget for the named action is clicked, so the real button's path is used
        // rather than triggering the action directly.
        QWidget *button = window->toolBar()->widgetForAction(window->action(QLatin1String(name)));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Every preview file below the test's folder (documents, settings and
    // the private temporary folder all live there).
    QStringList previewFilesAnywhere() const
    {
        QStringList found;
        // The search is recursive and includes hidden files, so a preview file in any subfolder is
        // found.
        QDirIterator it(m_dir.path(), {QStringLiteral("iepreview~.htm")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
};

void TestWebBrowser::initTestCase()
{
    useTemporaryUserFolders(m_dir);
    // In this build evaluate can only answer text queries.
    if (!TPreviewView::hasWebEngine())
        qInfo("built without Qt WebEngine: the plain text browser stands in");
}

void TestWebBrowser::init()
{
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // No window manager on the virtual display: the window takes the focus itself.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestWebBrowser::cleanup()
{
    // A preview left open would come back at the next start.
    if (auto *window = m_form->findChild<TfrmWebBrowser *>())
        window->window()->close();
    // Clearing the modified flags lets the main window close without asking about unsaved changes.
    for (TDockableForm *d : m_form->documents()->DocumentList())
        d->setModified(false);
    m_form->close();
    m_form.reset();
}

TfrmWebBrowser *TestWebBrowser::pressF12()
{
    // The editor gets the focus first, so the key press goes to the main window's shortcut
    // handling.
    editor()->setFocus();
    if (!pressKey(m_form.get(), Qt::Key_F12))
        return nullptr;
    TfrmWebBrowser *window = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            window = m_form->findChild<TfrmWebBrowser *>();
            return window && window->isVisible();
        },
        10000);
    return shown ? window : nullptr;
}

QVariant TestWebBrowser::evaluate(TfrmWebBrowser *window, const QString &script)
{
#ifdef QUILLORA_HAVE_WEBENGINE
    QVariant result;
    bool done = false;
    // runJavaScript answers asynchronously; the test spins the event loop until the callback sets
    // done.
    window->view()->webView()->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    // "<no answer>" on timeout makes later comparisons fail with readable text instead of an empty
    // value.
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("<no answer>");
    return result;
#else
    // Without the engine, only innerText scripts get an answer, namely the browser's plain text;
    // any other script yields an empty QVariant.
    if (script.contains(QLatin1String("innerText")))
        return window->view()->textBrowser()->toPlainText();
    return {};
#endif
}

void TestWebBrowser::typedHtmlShowsAndAutoUpdates()
{
    const QString other = m_dir.filePath(QStringLiteral("other.htm"));
    writeFile(other, "<html><body><p>Another page</p></body></html>");
    const QString html = QStringLiteral("<html><body><p>Hello preview</p><a id=\"l\" href=\"%1\">on</a></body></html>")
                             .arg(QUrl::fromLocalFile(other).toString());
    typeText(editor(), html);
    TfrmWebBrowser *window = pressF12();
    QVERIFY(window);
    QCOMPARE(window->window()->windowTitle(), QStringLiteral("WebBrowser Preview"));
    QTRY_COMPARE_WITH_TIMEOUT(pageText(window), QStringLiteral("Hello preview on"), 30000);
    // An untitled document is previewed from the private temporary folder.
    const QString file = window->previewFile();
    // The private temporary folder path ends with a slash, so one is added before comparing.
    QCOMPARE(QFileInfo(file).absolutePath() + u'/', datafolders::privateTempFolder());
    // The file holds the typed HTML followed by one space.
    QCOMPARE(fileBytes(file), html.toUtf8() + ' ');
    QCOMPARE(window->action(QStringLiteral("tbiAutoUpdate"))->toolTip(), QStringLiteral("Auto Update"));
    QCOMPARE(window->action(QStringLiteral("tbiBack"))->statusTip(), QStringLiteral("Go to the previous page"));
    QCOMPARE(window->addressBox()->currentText(), file);

    // Auto Update on: every change of the text shows.
    click(window, "tbiAutoUpdate");
    QVERIFY(window->action(QStringLiteral("tbiAutoUpdate"))->isChecked());
    // An empty selection at the index of "</p>" puts the cursor just before it, so the typed text
    // lands inside the paragraph.
    editor()->setSelection(int(html.indexOf(QLatin1String("</p>"))), 0);
    typeText(editor(), QStringLiteral(" again"));
    QTRY_COMPARE_WITH_TIMEOUT(pageText(window), QStringLiteral("Hello preview again on"), 30000);

    // A link followed; the next change comes back to the preview.
    evaluate(window, QStringLiteral("document.getElementById('l').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(pageText(window), QStringLiteral("Another page"), 30000);
    QTRY_COMPARE(window->addressBox()->currentText(), other);
    QVERIFY(!window->showingPreview());
    typeText(editor(), QStringLiteral("!"));
    QTRY_COMPARE_WITH_TIMEOUT(pageText(window), QStringLiteral("Hello preview again! on"), 30000);
    QVERIFY(window->showingPreview());
    // A screenshot is taken only when the folder variable is set and not empty.
    if (const QString folder = qEnvironmentVariable("QUILLORA_SCREENSHOT_DIR"); !folder.isEmpty()) {
        window->window()->move(m_form->geometry().center().x(), m_form->geometry().top() + 120);
        shootWindow(m_form.get(), folder, QStringLiteral("browser-preview"), window->window()->frameGeometry());
    }

    // Closed: the preview file goes with the window.
    click(window, "tbiClose");
    QTRY_VERIFY(!m_form->findChild<TfrmWebBrowser *>());
    // QTRY is used because the file is removed some time after the window closes.
    QTRY_VERIFY(!QFile::exists(file));
}

void TestWebBrowser::relativePictureBesideASavedDocument()
{
    const QString folder = m_dir.filePath(QStringLiteral("site"));
    QDir().mkpath(folder);
    QImage picture(24, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(folder + QStringLiteral("/pic.png")));
    const QString page = folder + QStringLiteral("/page.htm");
    writeFile(page, "<html><body><p>With a picture</p><img src=\"pic.png\"></body></html>");
    // A saved document is previewed from a file beside it, so the relative "pic.png" resolves in
    // the document's folder.
    QVERIFY(m_form->files()->OpenDocument(page, DocumentFormat::TXT));
    TfrmWebBrowser *window = pressF12();
    QVERIFY(window);
    QCOMPARE(window->previewFile(), folder + QStringLiteral("/iepreview~.htm"));
    QVERIFY(QFile::exists(window->previewFile()));
#ifdef QUILLORA_HAVE_WEBENGINE
    // A natural width of 24 means the picture beside the document was actually loaded.
    QTRY_COMPARE_WITH_TIMEOUT(firstPictureWidth(window), 24, 30000);
#endif
    QTRY_COMPARE_WITH_TIMEOUT(pageText(window).left(14), QStringLiteral("With a picture"), 30000);
    const QString file = window->previewFile();
    click(window, "tbiClose");
    QTRY_VERIFY(!QFile::exists(file));
}

void TestWebBrowser::passphraseDocumentLeavesNoFile()
{
    // A sealed document made by the program's own command line, over the
    // two megabytes a page handed to the engine as one address may have,
    // with a picture beside it.
    const QString plain = m_dir.filePath(QStringLiteral("secret.txt"));
    // 80000 lines of 33 bytes make 2,640,000 bytes of comment, which is over two megabytes.
    writeFile(plain, "<html><body><p>Secret words</p><img src=\"pic.png\"><!--\n"
                         + QByteArray("a comment the page does not show\n").repeated(80000) + "--></body></html>");
    const QString pass = m_dir.filePath(QStringLiteral("pass.txt"));
    writeFile(pass, "open sesame\n");
    const QString sealedFolder = m_dir.filePath(QStringLiteral("sealed"));
    QDir().mkpath(sealedFolder);
    QImage picture(24, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(sealedFolder + QStringLiteral("/pic.png")));
    QProcess p;
    // The program binary itself produces the sealed file, using the passphrase read from pass.txt.
    p.start(QStringLiteral(QUILLORA_BIN), {QStringLiteral("--convert-to"), QStringLiteral("etf"), QStringLiteral("--etf-mode"),
                                           QStringLiteral("3"), QStringLiteral("--passphrase-file"), pass,
                                           QStringLiteral("--outdir"), sealedFolder, plain});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString sealed = sealedFolder + QStringLiteral("/secret.etf");
    // The passphrase prompt is replaced by a callback that returns the same phrase, so opening
    // needs no dialog.
    m_form->files()->ui.passphrase = [] { return QByteArray("open sesame"); };
    QVERIFY(m_form->files()->OpenDocument(sealed, DocumentFormat::ETF));
    QVERIFY(!m_form->documents()->ActiveDocument()->passphrase().isEmpty());

    TfrmWebBrowser *window = pressF12();
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(pageText(window), QStringLiteral("Secret words"), 30000);
#ifdef QUILLORA_HAVE_WEBENGINE
    // The picture loads even though no preview file is written beside the sealed document.
    QTRY_COMPARE_WITH_TIMEOUT(firstPictureWidth(window), 24, 30000);
#endif
    QVERIFY(window->showingPreview());
    click(window, "tbiAutoUpdate");
    editor()->setSelection(int(editor()->document()->toPlainText().indexOf(QLatin1String("</p>"))), 0);
    typeText(editor(), QStringLiteral(" kept"));
    QTRY_COMPARE_WITH_TIMEOUT(pageText(window), QStringLiteral("Secret words kept"), 30000);
    // Neither an auto update, nor Refresh, nor closing the window leaves a preview file anywhere
    // under the test folder.
    QCOMPARE(previewFilesAnywhere(), QStringList());
    click(window, "tbiRefresh");
    QTRY_COMPARE_WITH_TIMEOUT(pageText(window), QStringLiteral("Secret words kept"), 30000);
    QCOMPARE(previewFilesAnywhere(), QStringList());
    click(window, "tbiClose");
    QTRY_VERIFY(!m_form->findChild<TfrmWebBrowser *>());
    QCOMPARE(previewFilesAnywhere(), QStringList());
}

int main(int argc, char **argv)
{
    // main is written out instead of using QTEST_MAIN so that prepareEngine runs before the
    // QApplication is constructed.
    TPreviewView::prepareEngine();
    QApplication app(argc, argv);
    TestWebBrowser test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webbrowser.moc"
