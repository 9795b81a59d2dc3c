/*
 * Keeps the wavy spelling marks of one QTextDocument up to date. Edits mark the touched paragraphs
 * unchecked and restart a single-shot timer. When it fires, startBatch on the window's thread
 * copies out the unchecked paragraphs, those in view first and then a wrapping walk from m_scan. A
 * one-thread pool runs isCorrect on their words and queues apply back to the object's thread.
 * setChecker and recheckAll bump m_generation and swap m_cancel, so an older batch stops early or
 * is dropped in apply. m_busy keeps at most one batch waiting for apply.
 */
#include "SpellMarker.h"

#include "SpellChecker.h"
#include "SpellWords.h"
#include "editor/BlockMarks.h"

#include <QTextBlock>
#include <QTextDocument>

#include <limits>

namespace {

// Characters copied out for one batch: a few milliseconds of the worker's
// time, and little to copy on the window's thread.
constexpr int kBatchCharacters = 48 * 1024;
// Paragraphs looked at for one batch while walking the rest of the document.
constexpr int kBatchScan = 20000;

// A paragraph that has no marks has never been checked.
bool needsCheck(const QTextBlock &b)
{
    const TBlockMarks *marks = TBlockMarks::of(b);
    return !marks || !marks->checked;
}

} // namespace

TSpellMarker::TSpellMarker(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    // One thread runs the batches in the order they were started.
    m_pool.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TSpellMarker::startBatch);
    connect(document, &QTextDocument::contentsChange, this, &TSpellMarker::contentsChange);
}

TSpellMarker::~TSpellMarker()
{
    // The worker captures this, so it is cancelled and waited for before the members go; an apply
    // already queued is dropped along with its context object.
    m_cancel->store(true);
    m_pool.waitForDone();
}

bool TSpellMarker::isIdle() const
{
    // With no checker there is never anything to do.
    return !m_checker || (m_allChecked && !m_busy && !m_timer.isActive());
}

void TSpellMarker::setChecker(std::shared_ptr<const TSpellChecker> checker, bool ignoreMarkup)
{
    // The same checker with the same markup flag keeps the marks and the walk as they are.
    if (checker == m_checker && ignoreMarkup == m_ignoreMarkup)
        return;
    // Results of the old checker still on their way are dropped.
    ++m_generation;
    // The running worker holds the old token and sees it set; the next batch gets a fresh one.
    m_cancel->store(true);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    // Cleared so a new batch may start at once; the single pool thread queues it behind the
    // cancelled one.
    m_busy = false;
    m_checker = std::move(checker);
    m_ignoreMarkup = ignoreMarkup;
    clearAll();
    m_allChecked = false;
    m_cleanRun = 0;
    m_scan = 0;
    if (m_checker)
        m_timer.start(0);
    else
        m_timer.stop();
}

void TSpellMarker::recheckAll()
{
    if (!m_checker)
        return;
    ++m_generation;
    m_cancel->store(true);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_busy = false;
    // Only checked is reset; the old wavy ranges stay shown until apply replaces them.
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next())
        if (TBlockMarks *marks = TBlockMarks::of(b))
            marks->checked = false;
    m_allChecked = false;
    m_cleanRun = 0;
    m_timer.start(0);
}

void TSpellMarker::clearAll()
{
    bool any = false;
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next())
        if (TBlockMarks *marks = TBlockMarks::of(b)) {
            any = any || !marks->wavy.isEmpty();
            marks->wavy.clear();
            marks->checked = false;
        }
    // One signal for the whole document, and only if some mark was actually shown.
    if (any)
        Q_EMIT marksChanged(0, m_document->characterCount());
}

void TSpellMarker::contentsChange(int position, int removed, int added)
{
    QTextBlock b = m_document->findBlock(position);
    if (!b.isValid())
        return;
    // The paragraph holding the end of the inserted text.
    const QTextBlock last = m_document->findBlock(position + added);
    if (b == last) {
        // Within one paragraph its marks are told the edit relative to the paragraph: typing at
        // 130 in a paragraph that starts at 100 passes 30.
        if (TBlockMarks *marks = TBlockMarks::of(b))
            marks->edited(position - b.position(), removed, added);
    } else {
        // Over several paragraphs every one from the first to last is cleared and rechecked.
        for (;; b = b.next()) {
            if (TBlockMarks *marks = TBlockMarks::of(b)) {
                marks->wavy.clear();
                marks->checked = false;
            }
            if (!b.isValid() || b == last)
                break;
        }
    }
    // Each keystroke restarts the pause, so checking resumes only kPauseMs after the last edit.
    m_allChecked = false;
    m_cleanRun = 0;
    if (m_checker)
        m_timer.start(kPauseMs);
}

