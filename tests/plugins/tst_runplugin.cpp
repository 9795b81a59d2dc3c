// Every kind of plug-in run from the real main window's menus against the
// sample plug-ins (each in its host process): what the document, the
// clipboard and the plug-in's own output show afterwards, the questions and
// messages on the way, and the plug-ins' shortcuts from wherever the focus is.
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"

#include "MessageAnswers.h"
#include "SampleFolder.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

const QStringList kAll = {"bracket", "clipboard", "import", "import_empty", "export_text", "export_rtf", "stamp",
                          "tools", "upper", "window", "odd_kind", "no_info", "no_run"};

// The menu path of a plug-in's command: the menu bar's menu, then entries.
QStringList menuPath(const QString &caption)
{
    static const QHash<QString, QString> submenu = {{"&Greeting", "I&mport"},
                                                    {"&Nothing to Import", "I&mport"},
                                                    {"As &Text...", "E&xport"},
                                                    {"As &RTF...", "E&xport"}};
    if (submenu.contains(caption))
        return {"ToolsMenu", submenu.value(caption), caption};
    return {"PluginsMenu", caption};
}

// The command chosen with the mouse as the user does: the menu opened from
// the menu bar, through a submenu when there is one. It may block on a
// question until the script answers it.
bool choose(TMainForm &form, const QString &caption)
{
    const QStringList path = menuPath(caption);
    QMenu *menu = form.actions()->menu(path[0]);
    QMenuBar *bar = form.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        return false;
    for (int i = 1; i < path.size() - 1; ++i) {
        menu = clickMenuEntry(menu, path[i]);
        if (!menu)
            return false;
    }
    QAction *item = menuEntry(menu, path.last());
    if (!item || !item->isVisible() || !item->isEnabled()) {
        menu->close();
        return false;
    }
    clickMenuEntry(menu, path.last());
    return true;
}

} // namespace

