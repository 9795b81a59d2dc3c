/*
 * A character map tool with three tabs: a fixed grid of characters from charmap, a list of special
 * symbols with their descriptions and hot keys, and a Unicode page. Insert, a double click and
 * Enter put the selected character into the editor that activeEditor returns, and Copy puts it on
 * the clipboard. With the Html button checked, both use the HTML form of the character. The font
 * chosen with the Font button is shared by the grid, the magnifier and the Unicode page, and each
 * change emits a new caption.
 */
#include "FrmCharset.h"

#include "ToolDockButtons.h"
#include "ToolSideBar.h"
#include "editor/RichEditPro.h"
#include "UnicodePage.h"
#include "textops/CharacterMap.h"
#include "textops/UnicodeBlocks.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>

TfrmCharset::TfrmCharset(QWidget *parent)
    : QWidget(parent)
    , m_font(QApplication::font())
{
    setObjectName(QStringLiteral("frmCharset"));
    // The default font chooser returns an empty family when cancelled, which leaves the font
    // unchanged.
    chooseFont = [this](const QFont &current) {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, toolbar::mainWindowOf(this), QString(),
                                             QFontDialog::DontUseNativeDialog);
        return ok ? f.family() : QString();
    };

    // The cells are filled once from charmap; later only their size and font change, in fitGrid.
    m_grid = new QTableWidget(charmap::Rows, charmap::Columns, this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setToolTip(QStringLiteral("Select a character"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // There are no scroll bars because fitGrid sizes the cells to fill the viewport exactly.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->horizontalHeader()->setMinimumSectionSize(8);
    m_grid->verticalHeader()->setMinimumSectionSize(8);
    for (int r = 0; r < charmap::Rows; ++r)
        for (int c = 0; c < charmap::Columns; ++c) {
            auto *item = new QTableWidgetItem(charmap::character(charmap::codeAt(r, c)));
            item->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(r, c, item);
        }
    m_grid->setCurrentCell(0, 0);
    // The viewport brings mouse and resize events and the grid brings key events, and eventFilter
    // handles both.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TfrmCharset::insert);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setHeaderLabels({QStringLiteral("Symbol"), QStringLiteral("Description"), QStringLiteral("Hot Key")});
    m_list->setRootIsDecorated(false);
    for (const charmap::Special &s : charmap::specials())
        new QTreeWidgetItem(m_list, {charmap::shownSymbol(s.code), QLatin1String(s.description), QLatin1String(s.hotKey)});
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TfrmCharset::insert);

    m_pages = new QTabWidget(this);
    m_pages->setTabPosition(QTabWidget::South);
    m_pages->addTab(m_grid, QStringLiteral("Symbols"));
    m_pages->addTab(m_list, QStringLiteral("Special Symbols"));
    m_unicode = new TUnicodePage(this);
    m_pages->addTab(m_unicode, QStringLiteral("Unicode"));
    connect(m_unicode, &TUnicodePage::chosen, this, &TfrmCharset::insert);

    // One character, large, under the pointer while the button is held.
    m_magnifier = new QLabel(m_grid->viewport());
    m_magnifier->setObjectName(QStringLiteral("Magnifier"));
    m_magnifier->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_magnifier->setAlignment(Qt::AlignCenter);
    m_magnifier->setAutoFillBackground(true);
    // The label lets mouse events through, so presses and moves under it still reach the viewport.
    m_magnifier->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_magnifier->hide();

    m_btnInsert = toolbar::sideButton(this, QStringLiteral("btnInsert"), QStringLiteral("insert-text"),
                                      QStringLiteral("Insert|Insert the selected character"));
    m_btnFont = toolbar::sideButton(this, QStringLiteral("btnFont"), QStringLiteral("preferences-desktop-font"),
                                    QStringLiteral("Font|Select the desired font face"));
    m_btnCopy = toolbar::sideButton(this, QStringLiteral("btnCopy"), QStringLiteral("edit-copy"),
                                    QStringLiteral("Copy|Copy the selected character to the Clipboard"));
    m_btnHtml = toolbar::sideButton(this, QStringLiteral("btnHtml"), QStringLiteral("text-html"),
                                    QStringLiteral("Html characters"));
    m_btnHtml->setCheckable(true);
    // Without a theme icon the button shows one ampersand; it is doubled because a single one
    // marks a mnemonic.
    if (m_btnHtml->icon().isNull())
        m_btnHtml->setText(QStringLiteral("&&"));
    m_dockButtons = new TToolDockButtons(this, QStringLiteral("Close|Close this window"), true);
    connect(m_btnInsert, &QToolButton::clicked, this, &TfrmCharset::insert);
    connect(m_btnCopy, &QToolButton::clicked, this, &TfrmCharset::copy);
    connect(m_btnFont, &QToolButton::clicked, this, [this] {
        const QString family = chooseFont ? chooseFont(m_font) : QString();
        if (!family.isEmpty())
            setGridFont(family);
    });
    connect(m_dockButtons, &TToolDockButtons::closeClicked, this, &TfrmCharset::closeRequested);

    toolbar::layOut(this, {m_btnInsert, m_btnFont, m_btnCopy, m_btnHtml, m_dockButtons->dockButton(), m_dockButtons->closeButton()}, m_pages);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_grid);
    // Sizes the cells, sets the magnifier and Unicode fonts and emits the first caption.
    setGridFont(m_font.family());
}

