/*
 * A document window: the grabber, a ruler and a rich editor stacked in one column.
 * selectionChanged copies the paragraph at the caret into the ruler in pixels. The ruler's signals
 * convert edits back through rulerbind into paragraph attributes. holdControls and
 * updatingControls keep the two from feeding each other in a loop. An event filter on the editor's
 * viewport adds a hand tool for scrolling and Alt-drag block selection. While a passphrase is
 * held, it is wiped on replacement and on destruction, and a TNoCoreDump object is kept alive.
 */
#include "DockableForm.h"

#include "common/DesktopOpen.h"
#include "DockGrabber.h"
#include "documents/DocumentStatus.h"
#include "editor/RulerBinding.h"
#include "common/NoCoreDump.h"
#include "common/Wipe.h"
#include "settings/ColorValue.h"
#include "settings/Settings.h"
#include "editor/RichEditPro.h"
#include "editor/LinkDetector.h"
#include "editor/anlRuler.h"
#include "highlight/LexicalParser.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QSignalBlocker>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Packs the ruler's width, margins and borders into the frame every rulerbind conversion takes.
rulerbind::TRulerFrame frameOf(const TRulerState &s)
{
    return {s.width(), s.marginLeft(), s.marginRight(), s.BorderLeft, s.BorderRight};
}

} // namespace

TDockableForm::TDockableForm(QWidget *parent)
    : TCustomDockableForm(parent)
    , Ruler(new TanlRuler(this))
    , Editor(new TRichEditPro(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Grabber);
    layout->addWidget(Ruler);
    // Stretch 1 gives the editor all the height the grabber and ruler leave.
    layout->addWidget(Editor, 1);
    Ruler->setRichedit(Editor);
    // Focusing the window, as the dock manager and tab switches do, puts the caret in the editor.
    setFocusProxy(Editor);

    const int ppi = pixelsPerInch();
    // The default margins are scaled from 96 dpi. For example, at 120 ppi the left margin becomes
    // qRound(37.5)=38 and the right 25.
    if (ppi != 96) {
        Ruler->state().setMarginLeft(qRound(30.0 * ppi / 96.0));
        Ruler->state().setMarginRight(qRound(20.0 * ppi / 96.0));
    }

    Ruler->LeftIndentHint = QStringLiteral("Left indent");
    Ruler->RightIndentHint = QStringLiteral("Right indent");
    Ruler->FirstIndentHint = QStringLiteral("First line indent");
    Ruler->BothIndentHint = QStringLiteral("Left indent");
    Ruler->TabHint = QStringLiteral("Tab position");

    connect(Ruler, &TanlRuler::indentChanged, this, &TDockableForm::rulerIndentChanged);
    connect(Ruler, &TanlRuler::indentDoubleClicked, this, &TDockableForm::paragraphDialogRequested);
    connect(Ruler, &TanlRuler::tabDoubleClicked, this, &TDockableForm::tabsDialogRequested);
    connect(Ruler, &TanlRuler::tabChanged, this, &TDockableForm::rulerTabChanged);
    connect(Ruler, &TanlRuler::tabAdded, this, &TDockableForm::rulerTabChanged);
    connect(Ruler, &TanlRuler::marginChanged, this, [this] {
        // Margin changes made by selectionChanged itself are ignored, since updatingControls is
        // set then.
        if (!updatingControls())
            applyRulerMargins();
    });

    // A link opens on a double click or a Ctrl+click; a plain click only
    // moves the caret.
    connect(Editor, &TRichEditPro::linkClicked, this,
            [](const QString &link, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
                // Only a Ctrl+left click opens the link; any other click is left to the editor.
                if (button == Qt::LeftButton && (mods & Qt::ControlModifier))
                    desktop::open(linkdetect::urlFor(link));
            });
    connect(Editor, &TRichEditPro::linkDoubleClicked, this,
            [](const QString &link, Qt::KeyboardModifiers) { desktop::open(linkdetect::urlFor(link)); });
    connect(Editor, &TRichEditPro::selectionChanged, this, &TDockableForm::selectionChanged);
    connect(Editor, &TRichEditPro::changed, this, &TDockableForm::editorChanged);
    connect(Editor->document(), &QTextDocument::modificationChanged, this, &TCustomDockableForm::setModifiedMark);
    // The editor owns the mode (its Insert key toggles it); the window mirrors it.
    connect(Editor, &TRichEditPro::overwriteModeChanged, this, [this](bool overwrite) {
        m_insertMode = !overwrite;
        emit insertModeChanged(m_insertMode);
    });
    // Mouse input of a scroll-area editor arrives on its viewport, so the hand tool and block
    // selection filter there.
    Editor->viewport()->installEventFilter(this);
    SetPath(untitledName());
}

