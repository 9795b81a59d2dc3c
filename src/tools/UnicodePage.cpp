/*
 * Shows a Character Map page: a list of the Unicode blocks the current font covers, a name search,
 * a grid of code points sixteen to a row, and a label with the current character's code and name.
 * setMapFont only marks the page stale, and the block list is rebuilt by refill when the page is
 * visible or next shown. refill keeps the chosen block by its name and shows either that block or
 * the running search. Typing restarts a 250 ms single-shot timer that runs the search, while
 * picking a block clears the search. The grid's current cell drives the label, and a double click
 * or Enter emits `chosen`.
 */
#include "UnicodePage.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// The characters shown, sixteen to a row; a big block costs a list of
// numbers, not a widget item per cell.
class TCodePointModel : public QAbstractTableModel
{
public:
    // Rows are the count divided by 16, rounded up: 128 codes give 8 rows, and 130 give 9 rows
    // whose last row has only 2 cells.
    static constexpr int Columns = 16;
    using QAbstractTableModel::QAbstractTableModel;

    // A reset drops the views' current index, so callers set it again afterwards.
    void setCodes(QList<char32_t> codes)
    {
        beginResetModel();
        m_codes = std::move(codes);
        endResetModel();
    }
    bool codeAt(const QModelIndex &index, char32_t &code) const
    {
        // The cell is flattened into a list position, so row 2, column 3 becomes 2*16+3 = 35.
        // Trailing cells of the last row lie past the end and return false.
        const qsizetype at = qsizetype(index.row()) * Columns + index.column();
        if (!index.isValid() || at >= m_codes.size())
            return false;
        code = m_codes[at];
        return true;
    }
    // This is the inverse of codeAt's flattening: 35 gives row 2, column 3.
    QModelIndex indexOf(qsizetype at) const { return index(int(at / Columns), int(at % Columns)); }
    qsizetype count() const { return m_codes.size(); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // This is a rounding-up division, for example (130+15)/16 = 9.
        return parent.isValid() ? 0 : int((m_codes.size() + Columns - 1) / Columns);
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : Columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        char32_t code = 0;
        if (!codeAt(index, code))
            return {};
        switch (role) {
        case Qt::DisplayRole:
            // One UCS-4 code point is built into a QString, which becomes a surrogate pair above
            // the BMP.
            return QString::fromUcs4(&code, 1);
        case Qt::ToolTipRole:
            return unicodemap::codeText(code) + u' ' + unicodemap::name(code);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        char32_t code = 0;
        // Empty trailing cells get no flags, so they cannot be selected.
        return codeAt(index, code) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    QList<char32_t> m_codes;
};

TUnicodePage::TUnicodePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UnicodePage"));
    m_blocks = new QComboBox(this);
    m_blocks->setObjectName(QStringLiteral("cmbBlock"));
    m_blocks->setToolTip(QStringLiteral("Unicode block"));
    m_blocks->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("edFindChar"));
    m_find->setPlaceholderText(QStringLiteral("Find by name"));
    m_find->setClearButtonEnabled(true);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gridUnicode"));
    // The model is owned by the grid and is deleted with it.
    m_model = new TCodePointModel(m_grid);
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The small minimum lets fitCells set cells as narrow as 16 px even where a style's default
    // minimum is larger.
    m_grid->horizontalHeader()->setMinimumSectionSize(8);
    m_grid->verticalHeader()->setMinimumSectionSize(8);
    // Key presses reach the grid widget, while resizes happen to its viewport, so both are
    // filtered.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblCharName"));
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_blocks);
    layout->addWidget(m_find);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_name);

    // Searching every name takes a moment: once the typing pauses.
    m_searchDelay = new QTimer(this);
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(250);
    connect(m_searchDelay, &QTimer::timeout, this, &TUnicodePage::search);
    // Every change restarts the timer, so the search runs 250 ms after the last keystroke.
    connect(m_find, &QLineEdit::textChanged, m_searchDelay, qOverload<>(&QTimer::start));
    connect(m_blocks, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the field emits textChanged, which starts the timer. It is stopped right after
        // so no search overrides the block being shown.
        m_find->clear();
        m_searchDelay->stop();
        showBlock(index);
    });
    // This must come after setModel, because setModel replaces the grid's selection model.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TUnicodePage::showName);
    connect(m_grid, &QTableView::doubleClicked, this, &TUnicodePage::chosen);
    // Enter in the search goes to what it found.
    connect(m_find, &QLineEdit::returnPressed, this, [this] {
        // The search runs now instead of waiting for the timer.
        m_searchDelay->stop();
        search();
        m_grid->setFocus();
    });
}

