/*
 * Tests TRulerState, the ruler's input model, without a widget. Pixel positions are fed to press,
 * move, release and doubleClick, and each test then checks the margins, indents, tab list and the
 * callbacks that fired. Recorder turns the indent, tab and margin callbacks into one ordered
 * string log, so the order of notifications can be compared as a list. Unless a test resizes it,
 * each ruler starts at 300 by 25 with margins 30 and 20 and indents 45, 45 and 250; defaults()
 * pins these values and the other tests' coordinates rely on them.
 */
#include "editor/RulerState.h"

#include <QtTest>

namespace {

// Records the ruler's events as "TabChange 1", "IndentDrag 0" ...
struct Recorder
{
    QStringList log;
    void attach(TRulerState &r)
    {
        // Each callback gets its own lambda that captures the event name, so one factory serves
        // every event, and the int argument is logged after the name.
        auto rec = [this](const char *name) { return [this, name](int n) { log << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(n); }; };
        r.events.OnIndentChange = rec("IndentChange");
        r.events.OnIndentDrag = rec("IndentDrag");
        r.events.OnIndentClick = rec("IndentClick");
        r.events.OnIndentDblClick = rec("IndentDblClick");
        r.events.OnTabChange = rec("TabChange");
        r.events.OnTabAdded = rec("TabAdded");
        r.events.OnTabDblClick = rec("TabDblClick");
        r.events.OnMarginChange = rec("MarginChange");
        r.events.OnMarginDrag = rec("MarginDrag");
        r.events.OnMarginClick = rec("MarginClick");
    }
};

// A press and a release at the same point, with no move between them.
void click(TRulerState &r, double x, double y)
{
    r.press(x, y);
    r.release(x, y);
}

} // namespace

class TestRulerState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void handleSizes_data();
    void handleSizes();
    void snap_data();
    void snap();
    void selectorBoxCycles();
    void clickAddsSnappedTab();
    void fiftyFirstTabRefused();
    void clickOnAMarkerPlaceAddsNothing();
    void draggingPastNeighbourReportsBoth();
    void draggingOffDeletes();
    void rightIndentKeepsItsDistance();
    void leftMarginCarriesIndents();
    void bothBoxMovesLeftAndFirst();
    void indentRules_data();
    void indentRules();
    void doubleClickOnMarker();
};

void TestRulerState::defaults()
{
    TRulerState r;
    QCOMPARE(r.width(), 300);
    QCOMPARE(r.height(), 25);
    QCOMPARE(r.RulerDist, 10.0);
    QCOMPARE(r.DefaultTabPos, 24.0);
    QCOMPARE(r.marginLeft(), 30);
    QCOMPARE(r.marginRight(), 20);
    QCOMPARE(r.indentFirst(), 45.0);
    QCOMPARE(r.indentLeft(), 45.0);
    QCOMPARE(r.indentRight(), 250.0);
    // These defaults put the text edges 5 pixels inside each margin: 30 + 5 = 35 and 300 − 20 − 5
    // = 275.
    QCOMPARE(r.leftTextEdge(), 35.0);
    QCOMPARE(r.rightTextEdge(), 275.0);
    QCOMPARE(r.TabsCount(), 0);
    QCOMPARE(r.nextTabKind(), TTabAlignment::tbaLeft);
}

void TestRulerState::handleSizes_data()
{
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("h1");
    QTest::addColumn<int>("h2");
    // The rows fit s = ppi / 24 and an indent handle of height 2s. The both-box height is 1.25s
    // rounded half to even, so 6 × 1.25 = 7.5 gives 8.
    QTest::newRow("96 dpi") << 96 << 4 << 8 << 5;
    QTest::newRow("144 dpi, 7.5 to even") << 144 << 6 << 12 << 8;
    QTest::newRow("120 dpi, 2.5 halves") << 120 << 5 << 10 << 6;
}

void TestRulerState::handleSizes()
{
    QFETCH(int, ppi);
    QFETCH(int, s);
    QFETCH(int, h1);
    QFETCH(int, h2);
    TRulerState r(ppi);
    QCOMPARE(r.s(), s);
    QCOMPARE(r.handleWidth(), 2 * s + 1);
    QCOMPARE(r.indentHandleHeight(), h1);
    QCOMPARE(r.bothBoxHeight(), h2);
}