class TstRunPlugin : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The main window with the plug-ins, shown, with text typed into its
    // document; the editor.
    static TRichEditPro *typed(TMainForm &form, const QString &text)
    {
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.show();
        if (!QTest::qWaitForWindowActive(&form))
            return nullptr;
        TRichEditPro *e = form.documents()->ActiveDocument()->Editor;
        e->setFocus();
        const QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i)
                QTest::keyClick(e, Qt::Key_Return);
            typeText(e, lines[i]);
        }
        return e;
    }

    // "from-length": the caret to `from` with Ctrl+Home and Right, then
    // Shift+Right `length` times; "" leaves the caret after the text.
    static void select(TRichEditPro *e, const QString &range)
    {
        if (range.isEmpty())
            return;
        QTest::keyClick(e, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < range.section('-', 0, 0).toInt(); ++i)
            QTest::keyClick(e, Qt::Key_Right);
        for (int i = 0; i < range.section('-', 1, 1).toInt(); ++i)
            QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier);
    }

    static QString text(TMainForm &form)
    {
        return form.documents()->ActiveDocument()->Editor->document()->toPlainText();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useTemporaryUserFolders(m_dir);
        qputenv("QUILLORA_SAMPLE_OUT", QFile::encodeName(sampleOut()));
        QVERIFY(installSamples(kAll));
    }
    void init()
    {
        QFile::remove(sampleOut());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no_info\\.plg skipped: it has no PluginInfo"));
    }

    void run_data()
    {
        QTest::addColumn<QString>("caption");      // the command's menu caption
        QTest::addColumn<QString>("typed");        // typed into the document
        QTest::addColumn<QString>("file");         // saved first to this file (".txt") and opened, or none
        QTest::addColumn<QString>("selection");    // "from-length", or "" for the caret after the text
        QTest::addColumn<QString>("answer");       // the button clicked in the question, or ""
        QTest::addColumn<QString>("message");      // the question's or message's text, or ""
        QTest::addColumn<QString>("expectedText"); // the active document's text afterwards
        QTest::addColumn<int>("documents");        // how many documents are open afterwards
        QTest::addColumn<QString>("out");          // what the plug-in wrote (%1 the file)

        QTest::newRow("0: selection replaced") << "&Brackets" << "one two three" << "" << "4-3" << "" << ""
                                               << "one [two] three" << 1 << "<missing>";
        QTest::newRow("0: no selection, inserted at the caret")
            << "&Brackets" << "one two" << "" << "3-0" << "" << "" << "one[] two" << 1 << "<missing>";
        QTest::newRow("0: paragraphs in the selection")
            << "&Brackets" << "one\ntwo" << "" << "0-7" << "" << "" << "[one\ntwo]" << 1 << "<missing>";
        QTest::newRow("1: through the clipboard")
            << "Clip&board Check" << "one two" << "" << "4-3" << "" << "" << "one two" << 1 << "clipboard: \n";
        QTest::newRow("2: a new document") << "&Greeting" << "kept" << "" << "" << "" << ""
                                           << "Hello from a plug-in" << 2 << "<missing>";
        QTest::newRow("2: empty result, no document")
            << "&Nothing to Import" << "kept" << "" << "" << "" << "" << "kept" << 1 << "<missing>";
        QTest::newRow("3: the whole text") << "As &Text..." << "one\ntwo" << "" << "0-2" << "" << "" << "one\ntwo" << 1
                                           << "text: one\ntwo\n";
        QTest::newRow("5: saved file, stamped and read again")
            << "&Stamp File" << "" << "note.txt" << "" << "" << "" << "written\nStamped\n" << 1 << "file: %1\n";
        QTest::newRow("5: untitled after No") << "&Stamp File" << "draft" << "" << "" << "&No"
                                              << "Save changes to Untitled?" << "draft" << 1 << "file: Untitled\n";
        QTest::newRow("6: nothing passed") << "&Tools..." << "kept" << "" << "" << "" << "" << "kept" << 1
                                           << "tools: \n";
        QTest::newRow("7: the whole text replaced")
            << "&Upper Case Everything" << "Hello\nworld" << "" << "2-1" << "" << "" << "HELLO\nWORLD" << 1
            << "<missing>";
        QTest::newRow("8: the window id, none without X11")
            << "&Window" << "kept" << "" << "" << "" << "" << "kept" << 1 << "window: 0\n";
        QTest::newRow("no PluginRun") << "&Half Made" << "kept" << "" << "" << "OK" << "Converter not found!"
                                      << "kept" << 1 << "<missing>";
    }
    void run()
    {
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(QString, selection);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(QString, expectedText);
        QFETCH(int, documents);
        QFETCH(QString, out);
        const QString path = file.isEmpty() ? QString() : m_dir.filePath(file);
        if (!path.isEmpty())
            writeFile(path, "written\n");
        TMainForm form;
        TRichEditPro *e = this->typed(form, typed);
        QVERIFY(e);
        if (!path.isEmpty()) {
            form.openFromOutside(path);
            QTRY_COMPARE(form.documents()->ActiveDocument()->Path(), path);
            e = form.documents()->ActiveDocument()->Editor;
        }
        select(e, selection);
        QGuiApplication::clipboard()->setText("earlier");

        QStringList seen;
        std::unique_ptr<ModalScript> script;
        if (!answer.isEmpty())
            script = std::make_unique<ModalScript>(QList<ModalScript::Step>{answerBox(&seen, answer)});
        QVERIFY(choose(form, caption));
        if (script)
            QVERIFY(script->finish());
        QCOMPARE(seen.join('|'), message);
        QTRY_COMPARE(form.documents()->DocumentList().size(), documents);
        QTRY_COMPARE(text(form), expectedText);
        QCOMPARE(QString::fromUtf8(fileBytes(sampleOut())), out.arg(path));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("earlier"));
        if (!path.isEmpty())
            QCOMPARE(fileBytes(path), QByteArray("written\nStamped\n"));
    }

    // Kind 4 gets the document as RTF: the text and its formatting.
    void rtfExport()
    {
        const QString path = m_dir.filePath("formatted.rtf");
        writeFile(path, "{\\rtf1\\ansi plain {\\b bold}\\par}");
        TMainForm form;
        QVERIFY(typed(form, ""));
        form.openFromOutside(path);
        QTRY_COMPARE(form.documents()->ActiveDocument()->Path(), path);
        QVERIFY(choose(form, "As &RTF..."));
        QTRY_VERIFY(fileBytes(sampleOut()) != "<missing>");
        const QByteArray rtf = fileBytes(sampleOut());
        QVERIFY2(rtf.startsWith("rtf: {\\rtf1"), rtf.constData());
        QVERIFY2(QRegularExpression("plain .*\\\\b[^a-z].*bold", QRegularExpression::DotMatchesEverythingOption)
                     .match(QString::fromUtf8(rtf))
                     .hasMatch(),
                 rtf.constData());
    }

    // Ctrl+Alt+B, the Brackets plug-in's own shortcut, wherever the document is.
    void shortcut_data()
    {
        QTest::addColumn<bool>("floating");
        QTest::newRow("document in the tab strip") << false;
        QTest::newRow("floating document window") << true;
    }
    void shortcut()
    {
        QFETCH(bool, floating);
        TMainForm form;
        TRichEditPro *e = typed(form, "one two");
        QVERIFY(e);
        TDockableForm *doc = form.documents()->ActiveDocument();
        if (floating) {
            form.documents()->Float(doc, QRect(form.geometry().topLeft() + QPoint(80, 80), QSize(400, 300)));
            QTRY_VERIFY(form.documents()->isFloating(doc));
            doc->window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(doc->window()));
            QVERIFY(doc->window() != &form);
        }
        e->setFocus();
        select(e, "4-3");
        QTRY_COMPARE(QApplication::focusWidget(), e);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
        QTRY_COMPARE(text(form), QStringLiteral("one [two]"));
        // The menu shows it beside the caption.
        QAction *item = menuEntry(form.actions()->menu("PluginsMenu"), "&Brackets");
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence("Ctrl+Alt+B"));
    }
};

QTEST_MAIN(TstRunPlugin)
#include "tst_runplugin.moc"
