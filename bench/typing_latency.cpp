// Typing latency of the editor: a key press near the start, the middle and
// the end of a document, timed until the window has repainted.
//   quillora_typing_bench FILE [keys]     (.rtf read as RTF, anything else as text)
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillora_typing_bench FILE [keys]\n");
        return 2;
    }
    const int keys = argc > 2 ? std::atoi(argv[2]) : 60;
    QByteArray data;
    if (!byteio::readFile(QString::fromLocal8Bit(argv[1]), data))
        return 1;
    TRichEditPro edit;
    edit.resize(1000, 700);
    edit.show();
    const bool rtf = QString::fromLocal8Bit(argv[1]).endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive);
    QElapsedTimer loading;
    loading.start();
    edit.loadFromData(data, rtf ? TRichEditPro::SF_RTF : TRichEditPro::SF_TEXT);
    app.processEvents();
    std::printf("opened in %.0f ms (%s layout)\n", loading.nsecsElapsed() / 1e6,
                edit.document()->documentLayout()->metaObject()->className());
    const int length = edit.textLength();
    for (const auto &[label, at] : {std::pair{"start", 10}, std::pair{"middle", length / 2}, std::pair{"end", length - 10}}) {
        edit.setSelection(at, 0);
        app.processEvents();
        QList<double> ms;
        for (int i = 0; i < keys; ++i) {
            QElapsedTimer t;
            t.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(edit.viewport(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(edit.viewport(), &release);
            app.processEvents();
            edit.viewport()->repaint();
            ms << t.nsecsElapsed() / 1e6;
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms.at(ms.size() / 2);
        const double p99 = ms.at(qMin<qsizetype>(ms.size() - 1, qsizetype(ms.size() * 0.99)));
        std::printf("%-7s median %7.2f ms   p99 %7.2f ms   target p99 < 16 ms %s\n", label, median, p99,
                    p99 < 16 ? "ok" : "MISSED");
    }
    return 0;
}
