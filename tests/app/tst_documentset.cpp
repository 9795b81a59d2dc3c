/*
 * Tests of a document set that keeps editor documents as tabs in a page control, floats them as
 * windows of their own, and joins them in side-by-side or tabbed host windows through its dock
 * manager. Each test starts from a fresh page control holding one untitled document. The save
 * question is answered from a field the test sets, and every document asked about is recorded in
 * order. Some effects are expected only at the next idle moment, such as an emptied strip being
 * refilled or a host left with one window being removed, so the tests wait for them with QTRY or a
 * zero wait before checking.
 */
#include "app/docking/ConjoinDockHost.h"
#include "app/docking/DockGrabber.h"
#include "app/docking/DockManager.h"
#include "app/docking/DockableForm.h"
#include "app/DocumentSet.h"
#include "app/docking/PageControl.h"
#include "app/docking/TabDockHost.h"
#include "editor/RichEditPro.h"

#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

// Where floating documents are put in these tests.
static const QRect kFloat(650, 60, 300, 200);

// The set under test and its page control are rebuilt by init before every test function and
// deleted by cleanup, so no document, floating window or host carries over from one test to the
// next.
class TestDocumentSet : public QObject
{
    Q_OBJECT
    TPageControl *m_pages = nullptr;
    // Created by init over m_pages, with m_pages passed as both constructor arguments; cleanup
    // deletes only m_pages.
    TDocumentSet *m_set = nullptr;
    // Every document askSave was called for, in call order; init clears it, so a test can compare
    // it with exactly the documents it expects to be asked about.
    QList<TDockableForm *> m_asked;
    // The answer askSave gives. Cancel stops a close, Yes goes on to the save callback, and No
    // discards. init does not reset it, so a value set by one test stays for the tests after it.
    TDocumentSet::Answer m_answer = TDocumentSet::Answer::No;

private slots:
    // The page control is sized and shown so that floating, docking and mapToGlobal checks work on
    // real geometry.
    void init()
    {
        m_pages = new TPageControl;
        m_set = new TDocumentSet(m_pages, m_pages);
        m_asked.clear();
        // The lambda reads m_answer when it is called, so a test can change the answer between two
        // closes.
        m_set->askSave = [this](TDockableForm *doc) {
            m_asked << doc;
            return m_answer;
        };
        m_pages->resize(600, 400);
        m_pages->show();
        // The one document every test starts with; abc and floatingAWithB rename it rather than
        // adding another.
        m_set->NewTab("Untitled");
    }
    void cleanup() { delete m_pages; }

    // Three documents named A, B, C in creation order.
    QList<TDockableForm *> abc()
    {
        // Renaming the starting document makes creation order and ShortName agree: A, B, C.
        m_set->DocumentList().first()->SetPath("/tmp/A.txt");
        m_set->NewTab("/tmp/B.txt");
        m_set->NewTab("/tmp/C.txt");
        return m_set->DocumentList();
    }
    // A floating at kFloat, B in the strip.
    std::pair<TDockableForm *, TDockableForm *> floatingAWithB()
    {
        TDockableForm *a = m_set->DocumentList().first();
        a->SetPath("/tmp/A.txt");
        TDockableForm *b = m_set->NewTab("/tmp/B.txt");
        // Once A floats, the strip holds only B.
        m_set->Float(a, kFloat);
        return {a, b};
    }
    // A global point at a fraction of a widget's size. On a 300x200 widget, (0.9, 0.5) is local
    // (270, 100), mapped to the screen, with fractions truncated by int.
    static QPoint globalAt(QWidget *w, double fx, double fy)
    {
        return w->mapToGlobal(QPoint(int(w->width() * fx), int(w->height() * fy)));
    }

