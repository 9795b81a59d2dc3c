// Typing latency of the editor: a key press near the start, the middle and
// the end of a document, timed until the window has repainted.
//   quillora_typing_bench FILE [keys]     (.rtf read as RTF, anything else as text)
//   quillora_typing_bench --paste CLIP FILE [keys]
//       opens FILE, pastes CLIP (RTF or text, by its name) in its middle and
//       times the paste, the undo and the redo, each until repainted; then
//       the keys as above.
//   quillora_typing_bench --spell LOCALE FILE [keys]
//       the same keys with misspelt words underlined as the program does
//       (the marking's worker running, a pause every ten keys for it).
#include "common/ByteIO.h"
#include "editor/RichEditPro.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellLanguages.h"
#include "spelling/SpellMarker.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>

#include <memory>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool isRtf(const char *path)
{
    return QString::fromLocal8Bit(path).endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive);
}

bool readInput(const char *path, QByteArray &data)
{
    if (byteio::readFile(QString::fromLocal8Bit(path), data))
        return true;
    std::fprintf(stderr, "cannot read %s\n", path);
    return false;
}

// Milliseconds from the start of `action` until the window has repainted.
template<typename F>
double timed(QApplication &app, TRichEditPro &edit, F action)
{
    QElapsedTimer t;
    t.start();
    action();
    app.processEvents();
    edit.viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool paste = argc > 1 && std::strcmp(argv[1], "--paste") == 0;
    const bool spell = argc > 1 && std::strcmp(argv[1], "--spell") == 0;
    const int first = paste || spell ? 3 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: quillora_typing_bench [--paste CLIP | --spell LOCALE] FILE [keys]\n");
        return 2;
    }
    const int keys = argc > first + 1 ? std::atoi(argv[first + 1]) : 60;
    QByteArray data;
    if (!readInput(argv[first], data))
        return 1;
    TRichEditPro edit;
    edit.resize(1000, 700);
    edit.show();
    QElapsedTimer loading;
    loading.start();
    edit.loadFromData(data, isRtf(argv[first]) ? TRichEditPro::SF_RTF : TRichEditPro::SF_TEXT);
    app.processEvents();
    edit.viewport()->repaint();
    std::printf("opened in %.0f ms (%s layout)\n", loading.nsecsElapsed() / 1e6,
                edit.document()->documentLayout()->metaObject()->className());

    QTemporaryDir userWords;
    std::unique_ptr<TSpellMarker> marker;
    auto waitForMarker = [&](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !(marker && marker->isIdle())) {
            app.processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
    };
    if (spell) {
        auto checker = std::make_shared<TSpellChecker>();
        for (const auto &d : spelllanguages::installedDictionaries())
            if (d.locale == QString::fromLocal8Bit(argv[2]))
                checker->openLater(d, userWords.filePath(QStringLiteral("words.txt")));
        if (!checker->load()) {
            std::fprintf(stderr, "no dictionary for %s\n", argv[2]);
            return 1;
        }
        marker = std::make_unique<TSpellMarker>(edit.document());
        marker->visibleRange = [&edit] { return edit.visibleRange(); };
        QObject::connect(marker.get(), &TSpellMarker::marksChanged, edit.viewport(), qOverload<>(&QWidget::update));
        marker->setChecker(checker, true);
        // Until the part in view is marked (the rest goes on meanwhile).
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000 && edit.wavyMarks().isEmpty())
            app.processEvents(QEventLoop::AllEvents, 5);
        std::printf("first marks after %.0f ms, %lld marks\n", t.nsecsElapsed() / 1e6,
                    static_cast<long long>(edit.wavyMarks().size()));
    }

    if (paste) {
        QByteArray clip;
        if (!readInput(argv[2], clip))
            return 1;
        auto *mime = new QMimeData;
        if (isRtf(argv[2]))
            mime->setData(QStringLiteral("text/rtf"), clip);
        else
            mime->setText(QString::fromUtf8(clip));
        QGuiApplication::clipboard()->setMimeData(mime);
        edit.setSelection(edit.textLength() / 2, 0);
        app.processEvents();
        const int before = edit.textLength();
        const double pasted = timed(app, edit, [&] { edit.paste(); });
        const int added = edit.textLength() - before;
        int steps = 0;
        double undone = 0;
        while (edit.canUndo() && edit.textLength() != before) {
            undone += timed(app, edit, [&] { edit.undo(); });
            ++steps;
        }
        const double redone = timed(app, edit, [&] { edit.redo(); });
        std::printf("pasted %d characters in %.0f ms; undone in %d step(s), %.0f ms; redone in %.0f ms\n", added,
                    pasted, steps, undone, redone);
    }

    const int length = edit.textLength();
    for (const auto &[label, at] : {std::pair{"start", 10}, std::pair{"middle", length / 2}, std::pair{"end", length - 10}}) {
        edit.setSelection(at, 0);
        app.processEvents();
        QList<double> ms;
        if (spell)
            waitForMarker(TSpellMarker::kPauseMs * 3);
        for (int i = 0; i < keys; ++i) {
            if (spell && i % 10 == 9)
                waitForMarker(TSpellMarker::kPauseMs * 2);
            ms << timed(app, edit, [&] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
                QApplication::sendEvent(edit.viewport(), &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
                QApplication::sendEvent(edit.viewport(), &release);
            });
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms.at(ms.size() / 2);
        const double p99 = ms.at(qMin<qsizetype>(ms.size() - 1, qsizetype(ms.size() * 0.99)));
        std::printf("%-7s median %7.2f ms   p99 %7.2f ms   target p99 < 16 ms %s\n", label, median, p99,
                    p99 < 16 ? "ok" : "MISSED");
    }
    return 0;
}
