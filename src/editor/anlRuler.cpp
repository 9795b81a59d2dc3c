/*
 * A ruler widget that paints and hit-tests from a TRulerState, which holds the geometry, tabs and
 * indents and decides what mouse presses, moves and releases mean. The widget passes left-button
 * events and its size to the state, and turns the state's callbacks into repaints, a guide line
 * and signals. The guide is a TRulerGuide child of the editor set by setRichedit, placed by
 * mapping ruler x through global coordinates. Tool tips come from the hit tests the state offers.
 */
#include "anlRuler.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QScreen>
#include <QToolTip>

#include <cmath>

// A line of short dashes down the editor, drawn so that it stands out on
// any background (the difference of the line and what lies under it).
class TRulerGuide : public QWidget
{
public:
    explicit TRulerGuide(QWidget *editor)
        : QWidget(editor)
    {
        setObjectName(QStringLiteral("RulerGuide"));
        // Mouse events pass through to the editor beneath, and with no system background only the
        // dashes get painted.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
    void showAt(int x)
    {
        // A negative x hides the guide; otherwise it is one pixel wide, as tall as the editor, and
        // raised over the editor's other children.
        if (x < 0) {
            hide();
            return;
        }
        setGeometry(x, 0, 1, parentWidget()->height());
        show();
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // XOR with white inverts what lies under each dash, so the dashes show on light and dark
        // backgrounds alike; each is 2 px long, one every 8 px.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        for (int y = 0; y < height(); y += 8)
            p.fillRect(0, y, 1, 2, Qt::white);
    }
};

namespace {

int screenPpi()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 dpi is assumed.
    return s ? qRound(s->logicalDotsPerInchX()) : 96;
}

} // namespace

TanlRuler::TanlRuler(QWidget *parent)
    : QWidget(parent)
    , m_state(screenPpi())
{
    setObjectName(QStringLiteral("Ruler"));
    // Color fills the ruler's text area; it starts as the palette's base colour.
    Color = palette().color(QPalette::Base);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(7);
    setFont(f);
    // Tracking delivers move events with no button pressed, which the cursor shape over margin
    // edges needs.
    setMouseTracking(true);
    resize(300, 25);
    // The state keeps its own copy of the size; resizeEvent keeps it current after this.
    m_state.setSize(300, 25);
    // The state is a plain class: what it reports leaves the widget as signals.
    auto &events = m_state.events;
    events.repaint = [this] { update(); };
    events.guideLine = [this](double x) { showGuide(x); };
    events.OnIndentChange = [this](int handle) { emit indentChanged(handle); };
    events.OnIndentDrag = [this](int handle) { emit indentDragged(handle); };
    events.OnIndentClick = [this](int handle) { emit indentClicked(handle); };
    events.OnIndentDblClick = [this](int handle) { emit indentDoubleClicked(handle); };
    events.OnTabChange = [this](int index) { emit tabChanged(index); };
    events.OnTabAdded = [this](int index) { emit tabAdded(index); };
    events.OnTabDblClick = [this](int index) { emit tabDoubleClicked(index); };
    events.OnMarginChange = [this](int margin) { emit marginChanged(margin); };
    events.OnMarginDrag = [this](int margin) { emit marginDragged(margin); };
    events.OnMarginClick = [this](int margin) { emit marginClicked(margin); };
}

TanlRuler::~TanlRuler() = default;

void TanlRuler::setRichedit(QWidget *editor)
{
    // The old guide lives on the old editor and is removed at each switch; a null editor leaves no
    // guide.
    delete m_guide;
    m_guide = nullptr;
    m_editor = editor;
    if (editor)
        m_guide = new TRulerGuide(editor);
}

void TanlRuler::showGuide(double rulerX)
{
    if (!m_guide || !m_editor)
        return;
    if (rulerX < 0) {
        m_guide->showAt(-1);
        return;
    }
    // rulerX is in ruler coordinates; it is rounded and mapped into the editor's coordinates,
    // where the guide lives.
    const QPoint at = m_editor->mapFromGlobal(mapToGlobal(QPoint(int(std::lround(rulerX)), 0)));
    m_guide->showAt(at.x());
}

void TanlRuler::resizeEvent(QResizeEvent *)
{
    m_state.setSize(width(), height());
}

