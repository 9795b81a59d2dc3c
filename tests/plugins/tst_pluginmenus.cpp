// The plug-ins of the plug-ins folder in the real main window's menus: the
// Plug-Ins menu (found later, listed higher; "(Empty)" only with none), the
// Import and Export submenus after a separator of their own, nothing for an
// unknown kind or a library without PluginInfo, and files or folders that
// someone else could have written left alone with a line in the log.
#include "app/MainForm.h"
#include "commands/ActionList.h"

#include "SampleFolder.h"
#include "TestFolders.h"

#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

struct Sample
{
    const char *name;
    const char *caption;
    const char *menu; // "PluginsMenu", "ToolsImportMenu", "ToolsExportMenu" or none
};

const Sample kSamples[] = {
    {"bracket", "&Brackets", "PluginsMenu"},
    {"letter_a", "A", "PluginsMenu"},
    {"letter_b", "B", "PluginsMenu"},
    {"letter_c", "C", "PluginsMenu"},
    {"clipboard", "Clip&board Check", "PluginsMenu"},
    {"import", "&Greeting", "ToolsImportMenu"},
    {"import_empty", "&Nothing to Import", "ToolsImportMenu"},
    {"export_text", "As &Text...", "ToolsExportMenu"},
    {"export_rtf", "As &RTF...", "ToolsExportMenu"},
    {"stamp", "&Stamp File", "PluginsMenu"},
    {"tools", "&Tools...", "PluginsMenu"},
    {"upper", "&Upper Case Everything", "PluginsMenu"},
    {"window", "&Window", "PluginsMenu"},
    {"odd_kind", "&Odd", nullptr},
    {"no_info", nullptr, nullptr},
    {"no_run", "&Half Made", "PluginsMenu"},
};

const Sample *sample(const QString &name)
{
    for (const Sample &s : kSamples)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

// What the user sees in a menu: its visible entries' texts, "-" for a separator.
QStringList shown(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        if (a->isVisible())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// The menu opened from the menu bar by a click, as the user opens it.
QStringList opened(TMainForm &form, const QString &objectName)
{
    QMenu *menu = form.actions()->menu(objectName);
    QMenu *top = form.actions()->menu(QStringLiteral("PluginsMenu"));
    if (objectName != QLatin1String("PluginsMenu"))
        top = form.actions()->menu(QStringLiteral("ToolsMenu"));
    QMenuBar *bar = form.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
    if (!QTest::qWaitFor([top] { return top->isVisible(); }, 2000))
        return {QStringLiteral("<menu did not open>")};
    const QStringList texts = shown(menu);
    top->close();
    return texts;
}

} // namespace

class TstPluginMenus : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QStringList m_importWithout, m_exportWithout;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useTemporaryUserFolders(m_dir);
        // The submenus as the program has them without plug-ins.
        QVERIFY(installSamples({}));
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        m_importWithout = opened(form, QStringLiteral("ToolsImportMenu"));
        m_exportWithout = opened(form, QStringLiteral("ToolsExportMenu"));
        QVERIFY(!m_importWithout.contains(QStringLiteral("-")));
        QCOMPARE(opened(form, QStringLiteral("PluginsMenu")),
                 QStringList({QStringLiteral("(Empty)"), QStringLiteral("-"), QStringLiteral("&Plug-In Manager...")}));
    }

    void menus_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("every sample") << QStringList{"bracket", "clipboard", "import", "import_empty", "export_text",
                                                     "export_rtf", "stamp", "tools", "upper", "window", "odd_kind",
                                                     "no_info", "no_run"};
        // Three of kind 0 called A, B and C: the one found last on top.
        QTest::newRow("A, B, C") << QStringList{"letter_a", "letter_b", "letter_c"};
        QTest::newRow("only an import") << QStringList{"import"};
        QTest::newRow("only unknown kinds and no PluginInfo") << QStringList{"odd_kind", "no_info"};
    }
    void menus()
    {
        QFETCH(QStringList, names);
        QVERIFY(installSamples(names));
        if (names.contains("no_info"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("plug-in .*/no_info\\.plg skipped: it has no PluginInfo"));
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // What each menu must show, from the order the folder lists the files.
        QStringList plugins, imports, exports;
        for (const QString &name : discoveryOrder()) {
            const Sample *s = sample(name);
            QVERIFY2(s, qPrintable(name));
            if (!s->menu)
                continue;
            const QString caption = QString::fromUtf8(s->caption);
            if (QLatin1String(s->menu) == QLatin1String("PluginsMenu"))
                plugins.prepend(caption);
            else if (QLatin1String(s->menu) == QLatin1String("ToolsImportMenu"))
                imports << caption;
            else
                exports << caption;
        }
        QStringList pluginsMenu = plugins.isEmpty() ? QStringList{"(Empty)"} : plugins;
        pluginsMenu << "-" << "&Plug-In Manager...";
        QCOMPARE(opened(form, "PluginsMenu"), pluginsMenu);
        QCOMPARE(opened(form, "ToolsImportMenu"), imports.isEmpty() ? m_importWithout
                                                                    : m_importWithout + QStringList{"-"} + imports);
        QCOMPARE(opened(form, "ToolsExportMenu"), exports.isEmpty() ? m_exportWithout
                                                                    : m_exportWithout + QStringList{"-"} + exports);
    }

    // A plug-in that someone else could have written or put there is not
    // loaded; the log says which and why.
    void untrusted_data()
    {
        QTest::addColumn<QString>("what"); // "file" or "folder"
        QTest::addColumn<QFile::Permissions>("extra");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("reason");
        const QString writable = "its group or other users can write to it";
        QTest::newRow("group-writable file") << "file" << QFile::Permissions(QFile::WriteGroup) << false << writable;
        QTest::newRow("world-writable file") << "file" << QFile::Permissions(QFile::WriteOther) << false << writable;
        QTest::newRow("group-writable folder") << "folder" << QFile::Permissions(QFile::WriteGroup) << false << writable;
        QTest::newRow("file of another user") << "file" << QFile::Permissions() << true << "it belongs to another user";
        QTest::newRow("folder of another user") << "folder" << QFile::Permissions() << true
                                                << "it belongs to another user";
    }
    void untrusted()
    {
        QFETCH(QString, what);
        QFETCH(QFile::Permissions, extra);
        QFETCH(bool, foreign);
        QFETCH(QString, reason);
        if (foreign && ::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QVERIFY(installSamples({"bracket", "tools"}));
        const QString path = what == "file" ? QDir(pluginsFolder()).filePath("tools.plg") : pluginsFolder();
        QFile::setPermissions(path, QFile::permissions(path) | extra);
        if (foreign)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("plug-in %1%2 skipped: %3")
                                                    .arg(what == "folder" ? QStringLiteral("folder ") : QString(),
                                                         QRegularExpression::escape(path),
                                                         QRegularExpression::escape(reason))));
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList menu = opened(form, "PluginsMenu");
        QVERIFY2(!menu.contains("&Tools..."), qPrintable(menu.join('|')));
        // A skipped folder takes every plug-in in it; a skipped file only itself.
        QCOMPARE(menu.contains("&Brackets"), what == "file");
        QFile::setPermissions(pluginsFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_MAIN(TstPluginMenus)
#include "tst_pluginmenus.moc"