void TestRulerState::snap_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("snapped");
    // snap(35, 10, x) counts steps of 10 from 35, so 51 is 1.6 steps and lands on 35 + 20 = 55.
    QTest::newRow("1.6 steps to 2") << 35 + 16.0 << 55.0;
    QTest::newRow("1.4 steps to 1") << 35 + 14.0 << 45.0;
    // 1.5 steps rounds to the even count 2, giving 55 rather than 45.
    QTest::newRow("half step to even") << 35 + 15.0 << 55.0;
    // 30 is half a step left of the origin and comes back as the origin, 35.
    QTest::newRow("left of the origin") << 30.0 << 35.0;
}

void TestRulerState::snap()
{
    QFETCH(double, x);
    QFETCH(double, snapped);
    QCOMPARE(TRulerState::snap(35, 10, x), snapped);
}

void TestRulerState::selectorBoxCycles()
{
    TRulerState r;
    // Clicking the selector box at (10, 12) goes from left to centre, right, decimal and back to
    // left, and never adds a tab.
    const TTabAlignment order[] = {TTabAlignment::tbaCenter, TTabAlignment::tbaRight, TTabAlignment::tbaDecimal,
                                   TTabAlignment::tbaLeft};
    for (TTabAlignment expected : order) {
        click(r, 10, 12);
        QCOMPARE(r.nextTabKind(), expected);
    }
    QCOMPARE(r.TabsCount(), 0);
}

void TestRulerState::clickAddsSnappedTab()
{
    TRulerState r;
    Recorder rec;
    rec.attach(r);
    click(r, 10, 12); // next kind: centre
    // 1.6 steps right of the text edge is snapped to two steps, and the new tab takes the kind the
    // selector click just chose.
    click(r, r.leftTextEdge() + 1.6 * r.RulerDist, 12);
    QCOMPARE(r.TabsCount(), 1);
    QCOMPARE(r.tabs().at(0).Position, r.leftTextEdge() + 2 * r.RulerDist);
    QCOMPARE(r.tabs().at(0).Alignment, TTabAlignment::tbaCenter);
    QCOMPARE(r.tabs().at(0).Leader, TTabLeader::tblNone);
    QCOMPARE(rec.log, QStringList{QStringLiteral("TabAdded 0")});
}

void TestRulerState::fiftyFirstTabRefused()
{
    TRulerState r;
    // Widening to 700 lets all 50 tabs, from 40 up to 40 + 12 × 49 = 628, plus a 51st at 690, fall
    // inside the ruler, so only the tab count can cause the refusal.
    r.setSize(700, 25);
    for (int i = 0; i < 50; ++i)
        QVERIFY(r.addTab(TTabAlignment::tbaLeft, TTabLeader::tblNone, 40 + 12 * i));
    QVERIFY(!r.addTab(TTabAlignment::tbaLeft, TTabLeader::tblNone, 690));
    QCOMPARE(r.TabsCount(), 50);
}

void TestRulerState::clickOnAMarkerPlaceAddsNothing()
{
    TRulerState r;
    QVERIFY(r.addTab(TTabAlignment::tbaLeft, TTabLeader::tblNone, 75));
    // Above the marker: the surface takes the click, but the place is taken.
    click(r, 75, 2);
    QCOMPARE(r.TabsCount(), 1);
    // A tab 2 pixels from the existing one is refused, so addTab also rejects positions too close
    // to a tab already there.
    QVERIFY(!r.addTab(TTabAlignment::tbaRight, TTabLeader::tblNone, 77));
}

void TestRulerState::draggingPastNeighbourReportsBoth()
{
    TRulerState r;
    r.addTab(TTabAlignment::tbaLeft, TTabLeader::tblNone, 100);
    r.addTab(TTabAlignment::tbaRight, TTabLeader::tblNone, 150);
    Recorder rec;
    rec.attach(r);
    r.press(100, 15);
    r.move(172, 15);
    r.release(172, 15);
    // Dragging the first tab past its neighbour keeps the list ordered by position: the right tab
    // at 150 becomes entry 0, and the dragged tab ends at 170 as entry 1 with its Index field
    // updated.
    QCOMPARE(r.tabs().at(0).Position, 150.0);
    QCOMPARE(r.tabs().at(0).Alignment, TTabAlignment::tbaRight);
    QCOMPARE(r.tabs().at(1).Position, 170.0);
    QCOMPARE(r.tabs().at(1).Index, 1);
    QCOMPARE(rec.log, (QStringList{"TabChange 1", "TabChange 0", "TabChange 1"}));
}

