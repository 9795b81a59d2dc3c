/*
 * Runs the preview dialog. It owns the recorded pages and a TPreviewLayout that it shares by
 * reference with its TPreviewSheets view, and it changes that layout from toolbar actions, the
 * zoom box and keys. It then calls relayout, which resizes the scroll bars and refreshes the zoom
 * controls, and ShowFrom, which moves to a screenful and updates the navigation buttons and the
 * page panel. The grid is first set and page 0 shown on the first showEvent. Compact mode and the
 * printable-area flag are written straight into the caller's variables.
 */
#include "RichPreviewForm.h"

#include "GridPicker.h"
#include "PreviewSheets.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The first nine entries are percentages and the last three are the fit modes; chooseZoom relies
// on this order to map indexes 9, 10 and 11 to zoom modes 1, 2 and 3.
const QStringList kZoomEntries = {
    QStringLiteral("500%"), QStringLiteral("250%"), QStringLiteral("200%"), QStringLiteral("150%"),
    QStringLiteral("100%"), QStringLiteral("75%"),  QStringLiteral("50%"),  QStringLiteral("25%"),
    QStringLiteral("10%"),  QStringLiteral("Page Width"), QStringLiteral("Page Height"), QStringLiteral("Whole Page"),
};

} // namespace

TRichPreviewForm::TRichPreviewForm(QWidget *owner, const TPageGeometry &printer, QList<QPicture> pages,
                                   int &compactMode, bool &showPrintableArea)
    : QDialog(owner)
    , m_layout(TPreviewLayout::fromPrinter(printer, logicalDpiX(), logicalDpiY()))
    , m_printer(printer)
    , m_pages(std::move(pages))
    , m_compact(compactMode)
    , m_showPrintable(showPrintableArea)
{
    setObjectName(QStringLiteral("RichPreviewForm"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // An out-of-range value is clamped and stored back, so the engine's variable holds the value
    // the preview uses.
    m_compact = qBound(1, m_compact, 7);
    m_layout.compact = m_compact;
    // With no pages the index is still 0, so the divisions on it never see -1.
    m_layout.lastPageIndex = qMax(0, int(m_pages.size()) - 1);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_toolbar = new QToolBar(QStringLiteral("Toolbar - Print Preview"), this);
    m_toolbar->setObjectName(QStringLiteral("PreviewToolbar"));
    m_sheets = new TPreviewSheets(m_layout, printer, this);
    m_sheets->setPages(&m_pages);
    m_sheets->setShowPrintableArea(m_showPrintable);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(status);
        m_panels[i]->setAlignment(Qt::AlignCenter);
        // The page panel is made wider than the zoom panel because it holds the "Page ... of ..."
        // text.
        m_panels[i]->setFixedWidth(Panel(i) == Panel::Page ? 112 : 100);
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        status->addWidget(m_panels[i]);
    }
    buildToolbar();
    box->addWidget(m_toolbar);
    box->addWidget(m_sheets, 1);
    box->addWidget(status);
    // TPreviewSheets only reports a resize; this connection recomputes the scroll range and the
    // zoom text for the new size.
    connect(m_sheets, &TPreviewSheets::resized, this, &TRichPreviewForm::relayout);
    // The window takes the keys before its controls do.
    installEventFilter(this);
    // Only widgets that exist at this point get the filter, which is why the toolbar is built
    // before this loop.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void TRichPreviewForm::buildToolbar()
{
    const auto add = [this](const QString &name, const QString &text, const char *icon, auto handler) {
        auto *a = new QAction(QIcon::fromTheme(QLatin1String(icon)), text, this);
        a->setObjectName(name);
        // Text is written as "label|...|status": the part before the first bar becomes the label
        // and tool tip, and the part after the last bar becomes the status tip; text without a bar
        // is used whole for both.
        a->setToolTip(text.section(QLatin1Char('|'), 0, 0));
        a->setText(text.section(QLatin1Char('|'), 0, 0));
        a->setStatusTip(text.section(QLatin1Char('|'), -1));
        connect(a, &QAction::triggered, this, handler);
        m_toolbar->addAction(a);
        return a;
    };
    add(QStringLiteral("Print"), QStringLiteral("Print"), "document-print", [this] {
        emit printRequested(m_pages, m_layout.compact);
    });
    add(QStringLiteral("Settings"), QStringLiteral("Settings...|Page Settings|Page settings: header, footer, borders etc."),
        "document-properties", [this] {
            // The pages are recorded again only when the settings dialog was confirmed and a
            // rebuild function is set.
            if (settings && settings()) {
                if (rebuild) {
                    m_pages = rebuild();
                    m_layout.lastPageIndex = qMax(0, int(m_pages.size()) - 1);
                    m_sheets->setPages(&m_pages);
                }
                // The page count may have shrunk, so the first shown page is pulled back to the
                // last page if needed.
                ShowFrom(qMin(m_layout.firstShownPage, m_layout.lastPageIndex));
            }
        });
    add(QStringLiteral("Zoom100"), QStringLiteral("Zoom 100%"), "zoom-original", [this] { chooseZoom(QStringLiteral("100%")); });
    add(QStringLiteral("ZoomPageWidth"), QStringLiteral("Zoom Page Width"), "zoom-fit-width",
        [this] { chooseZoom(QStringLiteral("Page Width")); });
    add(QStringLiteral("ZoomIn"), QStringLiteral("Zoom In"), "zoom-in", [this] { zoomIn(); });
    m_zoomBox = new QComboBox(m_toolbar);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    m_zoomBox->setEditable(true);
    // Typed zoom values are applied but never added to the list.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItems(kZoomEntries);
    m_zoomBox->setMinimumContentsLength(10);
    m_toolbar->addWidget(m_zoomBox);
    // textActivated handles picking an entry, and eventFilter handles Return in the edit field.
    connect(m_zoomBox, &QComboBox::textActivated, this, &TRichPreviewForm::chooseZoom);
    add(QStringLiteral("ZoomOut"), QStringLiteral("Zoom Out"), "zoom-out", [this] { zoomOut(); });
    add(QStringLiteral("OnePage"), QStringLiteral("One Page"), "zoom-fit-page", [this] { setGrid(1, 1); });

    // Buttons that only open their menu.
    const auto dropDown = [this](QAction *action, QMenu *menu) {
        action->setMenu(menu);
        if (auto *button = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(action)))
            button->setPopupMode(QToolButton::InstantPopup);
    };
    // Several Pages and Compact do nothing when triggered; their buttons only open their menus.
    auto *several = add(QStringLiteral("SeveralPages"), QStringLiteral("Several Pages"), "view-grid", [] {});
    auto *pickerMenu = new QMenu(this);
    auto *picker = new TGridPicker(pickerMenu);
    auto *pickerAction = new QWidgetAction(pickerMenu);
    pickerAction->setDefaultWidget(picker);
    pickerMenu->addAction(pickerAction);
    connect(picker, &TGridPicker::picked, this, [this, pickerMenu](int columns, int rows) {
        pickerMenu->close();
        setGrid(columns, rows);
    });
    dropDown(several, pickerMenu);

    auto *compact = add(QStringLiteral("Compact"), QStringLiteral("Compact"), "view-list-icons", [] {});
    m_compactMenu = new QMenu(this);
    m_compactMenu->setObjectName(QStringLiteral("CompactMenu"));
    auto *group = new QActionGroup(m_compactMenu);
    const char *const names[] = {"None", "4 in 1", "9 in 1", "16 in 1", "25 in 1", "36 in 1", "49 in 1"};
    for (int m = 1; m <= 7; ++m) {
        QAction *entry = m_compactMenu->addAction(QLatin1String(names[m - 1]));
        entry->setCheckable(true);
        group->addAction(entry);
        // Each entry sets compact to m, so "4 in 1" is m 2.
        connect(entry, &QAction::triggered, this, [this, m] { setCompact(m); });
    }
    connect(m_compactMenu, &QMenu::aboutToShow, this, [this] {
        // The check mark is set from the layout each time the menu opens, so it also reflects a
        // compact value that was set elsewhere, such as in the constructor.
        m_compactMenu->actions().at(m_layout.compact - 1)->setChecked(true);
    });
    dropDown(compact, m_compactMenu);

    auto *area = add(QStringLiteral("PrintableArea"), QStringLiteral("Printable Area"), "select-rectangular", [this] {
        // The flag is the caller's variable, so the caller sees the last choice.
        m_showPrintable = !m_showPrintable;
        m_sheets->setShowPrintableArea(m_showPrintable);
    });
    area->setCheckable(true);
    add(QStringLiteral("PrevPages"), QStringLiteral("Show previous page(s)"), "go-previous", [this] {
        // Previous and next move by a whole screenful; ShowFrom ignores a start that falls outside
        // the pages.
        if (m_layout.previousEnabled())
            ShowFrom(m_layout.firstShownPage - m_layout.pagesPerScreen());
    });
    add(QStringLiteral("NextPages"), QStringLiteral("Show next page(s)"), "go-next", [this] {
        if (m_layout.nextEnabled())
            ShowFrom(m_layout.firstShownPage + m_layout.pagesPerScreen());
    });
    add(QStringLiteral("Close"), QStringLiteral("Close"), "window-close", [this] { close(); });
}

QAction *TRichPreviewForm::command(const QString &name) const
{
    return findChild<QAction *>(name);
}

QString TRichPreviewForm::panelText(Panel which) const
{
    return m_panels[int(which)]->text();
}

void TRichPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    // The check mark is set once here so that it matches the flag that was passed in.
    command(QStringLiteral("PrintableArea"))->setChecked(m_showPrintable);
    // The grid has one column when all pages fit on one sheet and two otherwise: with compact 2
    // and 5 pages, 4 / 4 is 1, which gives a 2 x 1 grid.
    setGrid(m_layout.lastPageIndex / (m_layout.compact * m_layout.compact) == 0 ? 1 : 2, 1);
    ShowFrom(0);
}