    void newTabsAndWindowMenu()
    {
        m_set->NewTab("Untitled");
        m_set->NewTab("Untitled");
        // Three tabs: the two made here and the one init made.
        QCOMPARE(m_pages->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_pages->tabText(i), QStringLiteral("Untitled"));
        QCOMPARE(m_set->ActiveDocument(), m_set->DocumentList().last());

        // Eight fixed entries: four commands, a separator, Next, Previous and a separator. The
        // document entries therefore start at index 8.
        QMenu menu;
        for (const char *fixed : {"Cascade", "Tile Horizontal", "Tile Vertical", "Tabbed"})
            menu.addAction(fixed);
        menu.addSeparator();
        menu.addAction("Next");
        menu.addAction("Previous");
        menu.addSeparator();
        // Built afresh each time: opening twice does not double the entries.
        m_set->fillWindowMenu(&menu);
        // Filling twice must replace the document entries, not append them: 8 fixed plus 3
        // documents gives 11.
        m_set->fillWindowMenu(&menu);
        const QList<QAction *> actions = menu.actions();
        QCOMPARE(actions.size(), 11);
        for (int i = 8; i < 11; ++i) {
            QCOMPARE(actions[i]->text(), QStringLiteral("Untitled"));
            QCOMPARE(actions[i]->statusTip(), QStringLiteral("Activate this document: Untitled"));
            // Only the last document created, which is the active one, is checked.
            QCOMPARE(actions[i]->isChecked(), i == 10);
        }
        // Triggering the first document's entry activates it and also switches the strip to tab 0.
        actions[8]->trigger();
        QCOMPARE(m_set->ActiveDocument(), m_set->DocumentList().first());
        QCOMPARE(m_pages->currentIndex(), 0);
    }

    void nextAndPreviousWrapInCreationOrder()
    {
        m_set->DocumentList().first()->SetPath("/tmp/A.txt");
        m_set->NewTab("/tmp/B.txt");
        m_set->NewTab("/tmp/C.txt");
        // Index 1 in creation order is B. Next gives C and then wraps to A, and Previous from A
        // wraps back to C.
        m_set->ActivateDocument(1);
        m_set->Next();
        QCOMPARE(m_set->ActiveDocument()->ShortName(), QStringLiteral("C.txt"));
        m_set->Next();
        QCOMPARE(m_set->ActiveDocument()->ShortName(), QStringLiteral("A.txt"));
        m_set->Previous();
        QCOMPARE(m_set->ActiveDocument()->ShortName(), QStringLiteral("C.txt"));
        // tab order does not matter: moving a tab changes nothing
        m_pages->tabBar()->moveTab(2, 0);
        m_set->Next();
        QCOMPARE(m_set->ActiveDocument()->ShortName(), QStringLiteral("A.txt"));
    }

    void closeAllLeavesOneEmptyUntitled()
    {
        m_set->DocumentList().first()->SetPath("/tmp/A.txt");
        // The text is set but the modified flag is cleared, so closing must not ask; the empty
        // m_asked at the end checks this.
        m_set->DocumentList().first()->Editor->setText("kept?");
        m_set->DocumentList().first()->Editor->document()->setModified(false);
        m_set->NewTab("/tmp/B.txt");
        m_set->NewTab("Untitled");
        QVERIFY(m_set->CloseAll());
        // A zero wait lets queued events run before the counts are checked.
        QTest::qWait(0);
        QCOMPARE(m_set->DocumentList().size(), 1);
        QCOMPARE(m_pages->count(), 1);
        TDockableForm *last = m_set->DocumentList().first();
        // The survivor is reset to an empty untitled document, not left holding A's text.
        QCOMPARE(last->Path(), QStringLiteral("Untitled"));
        QCOMPARE(last->Editor->text(), QString());
        QCOMPARE(m_set->ActiveDocument(), last);
        QVERIFY(m_asked.isEmpty());
    }