void TanlRuler::paintTabShape(QPainter &p, const QRect &box, TTabAlignment kind) const
{
    // Marker shapes within a 9 x 8 box: L, mirrored L, inverted T, and an
    // inverted T with a dot for decimal stops.
    const int x = box.left(), y = box.top(), w = box.width(), h = box.height();
    const int mid = x + w / 2;
    switch (kind) {
    case TTabAlignment::tbaLeft:
        p.drawLine(x + 2, y, x + 2, y + h - 2);
        p.drawLine(x + 2, y + h - 2, x + w - 1, y + h - 2);
        break;
    case TTabAlignment::tbaRight:
        p.drawLine(x + w - 3, y, x + w - 3, y + h - 2);
        p.drawLine(x, y + h - 2, x + w - 3, y + h - 2);
        break;
    case TTabAlignment::tbaCenter:
        p.drawLine(mid, y, mid, y + h - 2);
        p.drawLine(x, y + h - 2, x + w - 1, y + h - 2);
        break;
    case TTabAlignment::tbaDecimal:
        p.drawLine(mid, y, mid, y + h - 2);
        p.drawLine(x, y + h - 2, x + w - 1, y + h - 2);
        p.drawPoint(mid + 2, y + h - 5);
        break;
    // Other kinds draw nothing.
    default:
        break;
    }
}

void TanlRuler::paintEvent(QPaintEvent *)
{
    const TRulerState &s = m_state;
    QPainter p(this);
    const QPalette pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor shadow = pal.color(QPalette::Mid);
    const QColor ink = pal.color(QPalette::WindowText);
    const int w = width(), h = height();
    // The text edges are truncated to whole pixels, and all the fills and marks below use them.
    const int left = int(s.leftTextEdge()), right = int(s.rightTextEdge());

    // 1. Border strips, margin areas, text area.
    p.fillRect(rect(), face);
    p.fillRect(QRect(s.BorderLeft, s.BorderUp, s.marginLeft(), h - s.BorderUp - s.BorderDown), shadow);
    p.fillRect(QRect(right, s.BorderUp, s.marginRight(), h - s.BorderUp - s.BorderDown), shadow);
    p.fillRect(QRect(left, s.BorderUp, right - left, h - s.BorderUp - s.BorderDown), Color);

    // 2. The text edges.
    if (s.ShowMarginHandlers) {
        // An edge shows in the face colour where its margin has width, and in shadow where the
        // margin is zero.
        p.fillRect(QRect(left - 1, s.BorderUp, 2, h - s.BorderUp - s.BorderDown), s.marginLeft() ? face : shadow);
        p.fillRect(QRect(right - 1, s.BorderUp, 2, h - s.BorderUp - s.BorderDown), s.marginRight() ? face : shadow);
    }

    // 3. The scale, in half steps, on through the right margin and back into the left one.
    p.setPen(ink);
    p.setFont(font());
    const int midY = h / 2;
    // i counts half-steps of RulerDist from the left text edge. Every eighth gets the number (i /
    // 8) * Factor, or a large tick with numbers off; every fourth between gets a large tick; other
    // even ones get a small tick once RulerDist exceeds 5, and odd ones once it exceeds 20.
    // Example: RulerDist 10 puts numbers 40 px apart, large ticks midway at 20 px and small ticks
    // at 10 px, and leaves odd half-steps unmarked.
    auto mark = [&](int i, int x) {
        if (i % 8 == 0) {
            if (s.ShowNumbers) {
                const QString n = QString::number((i / 8) * s.Factor);
                const QRect r(x - 20, 0, 40, h);
                p.drawText(r, Qt::AlignCenter, n);
            } else if (s.ShowLargeLines) {
                p.drawLine(x, midY - 2, x, midY + 2);
            }
        } else if (i % 8 == 4) {
            if (s.ShowLargeLines)
                p.drawLine(x, midY - 2, x, midY + 2);
        } else if (i % 4 == 2 && s.RulerDist > 5) {
            if (s.ShowSmallLines)
                p.drawLine(x, midY, x, midY + 1);
        } else if (i % 2 == 1 && s.RulerDist > 20) {
            if (s.ShowSmallLines)
                p.drawLine(x, midY, x, midY + 1);
        }
    };
    if (s.RulerDist > 0) {
        // The number of half-steps that fit between the left text edge and the inner side of the
        // right border.
        const int forward = int((w - s.BorderRight - left - 1) / s.RulerDist * 2);
        for (int i = 1; i <= forward; ++i)
            mark(i, left + int(std::nearbyint(i * s.RulerDist / 2)));
        // Marks in the left margin count up from the text edge too, so the numbers there rise
        // leftwards.
        const int back = int(s.marginLeft() / s.RulerDist * 2);
        for (int i = 1; i <= back; ++i)
            mark(i, left - int(std::nearbyint(i * s.RulerDist / 2)));
    }

    // 4. The implicit default tab stops, right of the last set stop.
    double lastTab = -1;
    // With no tabs, lastTab stays -1 and every default stop is drawn.
    for (const TTab &t : s.tabs())
        lastTab = qMax(lastTab, t.Position);
    if (s.DefaultTabPos > 0) {
        p.setPen(shadow.darker(130));
        const int count = int((right - left) / s.DefaultTabPos);
        for (int k = 1; k <= count; ++k) {
            const int x = left + int(std::nearbyint(k * s.DefaultTabPos));
            // Default stops left of the last set stop are not drawn.
            if (x >= lastTab)
                p.drawLine(x, h - 5, x, h - 2);
        }
    }

    // 5. The selector box with the kind the next click adds.
    const QRect box(0, 0, h, h);
    p.fillRect(box, face);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(shadow.darker(150));
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomRight());
    p.setPen(QPen(ink, 1));
    paintTabShape(p, QRect(box.center().x() - 4, box.center().y() - 4, 9, 8), s.nextTabKind());

    // Tab markers.
    p.setPen(QPen(ink, 1));
    for (int i = 0; i < s.TabsCount(); ++i) {
        // Hidden tabs keep their index but get no marker.
        if (s.tabHidden(i))
            continue;
        paintTabShape(p, QRect(s.tabMarkerLeft(i), s.tabMarkerTop(), TRulerState::TabMarkerWidth,
                               TRulerState::TabMarkerHeight),
                      s.tabs().at(i).Alignment);
    }

    // Indent handles: pentagons, down at the top for the first line and up at
    // the bottom for the left and right indents, and the box for both.
    if (s.ShowIndents) {
        // With antialiasing off, the handle outlines stay on whole pixels.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(shadow.darker(160));
        p.setBrush(face);
        const double hw = s.handleWidth();
        const double h1 = s.indentHandleHeight();
        auto pentagon = [&](TRulerState::Handle which, bool down) {
            const double x = s.handleLeft(which);
            const double y = s.handleTop(which);
            QPolygonF poly;
            // A down handle has a flat top and its point at the bottom; an up handle has its point
            // at the top and a flat bottom.
            if (down)
                poly << QPointF(x, y) << QPointF(x + hw - 1, y) << QPointF(x + hw - 1, y + h1 / 2)
                     << QPointF(x + (hw - 1) / 2, y + h1 - 1) << QPointF(x, y + h1 / 2);
            else
                poly << QPointF(x + (hw - 1) / 2, y) << QPointF(x + hw - 1, y + h1 / 2) << QPointF(x + hw - 1, y + h1 - 1)
                     << QPointF(x, y + h1 - 1) << QPointF(x, y + h1 / 2);
            p.drawPolygon(poly);
        };
        pentagon(TRulerState::FirstIndent, true);
        pentagon(TRulerState::LeftIndent, false);
        pentagon(TRulerState::RightIndent, false);
        p.drawRect(QRectF(s.handleLeft(TRulerState::BothIndents), s.handleTop(TRulerState::BothIndents), hw - 1,
                          s.bothBoxHeight() - 1));
    }
}

