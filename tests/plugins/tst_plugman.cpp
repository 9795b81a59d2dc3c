// The Plug-in Manager opened from the real main window's Plug-Ins menu: its
// lines, the hint of the selected line, About and Configure through the
// plug-in's host, and Remove with its questions, the file gone, the command
// gone (also when the close that follows is cancelled) and the main window
// closing.
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "app/docking/DockableForm.h"
#include "app/plugins/FrmPlugMan.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"

#include "MessageAnswers.h"
#include "SampleFolder.h"
#include "TestFolders.h"
#include "UserActions.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

// Maps each sample plug-in to the line the manager shows for it; the text before " (" is that
// line's hint, so "Brackets (Plug-in)" has the hint "Brackets".
const QHash<QString, QString> kLines = {
    {"tools", "Tools (Plug-in)"},          {"import", "Greeting (Import)"}, {"export_text", "As Text (Export)"},
    {"export_rtf", "As RTF (Export)"},     {"odd_kind", "Odd (Plug-in)"},   {"bracket", "Brackets (Plug-in)"},
    {"upper", "Upper Case Everything (Plug-in)"},
};

// Reads the item texts top to bottom, giving an empty list when the widget has no items.
QStringList lines(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Something the user does in a modal window, done once the step that found
// the window has returned, so that the windows it opens get their own steps.
ModalScript::Step later(std::function<void(QWidget *)> act)
{
    // The act waits on a zero-length timer owned by the modal window, so it runs only after the
    // finding step has returned, and it is dropped if the window is gone by then.
    return [act](QWidget *modal) {
        QTimer::singleShot(0, modal, [act, modal] {
            // If the window never becomes exposed, the act is skipped and the comparisons after
            // openManager report it.
            if (QTest::qWaitForWindowExposed(modal))
                act(modal);
        });
    };
}

// Clicks the centre of the first exact match in viewport coordinates; with `twice` a double click
// follows at the same point, so the line is selected before it is activated.
void clickLine(QListWidget *list, const QString &text, bool twice = false)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    // A missing line is skipped quietly, and the test's later comparison reports it.
    if (found.isEmpty())
        return;
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// m_dir holds the temporary user folders for the whole suite, so installed samples and their
// output live there.
class TstPlugMan : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The manager opened from the Plug-Ins menu, with `steps` answering it
    // and what it opens; returns when it has closed.
    static bool openManager(TMainForm &form, const QList<ModalScript::Step> &steps)
    {
        // The script is built before the menu is clicked, so its steps are already waiting when
        // the manager opens.
        ModalScript script(steps);
        QMenu *menu = form.actions()->menu("PluginsMenu");
        if (!clickMenuItem(form.menuBar(), menu, menuEntry(menu, "&Plug-In Manager...")))
            return false;
        // finish() checks that the steps ran; the wait of up to 5000 ms then makes sure no modal
        // window is left before the test goes on.
        return script.finish() && QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useTemporaryUserFolders(m_dir);
        // Tells the sample plug-ins where to write what they did; it is set before any main window
        // is created in this suite.
        qputenv("QUILLORA_SAMPLE_OUT", QFile::encodeName(sampleOut()));
    }
    void init()
    {
        // Removed before each test, so a row where the plug-in writes nothing, such as "neither",
        // reads back as "<missing>".
        QFile::remove(sampleOut());
    }

    void list_data()
    {
        QTest::addColumn<QStringList>("names");
        // Seven samples in one row and a single sample in the other, so the list is checked both
        // with many lines and with one.
        QTest::newRow("every kind of line") << QStringList{"tools", "import", "export_text", "export_rtf", "odd_kind",
                                                           "bracket", "upper"};
        QTest::newRow("one") << QStringList{"tools"};
    }
    void list()
    {
        QFETCH(QStringList, names);
        // The samples are installed before the main window is made.
        QVERIFY(installSamples(names));
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList expected;
        // The expected lines follow discoveryOrder(), not the order of the data row.
        for (const QString &name : discoveryOrder())
            expected << kLines.value(name);
        QStringList shown, tips;
        QString title, firstSelected;
        // A single step reads everything while the manager is open, then closes it with Escape, so
        // openManager can return.
        QVERIFY(openManager(form, {later([&](QWidget *modal) {
                                auto *dialog = qobject_cast<TfrmPlugMan *>(modal);
                                if (!dialog)
                                    return;
                                title = dialog->windowTitle();
                                QListWidget *list = dialog->lstPlugins();
                                shown = lines(list);
                                // Read before any click changes the selection; with no current
                                // item it stays empty and fails against the first expected line.
                                firstSelected = list->currentItem() ? list->currentItem()->text() : QString();
                                for (const QString &line : std::as_const(shown)) {
                                    clickLine(list, line);
                                    // After each click the list's tooltip holds the hint of the
                                    // line just selected.
                                    tips << list->toolTip();
                                }
                                QTest::keyClick(list, Qt::Key_Escape);
                            })}));
        QCOMPARE(title, QStringLiteral("Plug-in Manager"));
        QCOMPARE(shown, expected);
        QCOMPARE(firstSelected, expected.first());
        QStringList hints;
        for (const QString &name : discoveryOrder())
            hints << QString(kLines.value(name)).section(" (", 0, 0);
        QCOMPARE(tips, hints);
    }

    // About and Configure call the plug-in; Configure without PluginConfigure
    // acts as About, and a plug-in without either does nothing.
    void aboutAndConfigure_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("how"); // "btnAbout", "btnConfigure" or "double click"
        QTest::addColumn<QString>("out");
        QTest::newRow("About") << "Tools (Plug-in)" << "btnAbout" << "about: Tools\n";
        QTest::newRow("Configure") << "Tools (Plug-in)" << "btnConfigure" << "configure: Tools\n";
        QTest::newRow("double click") << "Tools (Plug-in)" << "double click" << "configure: Tools\n";
        // Brackets has neither About nor Configure, so nothing is written and the output file
        // stays absent.
        QTest::newRow("neither") << "Brackets (Plug-in)" << "btnConfigure" << "<missing>";
    }
    void aboutAndConfigure()
    {
        QFETCH(QString, line);
        QFETCH(QString, how);
        QFETCH(QString, out);
        // Two samples are installed, so clickLine has to pick the right line.
        QVERIFY(installSamples({"tools", "bracket"}));
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(openManager(form, {later([&](QWidget *modal) {
                                auto *dialog = qobject_cast<TfrmPlugMan *>(modal);
                                if (!dialog)
                                    return;
                                // With a double click no button is pressed; the double click alone
                                // does Configure.
                                clickLine(dialog->lstPlugins(), line, how == "double click");
                                if (how != "double click")
                                    QTest::mouseClick(dialog->button(how), Qt::LeftButton);
                                // Close is pressed in every row so the manager ends and
                                // openManager can return.
                                QTest::mouseClick(dialog->button("btnClose"), Qt::LeftButton);
                            })}));
        QCOMPARE(QString::fromUtf8(fileBytes(sampleOut())), out);
    }

    // Remove: No keeps everything; Yes deletes the file, says a restart is
    // needed, closes the manager and then the main window. A cancelled close
    // leaves the program running without the plug-in's command.
    void remove_data()
    {
        QTest::addColumn<bool>("cancelClose");
        QTest::newRow("the close goes ahead") << false;
        QTest::newRow("the close is cancelled") << true;
    }
    void remove()
    {
        QFETCH(bool, cancelClose);
        QVERIFY(installSamples({"tools", "bracket"}));
        const QString file = QDir(pluginsFolder()).filePath("bracket.plg");
        TMainForm form;
        int asked = 0;
        // Replaces the save question with a counter, so no box appears; it answers Cancel or No
        // depending on the row.
        form.documents()->askSave = [&](TDockableForm *) {
            ++asked;
            return cancelClose ? TDocumentSet::Answer::Cancel : TDocumentSet::Answer::No;
        };
        form.show();
        // The window must be active so the typed text reaches the editor and leaves one modified
        // document to ask about.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TRichEditPro *e = form.documents()->ActiveDocument()->Editor;
        e->setFocus();
        typeText(e, "two");
        QStringList listed;
        for (const QString &name : discoveryOrder())
            listed << kLines.value(name);
        QStringList seen;
        // The steps answer in order: Delete asks first and No keeps the plug-in; then the list is
        // recorded and Remove asks again; Yes deletes the plug-in, and OK dismisses the restart
        // message.
        QVERIFY(openManager(form, {later([&](QWidget *modal) {
                                       auto *dialog = qobject_cast<TfrmPlugMan *>(modal);
                                       if (!dialog)
                                           return;
                                       clickLine(dialog->lstPlugins(), "Brackets (Plug-in)");
                                       QTest::keyClick(dialog->lstPlugins(), Qt::Key_Delete);
                                   }),
                                   answerBox(&seen, "&No"),
                                   later([&](QWidget *modal) {
                                       auto *dialog = qobject_cast<TfrmPlugMan *>(modal);
                                       if (!dialog)
                                           return;
                                       // Recorded after No, to show that every line is still
                                       // there.
                                       seen << QString("still listed: %1").arg(lines(dialog->lstPlugins()).join(", "));
                                       QTest::mouseClick(dialog->button("btnRemove"), Qt::LeftButton);
                                   }),
                                   answerBox(&seen, "&Yes"), answerBox(&seen, "OK")}));
        QCOMPARE(seen, QStringList({"Are you sure you want to remove Brackets (Plug-in)?",
                                    "still listed: " + listed.join(", "),
                                    "Are you sure you want to remove Brackets (Plug-in)?",
                                    "You must restart Quillora before the new settings will take effect."}));
        // Only the removed plug-in's file is gone; the other sample's file remains.
        QVERIFY(!QFile::exists(file));
        QVERIFY(QFile::exists(QDir(pluginsFolder()).filePath("tools.plg")));
        // The modified document is asked about exactly once on the close that follows removal.
        QCOMPARE(asked, 1);
        // QTRY because the main window closes only after the manager has gone; it stays visible
        // only when the close is cancelled.
        QTRY_COMPARE(form.isVisible(), cancelClose);
        if (!cancelClose)
            return;
        // Nothing reaches the removed plug-in any more: no menu item, no
        // shortcut, not in the manager.
        QMenu *menu = form.actions()->menu("PluginsMenu");
        // The Brackets item is gone, Tools stays, and the "(Empty)" entry stays hidden because one
        // plug-in is left.
        QVERIFY(!menuEntry(menu, "&Brackets"));
        QVERIFY(menuEntry(menu, "&Tools...")->isVisible());
        QVERIFY(!menuEntry(menu, "(Empty)")->isVisible());
        e->setFocus();
        // Ctrl+Alt+B was the Brackets shortcut; if it still reached the plug-in, the text would
        // gain a '['. The message shows the text on failure.
        QTest::keyClick(e, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY2(!e->document()->toPlainText().contains('['), qPrintable(e->document()->toPlainText()));
        QStringList after;
        QVERIFY(openManager(form, {later([&](QWidget *modal) {
                                if (auto *dialog = qobject_cast<TfrmPlugMan *>(modal)) {
                                    after = lines(dialog->lstPlugins());
                                    // Closes the manager as soon as its lines are read, so the
                                    // wait in openManager ends.
                                    dialog->reject();
                                }
                            })}));
        QCOMPARE(after, QStringList{"Tools (Plug-in)"});
    }
};

// Supplies main() with the QApplication that the windows and menus need.
QTEST_MAIN(TstPlugMan)
#include "tst_plugman.moc"
