// Opens a text file as the program does and builds the Document Properties
// rows of it (statistics and the size streamed out), several times. Prints:
// lines, words, the median time of the rows in seconds.
#include "documents/DocumentProperties.h"
#include "editor/DocumentStreams.h"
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
        std::fprintf(stderr, "usage: quillora_properties_bench FILE.txt [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QByteArray data;
    if (!byteio::readFile(QString::fromLocal8Bit(argv[1]), data))
        return 1;
    QTextDocument doc;
    docstream::load(doc, data, docstream::Format::Text, 4);
    docprops::Facts facts;
    facts.path = QString::fromLocal8Bit(argv[1]);
    facts.format = DocumentFormat::TXT;
    facts.lines = doc.blockCount();
    std::vector<double> times;
    QString words;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const docprops::Rows rows = docprops::rows(doc, facts);
        times.push_back(t.nsecsElapsed() / 1e9);
        for (const auto &[p, v] : rows)
            if (p == QLatin1String(" Total Words: "))
                words = v;
    }
    std::sort(times.begin(), times.end());
    std::printf("%d %s %.4f\n", facts.lines, qPrintable(words), times[times.size() / 2]);
    return 0;
}