    void cancelKeepsEverything()
    {
        TDockableForm *a = m_set->DocumentList().first();
        m_set->NewTab("/tmp/B.txt");
        TDockableForm *b = m_set->DocumentList().last();
        a->Editor->setText("unsaved work");
        // Marked modified so that closing A must ask. With Cancel, CloseAll returns false and
        // closes nothing, not even the unmodified B.
        a->Editor->document()->setModified(true);
        m_answer = TDocumentSet::Answer::Cancel;
        QVERIFY(!m_set->CloseAll());
        QCOMPARE(m_asked, QList<TDockableForm *>{a});
        QCOMPARE(m_set->DocumentList(), (QList<TDockableForm *>{a, b}));
        QCOMPARE(a->Editor->text(), QStringLiteral("unsaved work"));
        QCOMPARE(m_set->ActiveDocument(), a); // asked about it in front of the user

        // Yes with a failing save also stops; No lets the last one reset.
        m_answer = TDocumentSet::Answer::Yes;
        // A save that fails after a Yes makes Close return false and keep A.
        m_set->save = [](TDockableForm *) { return false; };
        QVERIFY(!m_set->Close(a));
        QCOMPARE(m_set->DocumentList().size(), 2);
        // B is unmodified, so it closes without asking.
        QVERIFY(m_set->Close(b));
        m_answer = TDocumentSet::Answer::No;
        // Answering No on the last document does not remove it. It is reset in place as an empty,
        // unmodified Untitled, and the list stays {a}.
        QVERIFY(m_set->Close(a));
        QCOMPARE(m_set->DocumentList(), QList<TDockableForm *>{a});
        QCOMPARE(a->Path(), QStringLiteral("Untitled"));
        QVERIFY(!a->Editor->document()->isModified());
        QCOMPARE(a->Editor->text(), QString());
    }

    void floatingEveryDocumentKeepsOneInTheStrip()
    {
        TDockableForm *a = m_set->DocumentList().first();
        a->SetPath("/tmp/A.txt");
        m_set->NewTab("/tmp/B.txt");
        TDockableForm *b = m_set->DocumentList().last();
        // Floating A leaves B alone in the strip.
        m_set->Float(a, QRect(50, 50, 300, 200));
        QVERIFY(m_set->isFloating(a));
        QCOMPARE(m_pages->count(), 1);
        // Floating B empties the strip; the filler is expected only when the application is idle,
        // hence the QTRY below.
        m_set->Float(b, QRect(80, 80, 300, 200));
        QCOMPARE(m_set->ActiveDocument(), b);
        // At the next idle moment the empty strip gets a new untitled document,
        // and the floating one that was active stays active.
        QTRY_COMPARE(m_pages->count(), 1);
        // Three documents: A, B and the new untitled filler.
        QCOMPARE(m_set->DocumentList().size(), 3);
        QCOMPARE(qobject_cast<TDockableForm *>(m_pages->widget(0))->Path(), QStringLiteral("Untitled"));
        QCOMPARE(m_set->ActiveDocument(), b);

        // Next reaches floating documents too, in creation order.
        m_set->ActivateDocument(0);
        QCOMPARE(m_set->ActiveDocument(), a);

        // Tabbed brings every floating document back, which gives three tabs with the last one
        // created current.
        m_set->Tabbed();
        QCOMPARE(m_pages->count(), 3);
        QVERIFY(!m_set->isFloating(a) && !m_set->isFloating(b));
        QCOMPARE(m_pages->currentWidget(), m_set->DocumentList().last());
        // Closing a floating window closes the document, asking first.
        m_set->Float(a, QRect(50, 50, 300, 200));
        a->Editor->setText("changed");
        a->Editor->document()->setModified(true);
        m_answer = TDocumentSet::Answer::Cancel;
        // With Cancel, closing the floating window returns false, the window stays and askSave is
        // called once.
        QVERIFY(!a->close());
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(a->isVisible());
        m_answer = TDocumentSet::Answer::No;
        // With No, the document is removed, leaving B and the filler in the strip and the last
        // document active.
        a->close();
        QVERIFY(!m_set->DocumentList().contains(a));
        QCOMPARE(m_pages->count(), 2);
        QCOMPARE(m_set->DocumentList().size(), 2);
        QCOMPARE(m_set->ActiveDocument(), m_set->DocumentList().last());
    }