TDockableForm::~TDockableForm()
{
    // The passphrase bytes are cleared before the array is freed.
    wipe(m_passphrase);
}

void TDockableForm::setPassphrase(const QByteArray &passphrase)
{
    // The old bytes are wiped before being replaced. An empty passphrase ends the no-core-dump
    // guard, and a non-empty one creates it once and keeps it across later changes.
    wipe(m_passphrase);
    m_passphrase = passphrase;
    if (m_passphrase.isEmpty())
        m_noCoreDump.reset();
    else if (!m_noCoreDump)
        m_noCoreDump = std::make_unique<TNoCoreDump>();
}

void TDockableForm::setModified(bool modified)
{
    Editor->document()->setModified(modified);
    // Emitted directly as well, so listeners hear it even when the document's flag did not change.
    emit modifiedChanged(modified);
}

bool TDockableForm::isModified() const
{
    return Editor->document()->isModified();
}

int TDockableForm::tabImage() const
{
    return docstatus::documentTabImage(isModified());
}

void TDockableForm::applySettings(const TSettings &settings)
{
    Ruler->setVisible(settings.Ruler);
    Editor->setWordWrap(settings.Wrap);
    Editor->setBackgroundColor(colorFromTColor(settings.Background));
    Editor->setAutoUrlDetect(settings.URL);
    Editor->setShowSpecialSymbols(settings.ShowSpecialSymbols);
    Editor->setWordSelection(settings.WordSelection);
    BlockSelection = settings.BlockSelection;
    TCharAttributes font;
    font.name = settings.FontName;
    font.size = settings.FontSize;
    font.color = colorFromTColor(settings.FontColor);
    // The style is the OR of the chosen flags; for example, bold with underline gives
    // Bold|Underline.
    font.style = (settings.FontBold ? TCharAttributes::Bold : 0) | (settings.FontItalic ? TCharAttributes::Italic : 0)
                 | (settings.FontUnderline ? TCharAttributes::Underline : 0);
    Editor->setDefAttributes(font);
}

void TDockableForm::setMeasureUnit(int unit)
{
    // An unchanged unit skips the ruler recomputation.
    if (m_measureUnit == unit)
        return;
    m_measureUnit = unit;
    selectionChanged();
}

void TDockableForm::initDocument(const TSettings &settings)
{
    Format = docstatus::formatFromDefaultExt(settings.DefaultExt);
    EtfMode = 1;
    setPassphrase(QByteArray());
    TextFile.reset();
    // The blocker silences the editor's own signals for the rest of this function, while it is
    // cleared and loaded.
    QSignalBlocker quiet(Editor);
    Editor->setText(QString());
    applySettings(settings);
    // Every new document starts from the default template when there is one.
    const QString normal = settings.TemplatesFolder + QStringLiteral("Normal.etm");
    if (!settings.TemplatesFolder.isEmpty() && QFileInfo(normal).isFile())
        Editor->loadFromFile(normal, TRichEditPro::SF_RTF);
    // Emptying the undo buffer and clearing the flag make a template-filled document start
    // unmodified and with nothing to undo.
    Editor->emptyUndoBuffer();
    Editor->document()->setModified(false);
}

QString TDockableForm::shortNameFor(const QString &path) const
{
    return QFileInfo(path).fileName();
}

int TDockableForm::pixelsPerInch() const
{
    // A display reporting no DPI is treated as 96.
    return logicalDpiX() > 0 ? logicalDpiX() : 96;
}

void TDockableForm::showEvent(QShowEvent *event)
{
    TCustomDockableForm::showEvent(event);
    // Every time it is shown, the window starts in insert mode, and listeners are told.
    Editor->setOverwriteMode(false);
    m_insertMode = true;
    emit insertModeChanged(true);
}

void TDockableForm::closeEvent(QCloseEvent *event)
{
    // Closing goes through the save question and the document list, never
    // straight to hiding the window.
    event->ignore();
    emit closeRequested();
}

void TDockableForm::resizeEvent(QResizeEvent *event)
{
    TCustomDockableForm::resizeEvent(event);
    // The editor's width changed, so the formatting rectangle and the ruler's pixel positions are
    // recomputed.
    applyRulerMargins();
    selectionChanged();
}

