// The Catalog window expanding a linked folder: from the key that opens the
// link until every entry is in the tree, and the longest the window went
// without answering meanwhile (the longest gap between two turns of its
// event loop).
//   quillora_catalog_bench CATALOGS_FOLDER
// The folder holds one catalog whose first node links to the folder to read.
#include "catalogs/CatalogTreeModel.h"
#include "tools/CatalogTree.h"
#include "tools/FrmCatalog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TfrmCatalog window(QString::fromLocal8Bit(argv[1]), QString());
    window.resize(300, 700);
    window.show();
    app.processEvents();
    TCatalogTreeModel *model = window.model();
    const QModelIndex link = model->index(0, 0);
    if (!link.isValid())
        return 3;

    QElapsedTimer gap;
    qint64 longest = 0;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longest = std::max(longest, gap.nsecsElapsed());
        gap.restart();
    });
    QElapsedTimer t;
    t.start();
    gap.start();
    beat.start();
    window.tree()->expand(link);
    while (model->isReading(link))
        app.processEvents(QEventLoop::WaitForMoreEvents);
    const double expanded = t.nsecsElapsed() / 1e9;
    beat.stop();
    app.processEvents();
    std::printf("%.4f %.4f %d\n", expanded, longest / 1e9, model->rowCount(link));
    return 0;
}