void TRichPreviewForm::relayout()
{
    // The zoom text is computed for the current client size, which the fit modes depend on.
    const QSize client = m_sheets->viewport()->size();
    m_sheets->relayout();
    m_zoomBox->setEditText(m_layout.zoomText(client));
    command(QStringLiteral("ZoomIn"))->setEnabled(m_layout.zoomInEnabled);
    command(QStringLiteral("ZoomOut"))->setEnabled(m_layout.zoomOutEnabled);
}

void TRichPreviewForm::setGrid(int columns, int rows)
{
    m_layout.columns = qMax(1, columns);
    m_layout.rows = qMax(1, rows);
    // In free zoom the factor is recomputed so the whole new grid fits in the view.
    if (m_layout.zoomMode == TPreviewLayout::Free)
        m_layout.fitGrid(m_sheets->viewport()->size());
    relayout();
    // The current start is snapped to the new screenful size.
    showScreenStart();
}

void TRichPreviewForm::showScreenStart()
{
    // The start is rounded down to a multiple of the pages per screen: first page 5 with 4 pages
    // per screen starts at 4.
    ShowFrom(m_layout.screenStart());
}

void TRichPreviewForm::ShowFrom(int s)
{
    // A start out of range is ignored, and the view stays as it is.
    if (s < 0 || s > m_layout.lastPageIndex)
        return;
    m_layout.firstShownPage = s;
    command(QStringLiteral("PrevPages"))->setEnabled(m_layout.previousEnabled());
    command(QStringLiteral("NextPages"))->setEnabled(m_layout.nextEnabled());
    m_panels[int(Panel::Page)]->setText(m_layout.pagePanelText());
    m_sheets->viewport()->update();
}