void TDockableForm::applyRulerMargins()
{
    const auto edges = rulerbind::formattingEdges(frameOf(Ruler->state()), Editor->width(),
                                                  Editor->zoomNumerator(), Editor->zoomDenominator());
    // When the margins leave no width, as in a very narrow editor, the previous formatting
    // rectangle stays.
    if (edges.right <= edges.left)
        return;
    Editor->setFormattingRect(QRect(edges.left, 0, edges.right - edges.left, Editor->height()));
}

void TDockableForm::selectionChanged()
{
    // While this guard lives, updatingControls is true, so the ruler signals raised by the updates
    // below are ignored.
    const auto hold = holdControls();

    const int num = Editor->zoomNumerator(), den = Editor->zoomDenominator();
    const double s = rulerbind::pixelsPerPoint(num, den, pixelsPerInch());
    // The scale is cached for the ruler-to-paragraph conversions, which run later without the
    // editor's zoom.
    m_pixelsPerPoint = s;
    TRulerState &ruler = Ruler->state();
    ruler.RulerDist = rulerbind::rulerStep(m_measureUnit, num, den, pixelsPerInch());
    ruler.DefaultTabPos = Editor->defaultTabWidth() * s;

    const TParaAttributes para = Editor->paraAttributes();
    const auto frame = frameOf(ruler);
    const auto px = rulerbind::toRuler({para.firstIndent, para.leftIndent, para.rightIndent}, s, frame);
    ruler.setIndentFirst(px.first);
    ruler.setIndentLeft(px.left);
    ruler.setIndentRight(px.right);

    // With the same number of tabs the stops are updated in place; otherwise the ruler's tabs are
    // rebuilt from the paragraph.
    if (ruler.TabsCount() == para.tabs.size()) {
        for (int i = 0; i < para.tabs.size(); ++i) {
            ruler.setTabPosition(i, rulerbind::tabToRuler(para.tabs[i].position, s, frame));
            ruler.setTabAlignment(i, para.tabs[i].alignment);
            ruler.setTabLeader(i, para.tabs[i].leader);
        }
    } else {
        ruler.deleteAllTabs();
        for (const TTabStop &tab : para.tabs)
            ruler.addTab(tab.alignment, tab.leader, rulerbind::tabToRuler(tab.position, s, frame));
    }
    Ruler->update();

    const int start = Editor->selStart();
    const int line = Editor->lineFromChar(start);
    // Line and column are shown 1-based. The column is the caret's offset from its line's first
    // character.
    emit caretText(docstatus::lineAndColumn(line + 1, start - Editor->lineIndex(line) + 1));
}

void TDockableForm::editorChanged()
{
    emit modifiedChanged(Editor->document()->isModified());
    emit undoCaptions(docstatus::undoCaption(int(Editor->undoKind())), docstatus::redoCaption(int(Editor->redoKind())));
}

void TDockableForm::rulerIndentChanged(int handle)
{
    if (updatingControls())
        return;
    const TRulerState &ruler = Ruler->state();
    const auto frame = frameOf(ruler);
    const double s = m_pixelsPerPoint;
    TParaAttributes para = Editor->paraAttributes();
    switch (handle) {
    case TRulerState::FirstIndent:
    case TRulerState::BothIndents:
        // The first-line indent is set first and falls through, because leftFromRuler computes the
        // left indent from the new first-line indent.
        para.firstIndent = rulerbind::firstFromRuler(ruler.indentFirst(), s, frame);
        [[fallthrough]];
    case TRulerState::LeftIndent:
        para.leftIndent = rulerbind::leftFromRuler(ruler.indentLeft(), para.firstIndent, s, frame);
        break;
    case TRulerState::RightIndent:
        para.rightIndent = rulerbind::rightFromRuler(ruler.indentRight(), s, frame);
        break;
    default:
        return;
    }
    Editor->setParaAttributes(para);
}

void TDockableForm::rulerTabChanged(int index)
{
    if (updatingControls())
        return;
    const TRulerState &ruler = Ruler->state();
    TParaAttributes para = Editor->paraAttributes();
    const QList<TTab> &tabs = ruler.tabs();
    // The paragraph gets as many stops as the ruler has, and only the stop at index takes the
    // ruler's position, alignment and leader.
    para.tabs.resize(tabs.size());
    if (!tabs.isEmpty() && index >= 0 && index < tabs.size()) {
        TTabStop &stop = para.tabs[index];
        stop.position = rulerbind::tabFromRuler(tabs[index].Position, m_pixelsPerPoint, frameOf(ruler));
        stop.alignment = tabs[index].Alignment;
        stop.leader = tabs[index].Leader;
    }
    Editor->setParaAttributes(para);
}

