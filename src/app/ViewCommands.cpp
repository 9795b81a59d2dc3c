/*
 * Binds the View commands by name on the action list and keeps their check marks in step with the
 * window. Each toggle changes widgets and, where there is one, the matching settings field, then
 * calls updateTicks. updateTicks reads the real state back through currentLayout. The zoom box,
 * Normal, Larger and Smaller all end in zoomTo, which acts only on the active document and writes
 * the result to the box through showZoom. Colour choice goes through chooseColor so tests can
 * replace the dialog.
 */
#include "ViewCommands.h"

#include "app/docking/DockableForm.h"
#include "DocumentSet.h"
#include "commands/ActionList.h"
#include "commands/CommandTable.h"
#include "editor/RichEditPro.h"
#include "settings/ColorValue.h"
#include "settings/Settings.h"
#include "editor/anlRuler.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Indexed like the action list's toolbars: entry i toggles bar(i) and is ticked from
// layout.bars[i].
const char *const kBarCommands[5] = {"ViewStandardBar", "ViewFormatBar", "ViewInsertBar", "ViewMailBar",
                                     "ViewAdvancedBar"};
// Indexed by smallcmd::Style. Entry s calls applyStyle(Style(s)) and is ticked when styleMatching
// returns s.
const char *const kStyleCommands[3] = {"ViewStyleNotepad", "ViewStyleClassic", "ViewStyleAdvanced"};

} // namespace

TViewCommands::TViewCommands(QMainWindow *window, TActionList *actions, TDocumentSet *documents, TSettings &settings)
    : QObject(window)
    , chooseColor([window](const QColor &initial) { return QColorDialog::getColor(initial, window); })
    , m_window(window)
    , m_actions(actions)
    , m_documents(documents)
    , m_settings(settings)
    , m_zoomBox(new QComboBox(window))
{
    m_zoomBox->setObjectName(QStringLiteral("cmbZoom"));
    m_zoomBox->setEditable(true);
    // Typed text is not added to the list. On activation it goes to zoomToText, which parses it.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    m_zoomBox->addItems({"500%", "300%", "250%", "200%", "175%", "150%", "125%", "100%", "75%", "50%"});
    m_zoomBox->setCurrentText(QStringLiteral("100%"));
    m_zoomBox->setMinimumContentsLength(5);
    connect(m_zoomBox, &QComboBox::textActivated, this, [this](const QString &text) { zoomToText(text); });

    for (int i = 0; i < 5; ++i) {
        // i is captured by value, so each command toggles its own bar. A missing bar is skipped,
        // but the ticks are still refreshed.
        actions->bind(QLatin1String(kBarCommands[i]), [this, i] {
            if (QToolBar *b = bar(i))
                b->setVisible(!b->isVisible());
            updateTicks();
        });
    }
    actions->bind(QStringLiteral("ViewRuler"), [this] {
        TDockableForm *doc = m_documents->ActiveDocument();
        // Rulers are shown in all documents when the active one hides its ruler or no document is
        // active, and hidden otherwise.
        setRulers(!(doc && doc->Ruler->isVisible()));
    });
    actions->bind(QStringLiteral("ViewStatusBar"), [this] {
        // The new state is the inverse of the bar's current visibility. It is stored in settings
        // first, so the setting and the bar agree.
        m_settings.StatusBar = !m_window->statusBar()->isVisible();
        m_window->statusBar()->setVisible(m_settings.StatusBar);
        updateTicks();
    });
    actions->bind(QStringLiteral("EditBackColor"), [this] {
        const QColor chosen = chooseColor(colorFromTColor(m_settings.Background));
        // An invalid colour means the dialog was cancelled, and the background stays as it was.
        if (chosen.isValid())
            setBackground(chosen);
    });
    actions->bind(QStringLiteral("EditFullScreen"), [this] { toggleFullScreen(); });
    // A single toggle is bound under two command names, so either one flips the same setting in
    // every open document.
    auto symbols = [this] {
        m_settings.ShowSpecialSymbols = !m_settings.ShowSpecialSymbols;
        for (TDockableForm *doc : m_documents->DocumentList())
            doc->Editor->setShowSpecialSymbols(m_settings.ShowSpecialSymbols);
        updateTicks();
    };
    actions->bind(QStringLiteral("EditNonprintingSymbols"), symbols);
    actions->bind(QStringLiteral("EditNonprintingSymbols2"), symbols);
    actions->bind(QStringLiteral("EditWordWrap"), [this] {
        m_settings.Wrap = !m_settings.Wrap;
        for (TDockableForm *doc : m_documents->DocumentList())
            doc->Editor->setWordWrap(m_settings.Wrap);
        updateTicks();
    });
    for (int s = 0; s < 3; ++s)
        actions->bind(QLatin1String(kStyleCommands[s]), [this, s] { applyStyle(smallcmd::Style(s)); });
    actions->bind(QStringLiteral("EditNormalZoom"), [this] { zoomTo({1, 1}); });
    actions->bind(QStringLiteral("EditLarger"), [this] {
        if (TDockableForm *doc = m_documents->ActiveDocument())
            zoomTo(smallcmd::larger({doc->Editor->zoomNumerator(), doc->Editor->zoomDenominator()}));
    });
    actions->bind(QStringLiteral("EditSmaller"), [this] {
        if (TDockableForm *doc = m_documents->ActiveDocument())
            zoomTo(smallcmd::smaller({doc->Editor->zoomNumerator(), doc->Editor->zoomDenominator()}));
    });
    // The action's checked state has already changed when it fires, so it is the new value.
    actions->bind(QStringLiteral("ViewHandTool"), [this] { setHandTool(m_actions->action("ViewHandTool")->isChecked()); });

    // Ticks are refreshed each time these menus open, so they also reflect changes made by other
    // code.
    if (QMenu *view = actions->menu(QStringLiteral("ViewMenu")))
        connect(view, &QMenu::aboutToShow, this, &TViewCommands::updateTicks);
    if (QMenu *style = actions->menu(QStringLiteral("ViewStyleMenu")))
        connect(style, &QMenu::aboutToShow, this, &TViewCommands::updateTicks);
}

