// Colouring a large source file: the whole-document pass into the editor, and
// the per-keystroke recolouring of the caret's line at three places.
//   quillora_highlight_bench FILE DEFINITION.syn [keys]
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"
#include "highlight/Colouring.h"
#include "highlight/LexicalParser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>

// Loads a source file into a shown editor, compiles a highlighting definition, and times one
// colouring pass over the whole document. It then types "x" repeatedly at the end of three lines
// and times each key: the key event, recolouring the caret's line, and a repaint. It prints the
// whole-pass time and, per place, the median and 99th percentile. It exits 1 if the file or
// definition fails to load or any place's 99th percentile reaches 5 ms, and 2 when arguments are
// missing.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const int keys = argc > 3 ? std::atoi(argv[3]) : 300;
    QByteArray data;
    if (!byteio::readFile(QString::fromLocal8Bit(argv[1]), data))
        return 1;
    TLexicalParser parser;
    if (!parser.LoadFromFile(QString::fromLocal8Bit(argv[2])).ok())
        return 1;
    TRichEditPro edit;
    edit.resize(1000, 700);
    edit.show();
    edit.loadFromData(data, TRichEditPro::SF_TEXT);
    app.processEvents();

    QElapsedTimer t;
    t.start();
    // The whole pass runs with change notifications off and the editor frozen, and the earlier
    // notification setting is put back afterwards, so one figure covers the batch colouring and
    // its final event processing.
    const bool notify = edit.setChangeNotifications(false);
    edit.freeze();
    colouring::colourDocument(*edit.document(), parser);
    edit.unfreeze();
    edit.setChangeNotifications(notify);
    app.processEvents();
    std::printf("whole document coloured in %.0f ms\n", t.nsecsElapsed() / 1e6);

    const int lines = edit.document()->blockCount();
    bool ok = true;
    // The places are block 10, the middle block and the tenth from the end: a 1000-block file
    // gives 10, 500 and 990.
    for (const auto &[label, line] : {std::pair{"start", 10}, std::pair{"middle", lines / 2}, std::pair{"end", lines - 10}}) {
        const QTextBlock block = edit.document()->findBlockByNumber(line);
        // The block's length counts its separator, so minus one puts the caret after the line's
        // last character.
        edit.setSelection(block.position() + block.length() - 1, 0);
        std::vector<double> times;
        for (int k = 0; k < keys; ++k) {
            QElapsedTimer key;
            key.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(edit.viewport(), &press);
            // The caret's block is looked up again after each key, so the line's grown text is
            // recoloured from its current start position.
            const QTextBlock now = edit.document()->findBlock(edit.selStart());
            edit.freeze();
            colouring::colourText(*edit.document(), now.text(), now.position(), parser, true);
            edit.unfreeze();
            edit.viewport()->repaint();
            times.push_back(key.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        // Nearest-rank index, kept inside the list: with 300 keys, 300 × 0.99 gives index 297.
        const double p99 = times[size_t(times.size() * 0.99) < times.size() ? size_t(times.size() * 0.99) : times.size() - 1];
        // One place over target is enough to make the exit code 1.
        ok &= p99 < 5.0;
        std::printf("typing and recolouring at the %s: median %.2f ms, 99th percentile %.2f ms %s\n", label,
                    times[times.size() / 2], p99, p99 < 5.0 ? "(ok, target < 5 ms)" : "(MISSED, target < 5 ms)");
    }
    return ok ? 0 : 1;
}