void TSpellMarker::startBatch()
{
    // Only one batch is out at a time; apply starts the next.
    if (!m_checker || m_busy)
        return;
    QList<Item> items;
    int characters = 0;
    auto take = [&](const QTextBlock &b) {
        if (!needsCheck(b))
            return;
        items << Item{b.position(), b.text()};
        // length includes the paragraph separator, so each paragraph counts at least 1.
        characters += b.length();
    };
    // The paragraphs in view first.
    if (visibleRange) {
        const auto [from, to] = visibleRange();
        QTextBlock b = m_document->findBlock(qMax(0, from));
        // qMax guards an inverted range; end is the paragraph after the last one in view.
        const QTextBlock end = m_document->findBlock(qMax(from, to)).next();
        for (; b.isValid() && b != end && characters < kBatchCharacters; b = b.next())
            take(b);
    }
    // Then the rest, walking on from where the last batch stopped.
    if (characters < kBatchCharacters) {
        // After a deletion m_scan can lie past the end, and the walk then starts over at the
        // beginning.
        QTextBlock b = m_document->findBlock(m_scan);
        if (!b.isValid())
            b = m_document->begin();
        const int blocks = m_document->blockCount();
        int looked = 0;
        // At most min(blocks, kBatchScan) paragraphs are looked at, wrapping from the end to the
        // start.
        for (; looked < qMin(blocks, kBatchScan) && characters < kBatchCharacters; ++looked) {
            take(b);
            b = b.next();
            if (!b.isValid())
                b = m_document->begin();
        }
        m_scan = b.position();
        // With 50000 paragraphs all checked, three empty batches give 20000, 40000 and 60000,
        // which reaches 50000; any batch that takes a paragraph, visible ones included, resets the
        // count to 0.
        m_cleanRun = items.isEmpty() ? m_cleanRun + looked : 0;
        if (m_cleanRun >= blocks) {
            m_allChecked = true;
            // The timer is not restarted, so the walk rests until an edit, recheckAll or
            // setChecker starts it.
            return;
        }
    }
    if (items.isEmpty()) {
        // Nothing was found yet but not the whole document has been walked.
        m_timer.start(0); // on with the walk at the next idle moment
        return;
    }
    m_busy = true;
    // Copies for the worker, so it never reads members that the window's thread changes meanwhile.
    const quint64 generation = m_generation;
    const std::shared_ptr<const TSpellChecker> checker = m_checker;
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    const bool ignoreMarkup = m_ignoreMarkup;
    m_pool.start([this, items = std::move(items), generation, checker, cancel, ignoreMarkup] {
        QList<Result> results;
        results.reserve(items.size());
        for (const Item &item : items) {
            // Tested per paragraph, so a cancelled batch stops within one paragraph.
            if (cancel->load())
                return;
            Result r{item.position, item.text, {}};
            spellwords::TWordScanner scanner(item.text);
            spellwords::TWord w;
            while (scanner.next(w)) {
                if (ignoreMarkup && w.inMarkup)
                    continue;
                if (!checker->isCorrect(w.text))
                    r.ranges << qMakePair(w.start, w.length);
            }
            results << r;
        }
        if (cancel->load())
            return;
        // Queued with this as context, so apply runs on the object's thread.
        QMetaObject::invokeMethod(
            this, [this, generation, results = std::move(results)] { apply(generation, results); },
            Qt::QueuedConnection);
    });
}

void TSpellMarker::apply(quint64 generation, const QList<Result> &results)
{
    // A batch from before the last setChecker or recheckAll; m_busy is left as the newer call set
    // it.
    if (generation != m_generation)
        return;
    m_busy = false;
    int from = std::numeric_limits<int>::max(), to = -1;
    for (const Result &r : results) {
        QTextBlock b = m_document->findBlock(r.position);
        // Edited since it was copied out: it waits for the next batch.
        if (!b.isValid() || b.position() != r.position || b.text() != r.text)
            continue;
        TBlockMarks *marks = TBlockMarks::ensure(b);
        if (!marks)
            continue;
        QList<TBlockMarks::Range> ranges;
        for (const auto &[start, length] : r.ranges)
            ranges << TBlockMarks::Range{start, length};
        // Marked checked even when the ranges are unchanged, so the walk can pass over it.
        marks->checked = true;
        if (marks->wavy == ranges)
            continue;
        marks->wavy = ranges;
        // The repaint span covers every changed paragraph: changes at 100 (length 40) and at 900
        // (length 10) give marksChanged(100, 910).
        from = qMin(from, b.position());
        to = qMax(to, b.position() + b.length());
    }
    if (to >= 0)
        Q_EMIT marksChanged(from, to);
    // On with the rest unless an edit asked for a pause.
    if (!m_timer.isActive())
        m_timer.start(0);
}