QToolBar *TViewCommands::bar(int index) const
{
    const QList<QToolBar *> bars = m_actions->toolbars();
    // toolbars() may hold fewer than five bars. An index past its end gives null, and every caller
    // checks for that.
    return index < bars.size() ? bars[index] : nullptr;
}

smallcmd::Layout TViewCommands::currentLayout() const
{
    smallcmd::Layout layout{};
    // isHidden is used rather than isVisible, so a bar still counts while the main window itself
    // is hidden.
    for (int i = 0; i < 5; ++i)
        layout.bars[i] = bar(i) && !bar(i)->isHidden();
    TDockableForm *doc = m_documents->ActiveDocument();
    // With no document open, the stored ruler setting decides the tick.
    layout.rulers = doc ? !doc->Ruler->isHidden() : m_settings.Ruler;
    layout.statusBar = !m_window->statusBar()->isHidden();
    return layout;
}

void TViewCommands::updateTicks()
{
    const smallcmd::Layout layout = currentLayout();
    for (int i = 0; i < 5; ++i)
        m_actions->action(QLatin1String(kBarCommands[i]))->setChecked(layout.bars[i]);
    m_actions->action(QStringLiteral("ViewRuler"))->setChecked(layout.rulers);
    m_actions->action(QStringLiteral("ViewStatusBar"))->setChecked(layout.statusBar);
    m_actions->action(QStringLiteral("EditNonprintingSymbols"))->setChecked(m_settings.ShowSpecialSymbols);
    m_actions->action(QStringLiteral("EditWordWrap"))->setChecked(m_settings.Wrap);
    m_actions->action(QStringLiteral("EditFullScreen"))->setChecked(m_window->isFullScreen());
    // A style is ticked only when its index equals what styleMatching returns for the current
    // layout.
    const int style = smallcmd::styleMatching(layout);
    for (int s = 0; s < 3; ++s)
        m_actions->action(QLatin1String(kStyleCommands[s]))->setChecked(s == style);
}

