// Find in Files over open documents in the real main window: every *.txt of
// a folder opened as a document, the word typed into the window, then Find
// Now clicked RUNS times. The window prints one timing line a run (from the
// click until the last row is shown) because QUILLORA_SEARCH_TIMING is set.
//   quillora_search_bench FOLDER WORD RUNS [case]
#include "app/DocumentFiles.h"
#include "app/MainForm.h"
#include "commands/ActionList.h"
#include "tools/FrmSearchFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    qputenv("QUILLORA_SEARCH_TIMING", "1");
    // A settings folder of its own: the bench never touches the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    // Spelling marks would check all fifty documents on a worker meanwhile;
    // the figure is the search's alone.
    QDir().mkpath(home.filePath(QStringLiteral("config/Velloran")));
    QFile ini(home.filePath(QStringLiteral("config/Velloran/Quillora.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Spelling]\nMarkMisspellings=0\n") < 0)
        return 5;
    ini.close();
    QApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString word = QString::fromLocal8Bit(argv[2]);
    const int runs = QByteArray(argv[3]).toInt();
    const bool matchCase = argc > 4 && QByteArray(argv[4]) == "case";

    TMainForm form;
    form.show();
    app.processEvents();
    const QStringList names = folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        if (!form.files()->OpenDocument(folder.filePath(name), DocumentFormat::TXT))
            return 3;
    app.processEvents();
    form.actions()->action(QStringLiteral("EditSearchInFiles"))->trigger();
    auto *window = form.findChild<TfrmSearchFiles *>();
    if (!window)
        return 4;
    if (matchCase)
        window->caseSensitiveItem()->trigger();
    window->searchBox()->setEditText(word);
    app.processEvents();
    for (int i = 0; i < runs; ++i) {
        QEventLoop loop;
        QObject::connect(window, &TfrmSearchFiles::searchEnded, &loop, &QEventLoop::quit);
        window->findNowButton()->click();
        loop.exec();
    }
    std::fflush(stderr);
    form.close();
    return 0;
}
