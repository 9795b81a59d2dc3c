// Plug-ins that crash or never return, run from the real main window: the
// program stays up, the unsaved document keeps its text, the message names
// the plug-in, and its command stays off for the rest of the run while the
// other plug-ins go on working. A call that does not return is offered to
// be stopped after a few seconds; No waits on and asks again.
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
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

class TstPluginFaults : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useTemporaryUserFolders(m_dir);
        QVERIFY(installSamples({"bracket", "crash", "hang"}));
    }

    void faulty_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("answers"); // the buttons clicked, one per window that comes up
        QTest::addColumn<QStringList>("messages"); // what those windows said
        const QString stop = "The plug-in \"Hang\" has not finished after %1 seconds.\r\nStop it? (Its command stays "
                             "off until the next start.)";
        QTest::newRow("crash") << "&Crash" << QStringList{"OK"}
                               << QStringList{"The plug-in \"Crash\" stopped working."};
        QTest::newRow("hang, stopped") << "&Hang" << QStringList{"&Yes", "OK"}
                                       << QStringList{stop.arg(5), "The plug-in \"Hang\" stopped working."};
        QTest::newRow("hang, waited once, then stopped")
            << "&Hang" << QStringList{"&No", "&Yes", "OK"}
            << QStringList{stop.arg(5), stop.arg(10), "The plug-in \"Hang\" stopped working."};
    }
    void faulty()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, messages);
        TMainForm form;
        form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TRichEditPro *e = form.documents()->ActiveDocument()->Editor;
        e->setFocus();
        typeText(e, "unsaved work");

        QStringList seen;
        QList<ModalScript::Step> steps;
        for (const QString &answer : answers)
            steps << answerBox(&seen, answer);
        ModalScript script(steps);
        QMenu *menu = form.actions()->menu("PluginsMenu");
        QAction *command = menuEntry(menu, caption);
        QVERIFY(clickMenuItem(form.menuBar(), menu, command));
        QVERIFY(script.finish());
        QTRY_COMPARE(seen, messages);

        // Still there, with the document as it was.
        QVERIFY(form.isVisible());
        QCOMPARE(e->document()->toPlainText(), QStringLiteral("unsaved work"));
        QVERIFY(e->document()->isModified());
        // Its command is off; the others still work.
        QVERIFY(!command->isEnabled());
        QVERIFY(!clickMenuItem(form.menuBar(), menu, command));
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
        QVERIFY(clickMenuItem(form.menuBar(), menu, menuEntry(menu, "&Brackets")));
        QTRY_COMPARE(e->document()->toPlainText(), QStringLiteral("[unsaved work]"));
    }
};

QTEST_MAIN(TstPluginFaults)
#include "tst_pluginfaults.moc"