    void tileVerticalThenTabbed()
    {
        const auto docs = abc();
        // TileVertical is expected to put all three in a single conjoin host tab with Horizontal
        // orientation, a row of windows. The tab text joins bracketed names, each followed by a
        // space.
        m_set->TileVertical();
        QCOMPARE(m_pages->count(), 1);
        auto *host = qobject_cast<TConjoinDockHost *>(m_pages->widget(0));
        QVERIFY(host);
        QCOMPARE(host->orientation(), Qt::Horizontal);
        QCOMPARE(host->clients(), (QList<TCustomDockableForm *>{docs[0], docs[1], docs[2]}));
        QCOMPARE(m_pages->tabText(0), QStringLiteral("[A.txt] [B.txt] [C.txt] "));
        // A zero wait lets the host lay out before positions are compared.
        QTest::qWait(0);
        // side by side, left to right in creation order
        QVERIFY(docs[0]->mapToGlobal(QPoint()).x() < docs[1]->mapToGlobal(QPoint()).x());
        QVERIFY(docs[1]->mapToGlobal(QPoint()).x() < docs[2]->mapToGlobal(QPoint()).x());
        QCOMPARE(docs[0]->mapToGlobal(QPoint()).y(), docs[2]->mapToGlobal(QPoint()).y());
        // Inside the host each document shows its grabber; after Tabbed it is hidden again.
        QVERIFY(docs[1]->Grabber->isVisible());

        m_set->Tabbed();
        QTRY_COMPARE(m_pages->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_pages->widget(i), docs[i]);
        QVERIFY(!docs[1]->Grabber->isVisible());
        // After the QTRY above the host is gone, so no host may still be pending.
        QVERIFY(m_set->docking()->PendingHostList().isEmpty());
        QCOMPARE(m_set->ActiveDocument(), docs[2]);

        // TileHorizontal is expected to stack the documents, giving Vertical orientation.
        m_set->TileHorizontal();
        host = qobject_cast<TConjoinDockHost *>(m_pages->widget(0));
        QVERIFY(host);
        QCOMPARE(host->orientation(), Qt::Vertical);
    }

    void dropOnRightFifthOfFloatingMakesConjoinHost()
    {
        const auto [a, b] = floatingAWithB();
        QVERIFY(QTest::qWaitForWindowExposed(a));
        TDockManager *dock = m_set->docking();

        // Dragging B's grabber over A's right fifth shows the right half.
        const QPoint right = globalAt(a, 0.9, 0.5);
        // A point in A's right fifth is expected to outline A's right half. On a 300-wide A, the
        // outline starts at x 150 and is 150 wide; width minus width/2 gives an odd width its
        // extra pixel.
        dock->dragMove(b, right);
        QCOMPARE(dock->dragOutline(), QRect(a->mapToGlobal(QPoint(a->width() / 2, 0)),
                                            QSize(a->width() - a->width() / 2, a->height())));
        // Over the centre the outline is expected to be three fifths of A's size, for example
        // 180x120 for 300x200.
        dock->dragMove(b, globalAt(a, 0.5, 0.5));
        QCOMPARE(dock->dragOutline().size(), a->size() * 3 / 5);
        dock->drop(b, right, true);
        QVERIFY(!dock->dragOutline().isValid());

        TConjoinDockHost *host = TDockManager::conjoinOf(a);
        QVERIFY(host);
        QCOMPARE(TDockManager::conjoinOf(b), host);
        QCOMPARE(host->windowTitle(), QStringLiteral("[A.txt] [B.txt] "));
        QVERIFY(host->isWindow());
        // The new host is expected to take over A's floating geometry, kFloat.
        QCOMPARE(host->geometry(), kFloat);
        QVERIFY(QTest::qWaitForWindowExposed(host));
        QVERIFY(a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x());
        QCOMPARE(m_set->ActiveDocument(), b);
        // The strip was emptied: a new untitled document fills it.
        QTRY_COMPARE(m_pages->count(), 1);
        QCOMPARE(m_set->DocumentList().size(), 3);

        // Windows sharing the host take no drops of their own: a drop on A's
        // side lands in the host, never in a host inside the host.
        TDockableForm *c = m_set->DocumentList().last();
        c->SetPath("/tmp/C.txt");
        // C is dropped on the left 5% of A, and it is expected to land at the front of the
        // existing host: C, A, B.
        dock->drop(c, globalAt(a, 0.05, 0.5), true);
        QCOMPARE(TDockManager::conjoinOf(c), host);
        QCOMPARE(host->windowTitle(), QStringLiteral("[C.txt] [A.txt] [B.txt] "));
        QTRY_COMPARE(m_pages->count(), 1);
        m_set->Close(c);

        // Closing B hides the host at once and removes it at the next idle
        // moment, leaving A alone where the host was.
        QVERIFY(m_set->Close(b));
        QVERIFY(!host->isVisible());
        QCOMPARE(m_set->docking()->PendingHostList(), QList<QWidget *>{host});
        QPointer<TConjoinDockHost> gone(host);
        QTRY_VERIFY(!gone);
        QVERIFY(m_set->docking()->PendingHostList().isEmpty());
        QVERIFY(m_set->isFloating(a));
        QVERIFY(a->isVisible());
        QCOMPARE(a->geometry(), kFloat);
        QCOMPARE(a->Grabber->caption(), QStringLiteral("A.txt"));
    }

