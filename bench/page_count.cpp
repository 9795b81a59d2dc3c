// Loads an RTF file and counts its printed pages the way the status bar's
// background count does (a copy of the document laid out with the PDF
// printer's page geometry), several times. Prints: pages, the median count
// time in seconds, and the load time.
#include "editor/DocumentStreams.h"
#include "editor/PageLayout.h"
#include "print/PageCountThread.h"
#include "print/PrintPaper.h"
#include "print/RichPrinter.h"
#include "common/ByteIO.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillora_pagecount_bench FILE.rtf [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QByteArray data;
    if (!byteio::readFile(QString::fromLocal8Bit(argv[1]), data))
        return 1;
    QElapsedTimer t;
    t.start();
    QTextDocument doc;
    docstream::load(doc, data, docstream::Format::Rtf, 0);
    const double load = t.elapsed() / 1000.0;

    TRichPrinter engine;
    QPageLayout paper = printpaper::defaultLayout();
    paper.setMode(QPageLayout::FullPageMode);
    const TPageGeometry g = engine.geometry(paper, printpaper::kPdfResolution, printpaper::kPdfResolution);
    std::vector<double> times;
    qsizetype pages = 0;
    for (int i = 0; i < runs; ++i) {
        t.restart();
        pages = CountPages(TPageLayout::copyOf(doc), g.textSizeTwips(), g.dpiY, nullptr).size();
        times.push_back(t.nsecsElapsed() / 1e9);
    }
    t.restart();
    auto copy = TPageLayout::copyOf(doc);
    const double cloneTime = t.nsecsElapsed() / 1e9;
    std::fprintf(stderr, "copy on the user-interface thread: %.3f s\n", cloneTime);
    std::sort(times.begin(), times.end());
    std::printf("%lld %.3f %.3f\n", static_cast<long long>(pages), times[times.size() / 2], load);
    return 0;
}