void TRichPreviewForm::chooseZoom(const QString &text)
{
    const qsizetype entry = kZoomEntries.indexOf(text);
    // A fit mode turns off Zoom In and Zoom Out and shows its name in the zoom panel. Any other
    // text, including typed text that is not in the list (index -1), is parsed as a factor and
    // clears the panel.
    if (entry >= 9) {
        m_layout.zoomMode = int(entry - 8);
        m_panels[int(Panel::ZoomMode)]->setText(text);
        m_layout.zoomInEnabled = m_layout.zoomOutEnabled = false;
    } else {
        m_layout.zoomMode = TPreviewLayout::Free;
        m_panels[int(Panel::ZoomMode)]->clear();
        m_layout.setZoomFactor(TPreviewLayout::zoomFromText(text));
        m_layout.zoomInEnabled = m_layout.zoomOutEnabled = true;
    }
    relayout();
    // Focus goes back to the sheets so the arrow keys scroll again.
    m_sheets->setFocus();
}

void TRichPreviewForm::setCompact(int m)
{
    m_compact = qBound(1, m, 7);
    m_layout.compact = m_compact;
    // Passing the same list again empties the sheet cache and repaints.
    m_sheets->setPages(&m_pages);
    // The start is snapped to the new screenful size; for example, with a 2 x 1 grid, going from
    // compact 1 to 2 makes 8 pages a screenful.
    showScreenStart();
}