void TanlRuler::mousePressEvent(QMouseEvent *event)
{
    // Only the left button reaches the state.
    if (event->button() == Qt::LeftButton)
        m_state.press(event->position().x(), event->position().y());
}

void TanlRuler::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Moves reach the state only while it is dragging; because of mouse tracking, the others only
    // set the cursor.
    if (m_state.dragging())
        m_state.move(at.x(), at.y());
    // The resize cursor shows over a margin edge, but not during a drag.
    setCursor(m_state.overMarginEdge(at.x()) && !m_state.dragging() ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void TanlRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_state.release(event->position().x(), event->position().y());
}

void TanlRuler::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_state.doubleClick(event->position().x(), event->position().y());
}

bool TanlRuler::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPointF at = help->pos();
        QString hint;
        // The tests run in this order, so the both-indents box wins where handles overlap; tab
        // markers are tried last, matching anywhere from the marker top downwards.
        if (m_state.handleHit(TRulerState::BothIndents, at.x(), at.y()))
            hint = BothIndentHint;
        else if (m_state.handleHit(TRulerState::FirstIndent, at.x(), at.y()))
            hint = FirstIndentHint;
        else if (m_state.handleHit(TRulerState::LeftIndent, at.x(), at.y()))
            hint = LeftIndentHint;
        else if (m_state.handleHit(TRulerState::RightIndent, at.x(), at.y()))
            hint = RightIndentHint;
        else
            for (int i = 0; i < m_state.TabsCount(); ++i)
                if (at.x() >= m_state.tabMarkerLeft(i) && at.x() < m_state.tabMarkerLeft(i) + TRulerState::TabMarkerWidth
                    && at.y() >= m_state.tabMarkerTop())
                    hint = TabHint;
        // With no hint, any tip already showing is hidden.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        // The tool-tip event is always taken here, with or without a hint.
        return true;
    }
    return QWidget::event(event);
}
