// The Snippets window on a large library: opening it (every library read and
// the tree shown) and closing it (every library written back).
//   quillora_snippets_bench FOLDER
#include "tools/FrmSnippets.h"
#include "tools/SnippetTree.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);

    QElapsedTimer t;
    t.start();
    auto *window = new TfrmSnippets(folder);
    window->resize(300, 700);
    window->show();
    window->tree()->expandToDepth(0);
    app.processEvents();
    const double opened = t.nsecsElapsed() / 1e9;

    t.restart();
    window->saveLibraries();
    delete window;
    app.processEvents();
    const double saved = t.nsecsElapsed() / 1e9;
    std::printf("%.4f %.4f\n", opened, saved);
    return 0;
}