void TViewCommands::applyStyle(smallcmd::Style style)
{
    const smallcmd::Layout layout = smallcmd::layoutOf(style);
    for (int i = 0; i < 5; ++i)
        if (QToolBar *b = bar(i))
            b->setVisible(layout.bars[i]);
    // setRulers stores the setting and refreshes the ticks itself. The last updateTicks covers the
    // status bar, which is set after it.
    setRulers(layout.rulers);
    m_settings.StatusBar = layout.statusBar;
    m_window->statusBar()->setVisible(layout.statusBar);
    updateTicks();
}

void TViewCommands::setRulers(bool visible)
{
    m_settings.Ruler = visible;
    for (TDockableForm *doc : m_documents->DocumentList())
        doc->Ruler->setVisible(visible);
    updateTicks();
}

void TViewCommands::setBackground(const QColor &color)
{
    m_settings.Background = tcolorFromColor(color);
    // Text stays readable on the new background.
    m_settings.FontColor = tcolorFromColor(smallcmd::inverse(color));
    // Each open document receives the whole settings, so its background and font colour change
    // together.
    for (TDockableForm *doc : m_documents->DocumentList())
        doc->applySettings(m_settings);
}

void TViewCommands::toggleFullScreen()
{
    const bool entering = !m_window->isFullScreen();
    // On entering, each toolbar's visibility is kept in a dynamic property before the bar is
    // hidden. On leaving, only the bars that were shown come back.
    for (QToolBar *b : m_actions->toolbars())
        b->setProperty("visibleBeforeFullScreen", entering ? QVariant(b->isVisible()) : b->property("visibleBeforeFullScreen"));
    if (entering) {
        // The previous window state is kept, so leaving full screen returns to maximised or normal
        // as before.
        m_stateBeforeFullScreen = m_window->windowState();
        for (QToolBar *b : m_actions->toolbars())
            b->hide();
        m_window->menuBar()->hide();
        m_window->showFullScreen();
    } else {
        m_window->setWindowState(m_stateBeforeFullScreen);
        m_window->menuBar()->show();
        for (QToolBar *b : m_actions->toolbars())
            b->setVisible(b->property("visibleBeforeFullScreen").toBool());
        if (!m_window->isVisible())
            m_window->show();
    }
    updateTicks();
}

void TViewCommands::zoomTo(smallcmd::Ratio zoom)
{
    TDockableForm *doc = m_documents->ActiveDocument();
    if (!doc)
        return;
    doc->Editor->setZoom(zoom.numerator, zoom.denominator);
    doc->selectionChanged();
    showZoom(doc);
}

bool TViewCommands::zoomToText(const QString &text)
{
    int percent = 0;
    // Text the parser rejects shows an error and leaves the zoom as it is. An accepted percentage
    // p becomes the ratio p/100, so 150 zooms to 150/100.
    if (!smallcmd::parseZoomPercent(text, &percent)) {
        QMessageBox::critical(m_window, m_window->windowTitle(),
                              QStringLiteral("'%1' is not a valid integer value").arg(text));
        return false;
    }
    zoomTo({percent, 100});
    return true;
}

void TViewCommands::showZoom(TDockableForm *doc)
{
    if (!doc)
        return;
    // The box shows the editor's actual ratio, so zooms from the keyboard commands appear there
    // too.
    m_zoomBox->setCurrentText(smallcmd::zoomPercentText({doc->Editor->zoomNumerator(), doc->Editor->zoomDenominator()}));
}

void TViewCommands::setHandTool(bool on)
{
    // The action is ticked here as well, so calls that don't come from the action still keep its
    // tick in step.
    m_actions->action(QStringLiteral("ViewHandTool"))->setChecked(on);
    for (TDockableForm *doc : m_documents->DocumentList())
        doc->setHandTool(on);
    if (!on) {
        if (TDockableForm *doc = m_documents->ActiveDocument()) {
            // Turning the tool off scrolls back to the left edge, keeps the vertical position, and
            // gives the editor focus.
            doc->Editor->setScrollPosition(QPoint(0, doc->Editor->scrollPosition().y()));
            doc->Editor->setFocus();
        }
    }
}