    void centreDropOnFloatingMakesTabHost()
    {
        const auto [a, b] = floatingAWithB();
        QVERIFY(QTest::qWaitForWindowExposed(a));
        // A drop on the centre zone is expected to make a tab host, whose window title is the
        // plain application name rather than bracketed names.
        QVERIFY(m_set->docking()->dropOnto(b, a, dock::Zone::Centre));
        QTabWidget *strip = TDockManager::stripOf(a);
        QVERIFY(strip && strip == TDockManager::stripOf(b));
        auto *host = qobject_cast<TTabDockHost *>(strip->window());
        QVERIFY(host);
        QCOMPARE(host->windowTitle(), QStringLiteral("Quillora"));
        QCOMPARE(strip->count(), 2);
        QCOMPARE(strip->currentWidget(), b);
        QCOMPARE(host->geometry(), kFloat);

        // Dropped on the main strip's tabs, B goes home; the host with one
        // window left closes at the next idle moment and A floats again.
        QTRY_COMPARE(m_pages->count(), 1); // the untitled filler
        m_set->docking()->dockIntoStrip(b, m_pages);
        QCOMPARE(m_pages->count(), 2);
        QPointer<TTabDockHost> gone(host);
        QTRY_VERIFY(!gone);
        QVERIFY(m_set->isFloating(a));
    }

    void closingAHostAsksEachDocument()
    {
        const auto docs = abc();
        m_set->Float(docs[0], kFloat);
        // A drop on the bottom zone is expected to give Vertical orientation, with A above B.
        QVERIFY(m_set->docking()->dropOnto(docs[1], docs[0], dock::Zone::Bottom));
        TConjoinDockHost *host = TDockManager::conjoinOf(docs[0]);
        QCOMPARE(host->orientation(), Qt::Vertical);
        QVERIFY(docs[0]->mapToGlobal(QPoint()).y() < docs[1]->mapToGlobal(QPoint()).y());
        docs[1]->Editor->setText("unsaved");
        docs[1]->Editor->document()->setModified(true);
        m_answer = TDocumentSet::Answer::Cancel;
        // Closing the host closes A without asking, because A is unmodified. B's Cancel makes
        // close return false, but the host is still expected to go at idle, leaving B floating
        // with its text.
        QVERIFY(!host->close());
        // A closed, B refused: the host stays (hidden until idle, then B alone).
        QCOMPARE(m_asked, QList<TDockableForm *>{docs[1]});
        QVERIFY(!m_set->DocumentList().contains(docs[0]));
        QVERIFY(m_set->DocumentList().contains(docs[1]));
        QPointer<TConjoinDockHost> gone(host);
        QTRY_VERIFY(!gone);
        QVERIFY(m_set->isFloating(docs[1]));
        QCOMPARE(docs[1]->Editor->text(), QStringLiteral("unsaved"));
    }