void TRichPreviewForm::zoomIn()
{
    // The button's enabled state is the guard, so zoom keys do nothing in the fit modes. Each step
    // multiplies by 1.2, for example from 100% to 120%, and setZoomFactor clamps the result to 10%
    // .. 1000%.
    if (!command(QStringLiteral("ZoomIn"))->isEnabled())
        return;
    m_layout.setZoomFactor(m_layout.zoomFactor * TPreviewLayout::ZoomStep);
    relayout();
}

void TRichPreviewForm::zoomOut()
{
    if (!command(QStringLiteral("ZoomOut"))->isEnabled())
        return;
    // Dividing by the same step undoes one Zoom In, unless clamping changed the factor.
    m_layout.setZoomFactor(m_layout.zoomFactor / TPreviewLayout::ZoomStep);
    relayout();
}

bool TRichPreviewForm::handleKey(QKeyEvent *event)
{
    QScrollBar *h = m_sheets->horizontalScrollBar();
    QScrollBar *v = m_sheets->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageDown:
        // The page keys go through the actions, whose handlers check previousEnabled and
        // nextEnabled.
        command(QStringLiteral("NextPages"))->trigger();
        return true;
    case Qt::Key_PageUp:
        command(QStringLiteral("PrevPages"))->trigger();
        return true;
    case Qt::Key_Home:
        ShowFrom(0);
        return true;
    case Qt::Key_End:
        // End shows the screenful that holds the last page: with 10 pages and 4 per screen, the
        // start is 8.
        ShowFrom(m_layout.endStart());
        return true;
    case Qt::Key_Left:
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Right:
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_Up:
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    // L and S work as letter alternatives to plus and minus.
    case Qt::Key_Plus:
    case Qt::Key_L:
        zoomIn();
        return true;
    case Qt::Key_Minus:
    case Qt::Key_S:
        zoomOut();
        return true;
    case Qt::Key_P:
        command(QStringLiteral("Print"))->trigger();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    // Unhandled keys go on to the control that has focus.
    default:
        return false;
    }
}

bool TRichPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses on the dialog and on every filtered child arrive here first, so the shortcuts
    // work whichever control has focus.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Typing into the zoom box keeps its digits, and Return takes the text.
        const bool inZoomBox = m_zoomBox && (watched == m_zoomBox || watched == m_zoomBox->lineEdit());
        if (inZoomBox && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            chooseZoom(m_zoomBox->currentText());
            return true;
        }
        // Cursor keys are left to the zoom box's line edit; other keys still pass to handleKey.
        if (inZoomBox && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Home
                          || key->key() == Qt::Key_End))
            return false;
        if (handleKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
