#include "app/DockableForm.h"
#include "app/DocumentSet.h"
#include "app/MainForm.h"
#include "editor/RichEditPro.h"
#include "settings/SettingsStore.h"

#include <QTextDocument>
#include <QtTest>

class TestMainForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstStartAndClose();
    void storedGeometryApplied();
    void titleFollowsTheActiveDocument();
    void cancelledSaveQuestionKeepsTheProgramOpen();

private:
    QTemporaryDir m_dir;
};

void TestMainForm::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
}

void TestMainForm::firstStartAndClose()
{
    QVERIFY(!QFileInfo::exists(TSettingsStore::defaultPath()));
    {
        TMainForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Untitled - Quillora"));
        QCOMPARE(form.size(), QSize(640, 470));
        QVERIFY(QFileInfo(form.settings().DataFolderBase).isDir());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.settings().FontName = QStringLiteral("Liberation Serif");
        form.close();
    }
    // Written once, at close.
    TSettingsStore store;
    QCOMPARE(store.readString(QStringLiteral("Options"), QStringLiteral("FontName"), {}), QStringLiteral("Liberation Serif"));
    QCOMPARE(store.readString(QStringLiteral("Print"), QStringLiteral("MarginLeft"), {}), QStringLiteral("1440"));
    QVERIFY(store.contains(QStringLiteral("Windows"), QStringLiteral("SidePanelWidth")));
}

void TestMainForm::storedGeometryApplied()
{
    {
        TSettingsStore store;
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("Width"), 900);
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("Height"), 700);
        store.writeInteger(QStringLiteral("Options"), QStringLiteral("WindowState"), 0);
        QVERIFY(store.sync());
    }
    TMainForm form;
    QCOMPARE(form.size(), QSize(900, 700));
}

void TestMainForm::titleFollowsTheActiveDocument()
{
    TMainForm form;
    QCOMPARE(form.documents()->DocumentList().size(), 1);
    form.documents()->ActiveDocument()->SetPath(QStringLiteral("/tmp/report.rtf"));
    QCOMPARE(form.windowTitle(), QStringLiteral("report.rtf - Quillora"));
    form.findChild<QAction *>(QStringLiteral("FileNewCmd"))->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("Untitled - Quillora"));
    form.findChild<QAction *>(QStringLiteral("FileNext"))->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("report.rtf - Quillora"));
}

void TestMainForm::cancelledSaveQuestionKeepsTheProgramOpen()
{
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TDockableForm *doc = form.documents()->ActiveDocument();
    doc->Editor->setText(QStringLiteral("unsaved"));
    doc->Editor->document()->setModified(true);
    int asked = 0;
    form.documents()->askSave = [&](TDockableForm *) {
        ++asked;
        return TDocumentSet::Answer::Cancel;
    };
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(asked, 1);
    QCOMPARE(doc->Editor->text(), QStringLiteral("unsaved"));
    form.documents()->askSave = [](TDockableForm *) { return TDocumentSet::Answer::No; };
    QVERIFY(form.close());
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