void TUnicodePage::setMapFont(const QFont &font)
{
    m_font = font;
    // While the page is hidden, scanning the font's blocks waits until showEvent.
    m_stale = true;
    if (isVisible())
        refill();
}

void TUnicodePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        refill();
}

void TUnicodePage::refill()
{
    m_stale = false;
    // The name is kept because clearing the list loses the index.
    const QString block = m_blocks->currentText();
    m_fontBlocks = unicodemap::blocksIn(m_font);
    {
        // Clearing and filling the list would emit currentIndexChanged, whose handler clears the
        // search. Blocking it keeps the search text and shows the grid only once, below.
        QSignalBlocker quiet(m_blocks);
        m_blocks->clear();
        for (const unicodemap::Block &b : std::as_const(m_fontBlocks))
            m_blocks->addItem(b.name);
        const int again = m_blocks->findText(block);
        // When the font lacks the old block, the first block is used. With no blocks at all the
        // index stays -1 and showBlock shows an empty grid.
        m_blocks->setCurrentIndex(again >= 0 ? again : 0);
    }
    fitCells();
    // A search in progress takes precedence over the block.
    if (m_find->text().trimmed().isEmpty())
        showBlock(m_blocks->currentIndex());
    else
        search();
}

void TUnicodePage::showBlock(int index)
{
    // An out-of-range index, such as -1 for a font without blocks, gives an empty grid.
    m_model->setCodes(index >= 0 && index < m_fontBlocks.size()
                          ? unicodemap::charactersIn(m_fontBlocks[index], m_font)
                          : QList<char32_t>());
    // The first cell is made current so the label names something at once.
    if (m_model->count())
        m_grid->setCurrentIndex(m_model->index(0, 0));
    showName();
}

void TUnicodePage::search()
{
    const QString words = m_find->text().trimmed();
    if (words.isEmpty()) {
        showBlock(m_blocks->currentIndex());
        return;
    }
    // The results come from the words alone, not from the chosen block.
    m_model->setCodes(unicodemap::find(words));
    if (m_model->count())
        m_grid->setCurrentIndex(m_model->index(0, 0));
    showName();
}

void TUnicodePage::showName()
{
    char32_t code = 0;
    // When nothing is selected, the label is empty if there is no search, or says the search found
    // nothing.
    m_name->setText(selected(code) ? unicodemap::codeText(code) + u' ' + unicodemap::name(code)
                    : m_find->text().trimmed().isEmpty() ? QString()
                                                         : QStringLiteral("No character has that name."));
}

bool TUnicodePage::selected(char32_t &code) const
{
    return m_model->codeAt(m_grid->currentIndex(), code);
}

void TUnicodePage::fitCells()
{
    const int width = m_grid->viewport()->width();
    // With a viewport 400 px wide, cells are 400/16 = 25 px. At 200 px the width would be 12, so
    // it is raised to 16 and the last columns are cut off, since there is no horizontal scroll
    // bar.
    const int cell = qMax(16, width / TCodePointModel::Columns);
    for (int c = 0; c < TCodePointModel::Columns; ++c)
        m_grid->setColumnWidth(c, cell);
    m_grid->verticalHeader()->setDefaultSectionSize(cell);
    QFont cells = m_font;
    // The glyph's pixel size is the cell divided by 1.38, at least 6: a 25 px cell gives 18, and a
    // 16 px cell gives 12.
    cells.setPixelSize(qMax(6, qRound(cell / 1.38)));
    m_grid->setFont(cells);
}

bool TUnicodePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitCells();
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit chosen();
            // Enter is consumed here, while other keys go on to the grid as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