bool TDockableForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Editor->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint at = mouse->position().toPoint();
            // While the hand tool is on, every press, move and release is consumed and only
            // scrolls.
            if (m_hand) {
                if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
                    m_handDragging = true;
                    Editor->viewport()->setCursor(Qt::ClosedHandCursor);
                } else if (type == QEvent::MouseMove && m_handDragging) {
                    // The content follows the pointer. For example, a 10-pixel move right lowers
                    // the scroll position by 10.
                    Editor->setScrollPosition(Editor->scrollPosition() - (at - m_lastMouse));
                } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
                    m_handDragging = false;
                    Editor->viewport()->setCursor(Qt::OpenHandCursor);
                }
                // Updated on every event, so each move scrolls only by the distance since the last
                // one.
                m_lastMouse = at;
                return true; // the hand never selects or edits
            }
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton
                && (mouse->modifiers() & Qt::AltModifier) && BlockSelection) {
                m_blockActive = true;
                // Ctrl held along with Alt makes the block a cut instead of a copy.
                m_blockCut = mouse->modifiers() & Qt::ControlModifier;
                m_blockStart = at;
                // The band is created on first use as a child of the viewport and reused after
                // that.
                if (!m_band)
                    m_band = new QRubberBand(QRubberBand::Rectangle, Editor->viewport());
                m_band->setGeometry(QRect(at, QSize()));
                m_band->show();
                return true; // no ordinary selection while the block is drawn
            }
            if (m_blockActive && type == QEvent::MouseMove) {
                m_band->setGeometry(QRect(m_blockStart, at).normalized());
                return true;
            }
            if (m_blockActive && type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
                m_blockActive = false;
                m_band->hide();
                endBlock(m_blockStart, at, m_blockCut);
                return true;
            }
        }
    }
    return TCustomDockableForm::eventFilter(watched, event);
}

// Dragging is reset so that switching the tool mid-drag leaves no scroll pending.
void TDockableForm::setHandTool(bool on)
{
    m_hand = on;
    m_handDragging = false;
    Editor->viewport()->setCursor(on ? Qt::OpenHandCursor : Qt::IBeamCursor);
}

void TDockableForm::endBlock(QPoint a, QPoint b, bool cut)
{
    const QRect r = QRect(a, b).normalized();
    const int firstLine = Editor->lineFromChar(Editor->charFromPos(r.topLeft()));
    const int lastLine = Editor->lineFromChar(Editor->charFromPos(r.bottomRight()));

    // Every line's piece is found before anything is deleted.
    QList<QPair<int, int>> pieces;
    for (int line = firstLine; line <= lastLine; ++line) {
        const int lineStart = Editor->lineIndex(line);
        if (lineStart < 0)
            break;
        const int lineEnd = lineStart + Editor->lineLength(line);
        // One pixel below the line's top lands inside the line, so charFromPos finds a character
        // of this line.
        const int y = Editor->posFromChar(lineStart).y() + 1;
        // The piece is clamped to the line, so a rectangle wider than a short line takes only what
        // the line has.
        const int from = qBound(lineStart, Editor->charFromPos(QPoint(r.left(), y)), lineEnd);
        // The character under the right edge is taken too, the line's end never.
        const int to = qBound(from, Editor->charFromPos(QPoint(r.right(), y)) + 1, lineEnd);
        pieces.append({from, to});
    }

    if (cut) {
        Editor->setNextActionKind(TUndoKind::Cut);
        QTextCursor c(Editor->document());
        c.beginEditBlock();
        // Deleting from the last piece backward keeps the earlier pieces' positions valid. The
        // single edit block makes the whole cut one undo step, labelled Cut.
        for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
            c.setPosition(it->first);
            c.setPosition(it->second, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
        c.endEditBlock();
        Editor->setNextActionKind(TUndoKind::Typing);
    } else {
        QString result;
        for (const auto &[from, to] : pieces) {
            result += Editor->textRange(from, to);
            // Each piece ends with CRLF unless the text collected so far already ends in a line
            // break.
            if (!result.endsWith(u'\n') && !result.endsWith(u'\r'))
                result += QStringLiteral("\r\n");
        }
        // A block that took no text leaves the clipboard unchanged.
        if (!result.isEmpty())
            QGuiApplication::clipboard()->setText(result);
    }
    // The selection collapses to its start, so the block leaves no ordinary selection behind.
    Editor->setSelection(Editor->selStart(), 0);
    Editor->setFocus();
}