void TfrmCharset::setDockHandler(std::function<void()> dock, bool enabled)
{
    m_dockButtons->setDockHandler(std::move(dock), enabled);
}

void TfrmCharset::setDocked(bool docked)
{
    m_dockButtons->setDocked(docked);
}

QString TfrmCharset::caption() const
{
    return QStringLiteral("Character Map - ") + m_font.family();
}

void TfrmCharset::setGridFont(const QString &family)
{
    m_font.setFamilies({family});
    fitGrid();
    QFont big = m_font;
    big.setPixelSize(36);
    m_magnifier->setFont(big);
    m_unicode->setMapFont(m_font);
    emit captionChanged(caption());
}

bool TfrmCharset::selectedCode(int &code) const
{
    // On the grid tab the current cell counts even when it is not selected. On the other tab the
    // special list's current row must also be selected.
    if (m_pages->currentWidget() == m_grid) {
        const QTableWidgetItem *item = m_grid->currentItem();
        if (!item)
            return false;
        code = charmap::codeAt(item->row(), item->column());
        return true;
    }
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row || !row->isSelected())
        return false;
    // The row's position indexes the same specials() table the list was filled from.
    code = charmap::specials()[m_list->indexOfTopLevelItem(row)].code;
    return true;
}

bool TfrmCharset::selectedText(QString &text, bool forClipboard) const
{
    const bool html = m_btnHtml->isChecked();
    if (m_pages->currentWidget() == m_unicode) {
        char32_t code = 0;
        if (!m_unicode->selected(code))
            return false;
        // The Unicode code becomes a string through UCS-4, so a code above the basic plane becomes
        // a surrogate pair.
        text = html ? unicodemap::htmlForm(code) : QString::fromUcs4(&code, 1);
        return true;
    }
    int code = 0;
    if (!selectedCode(code))
        return false;
    // The clipboard has no nonbreaking hyphen of its own: a short dash stands in.
    text = html                                                  ? charmap::htmlForm(code)
           : forClipboard && code == charmap::NonbreakingHyphen ? charmap::character(150)
                                                                 : charmap::character(code);
    return true;
}

void TfrmCharset::insert()
{
    QString text;
    TRichEditPro *editor = activeEditor ? activeEditor() : nullptr;
    if (!selectedText(text, false) || !editor)
        return;
    // With Html checked, the HTML form goes in as plain text in the editor's current format.
    if (m_btnHtml->isChecked()) {
        editor->insertText(text);
    } else {
        // The character in the grid's font, in place of the selection.
        QTextCursor c = editor->textCursor();
        QTextCharFormat format = c.charFormat();
        format.setFontFamilies(QStringList{m_font.family()});
        // Inserting through the cursor replaces any selection; setTextCursor then leaves the caret
        // after the new character.
        c.insertText(text, format);
        editor->setTextCursor(c);
    }
    // Focus goes back to the editor, so typing goes on there after an insert from the map.
    editor->setFocus();
}