void TestRulerState::draggingOffDeletes()
{
    TRulerState r;
    r.addTab(TTabAlignment::tbaLeft, TTabLeader::tblNone, 100);
    r.addTab(TTabAlignment::tbaLeft, TTabLeader::tblNone, 150);
    double guide = 0;
    r.events.guideLine = [&](double x) { guide = x; };
    r.press(100, 15);
    // A y of 40 is below the 25-pixel height, so the tab is hidden while dragged and the guide
    // line callback gets −1.
    r.move(100, 40);
    QVERIFY(r.tabHidden(0));
    QCOMPARE(guide, -1.0);
    r.release(100, 40);
    QCOMPARE(r.TabsCount(), 1);
    QCOMPARE(r.tabs().at(0).Position, 150.0);
    // After the removal the remaining tab is renumbered to index 0.
    QCOMPARE(r.tabs().at(0).Index, 0);
}

void TestRulerState::rightIndentKeepsItsDistance()
{
    TRulerState r;
    Recorder rec;
    rec.attach(r);
    // One pixel below the handle's top makes sure the press hits the right-indent handle and not
    // the tab area.
    const double grabY = r.handleTop(TRulerState::RightIndent) + 1;
    r.press(250, grabY);
    for (double x = 250; x >= 40; x -= 5)
        r.move(x, grabY);
    r.release(40, grabY);
    // The left and first-line indents are at 45: 100 is the nearest place
    // more than 50 pixels right of them.
    QCOMPARE(r.indentRight(), 100.0);
    QCOMPARE(rec.log.first(), QStringLiteral("IndentClick 2"));
    // The right indent is reported as number 2 from its first click to its last change.
    QCOMPARE(rec.log.last(), QStringLiteral("IndentChange 2"));
}

void TestRulerState::leftMarginCarriesIndents()
{
    TRulerState r;
    Recorder rec;
    rec.attach(r);
    r.press(r.leftTextEdge(), 12);
    r.move(55, 12);
    r.release(55, 12);
    // Dragging the margin edge 20 pixels moves the left margin from 30 to 50 and carries both
    // indents by the same 20, from 45 to 65.
    QCOMPARE(r.marginLeft(), 50);
    QCOMPARE(r.indentFirst(), 65.0);
    QCOMPARE(r.indentLeft(), 65.0);
    // Margin 0 is the left margin.
    QCOMPARE(rec.log, (QStringList{"MarginClick 0", "MarginDrag 0", "MarginChange 0"}));
}

void TestRulerState::bothBoxMovesLeftAndFirst()
{
    TRulerState r;
    QVERIFY(r.setIndentFirst(60));
    const double y = r.handleTop(TRulerState::BothIndents) + 1;
    r.press(45, y);
    r.move(65, y);
    r.release(65, y);
    QCOMPARE(r.indentLeft(), 65.0);
    // The box moves the left indent by 20 and the first-line indent by the same 20, keeping the
    // 15-pixel gap between them.
    QCOMPARE(r.indentFirst(), 80.0);
}

void TestRulerState::indentRules_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("accepted");
    // which picks the setter: 0 sets the first-line indent, 1 the left indent and 2 the right
    // indent.
    QTest::newRow("first inside") << 0 << 100.0 << true;
    QTest::newRow("first negative") << 0 << -1.0 << false;
    // With the right indent at 250, 200 is exactly 50 pixels away, and a gap of exactly 50 is
    // rejected.
    QTest::newRow("first too near the right") << 0 << 200.0 << false;
    QTest::newRow("left at the width") << 1 << 300.0 << false;
    QTest::newRow("right past the width") << 2 << 300.0 << false;
    QTest::newRow("right too near") << 2 << 95.0 << false;
    // The left and first indents are at 45, so the right indent must be more than 95: 95 is
    // rejected and 95.5 accepted.
    QTest::newRow("right just far enough") << 2 << 95.5 << true;
}

void TestRulerState::indentRules()
{
    QFETCH(int, which);
    QFETCH(double, x);
    QFETCH(bool, accepted);
    TRulerState r;
    const bool ok = which == 0 ? r.setIndentFirst(x) : which == 1 ? r.setIndentLeft(x) : r.setIndentRight(x);
    QCOMPARE(ok, accepted);
}

void TestRulerState::doubleClickOnMarker()
{
    TRulerState r;
    r.addTab(TTabAlignment::tbaDecimal, TTabLeader::tblDotted, 120);
    Recorder rec;
    rec.attach(r);
    r.doubleClick(120, 15);
    // A double-click on a tab marker reports only that tab's index, with no click, change or add
    // events.
    QCOMPARE(rec.log, QStringList{QStringLiteral("TabDblClick 0")});
    // The double-click must not leave a drag in progress.
    QVERIFY(!r.dragging());
}

QTEST_GUILESS_MAIN(TestRulerState)
#include "tst_rulerstate.moc"