    void draggingAGrabberDocksByTheZoneUnderThePointer()
    {
        const auto docs = abc();
        m_set->Float(docs[0], kFloat);
        m_set->Float(docs[1], QRect(100, 450, 300, 200));
        QVERIFY(QTest::qWaitForWindowExposed(docs[0]));
        QVERIFY(QTest::qWaitForWindowExposed(docs[1]));
        TDockGrabber *grabber = docs[1]->Grabber;
        QVERIFY(grabber->isVisible());
        // The press point lies inside the grabber, and the first move of 30 pixels starts the
        // drag.
        const QPoint start(20, grabber->height() / 2);
        QTest::mousePress(grabber, Qt::LeftButton, {}, start);
        QTest::mouseMove(grabber, start + QPoint(30, 30));
        const QPoint top = globalAt(docs[0], 0.5, 0.1);
        QTest::mouseMove(grabber, grabber->mapFromGlobal(top));
        // Over the top tenth of A, the outline is expected to be A's top half. On release B
        // becomes the first client, above A.
        QCOMPARE(m_set->docking()->dragOutline(),
                 QRect(docs[0]->mapToGlobal(QPoint()), QSize(docs[0]->width(), docs[0]->height() / 2)));
        QTest::mouseRelease(grabber, Qt::LeftButton, {}, grabber->mapFromGlobal(top));
        TConjoinDockHost *host = TDockManager::conjoinOf(docs[0]);
        QVERIFY(host);
        QCOMPARE(host->clients(), (QList<TCustomDockableForm *>{docs[1], docs[0]}));
        QCOMPARE(host->orientation(), Qt::Vertical);

        // Let go over nothing: the window floats where it was dropped.
        QTest::mousePress(grabber, Qt::LeftButton, {}, start);
        QTest::mouseMove(grabber, start + QPoint(30, 30));
        const QPoint away = docs[0]->mapToGlobal(QPoint(0, 0)) + QPoint(-400, 350);
        QTest::mouseRelease(grabber, Qt::LeftButton, {}, grabber->mapFromGlobal(away));
        QVERIFY(m_set->isFloating(docs[1]));
        // Released over nothing, B is expected to float with its top-left 40 pixels left of and 10
        // above the release point.
        QCOMPARE(docs[1]->geometry().topLeft(), away - QPoint(40, 10));
    }

    void cascadeStepsByACaption()
    {
        const auto docs = abc();
        m_set->Float(docs[0], kFloat);
        m_set->Cascade();
        // Cascade is expected to put the first document back in the strip and float the rest.
        QCOMPARE(TDockManager::stripOf(docs[0]), static_cast<QTabWidget *>(m_pages));
        QVERIFY(m_set->isFloating(docs[1]) && m_set->isFloating(docs[2]));
        // Measured where the strip shows the first one, once laid out there.
        QTRY_COMPARE(docs[0]->size(), docs[0]->parentWidget()->size());
        const QPoint origin = docs[0]->mapToGlobal(QPoint());
        const QPoint step = docs[1]->geometry().topLeft() - origin;
        // Each floating window is expected to sit one equal diagonal step of more than 3 pixels
        // further on: the second at one step from the first and the third at two, all at the
        // first's size.
        QVERIFY(step.x() > 3 && step.x() == step.y());
        QCOMPARE(docs[2]->geometry().topLeft() - origin, 2 * step);
        QCOMPARE(docs[2]->size(), docs[0]->size());
    }
};

// QTEST_MAIN makes the application and runs each private slot, with init and cleanup called around
// every test function.
QTEST_MAIN(TestDocumentSet)
#include "tst_documentset.moc"