void TfrmCharset::copy()
{
    QString text;
    if (selectedText(text, true))
        QGuiApplication::clipboard()->setText(text);
}

void TfrmCharset::fitGrid()
{
    // The cells share the grid evenly; the last row and column take what is left.
    const QSize area = m_grid->viewport()->size();
    // Each cell is at least 8 pixels. For instance, a 100-pixel width over 8 columns gives w = 12,
    // and the last column takes 100 - 84 = 16.
    const int w = qMax(8, area.width() / charmap::Columns), h = qMax(8, area.height() / charmap::Rows);
    for (int c = 0; c < charmap::Columns; ++c)
        m_grid->setColumnWidth(c, c == charmap::Columns - 1 ? qMax(8, area.width() - w * (charmap::Columns - 1)) : w);
    for (int r = 0; r < charmap::Rows; ++r)
        m_grid->setRowHeight(r, r == charmap::Rows - 1 ? qMax(8, area.height() - h * (charmap::Rows - 1)) : h);
    // The row height sets the size; in a tall, narrow side panel the column
    // width does, so that neighbouring characters do not run into each other.
    QFont cells = m_font;
    // Takes the smaller of the row height and the column width plus a third, divides it by 1.38
    // and uses at least 6 pixels. For example, h 30 and w 20 give min(30, 26) = 26, and 26 / 1.38
    // is about 18.8, so 19 pixels.
    cells.setPixelSize(qMax(6, qRound(qMin(h, w + w / 3) / 1.38)));
    m_grid->setFont(cells);
    // The special list's first two columns take fixed shares of its width; the hot key column,
    // being last, stretches over the rest.
    const int width = m_list->viewport()->width();
    m_list->setColumnWidth(0, qRound(width * 0.129));
    m_list->setColumnWidth(1, qRound(width * 0.478));
}

void TfrmCharset::showMagnifier(const QPoint &p)
{
    const QModelIndex index = m_grid->indexAt(p);
    if (!index.isValid())
        return;
    // The cell under the pointer also becomes current, so after release that character is the one
    // Insert and Copy use.
    m_grid->setCurrentCell(index.row(), index.column());
    const int code = charmap::codeAt(index.row(), index.column());
    m_magnifier->setText(charmap::character(code));
    // The tooltip shows the keystroke that charmap gives for the code.
    m_magnifier->setToolTip(charmap::keystroke(code));
    m_magnifier->resize(52, 52);
    // Centred on the pointer, half of the 52-pixel square to each side.
    m_magnifier->move(p - QPoint(26, 26));
    m_magnifier->show();
    m_magnifier->raise();
}

bool TfrmCharset::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport()) {
        switch (event->type()) {
        // The cells are fitted again whenever the viewport changes size.
        case QEvent::Resize:
            fitGrid();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // The pointer is hidden while the magnifier covers its place.
                m_grid->viewport()->setCursor(Qt::BlankCursor);
                showMagnifier(static_cast<QMouseEvent *>(event)->position().toPoint());
            }
            break;
        case QEvent::MouseMove:
            // Moves follow the pointer only while the magnifier is shown, that is after a left
            // press and before the release.
            if (m_magnifier->isVisible())
                showMagnifier(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::MouseButtonRelease:
            // Any button release ends the magnifier and brings the pointer back.
            m_magnifier->hide();
            m_grid->viewport()->unsetCursor();
            break;
        default:
            break;
        }
    }
    if ((watched == m_grid || watched == m_list) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter and Escape are taken from the grid and the list before those widgets handle them;
        // returning true stops the key there.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            insert();
            return true;
        }
        if (key == Qt::Key_Escape) {
            emit closeRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCharset::keyPressEvent(QKeyEvent *event)
{
    // Escape that reaches this widget without being handled also asks to close.
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
