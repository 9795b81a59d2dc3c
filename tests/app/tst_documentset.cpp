#include "app/DockableForm.h"
#include "app/DocumentSet.h"
#include "editor/RichEditPro.h"

#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

class TestDocumentSet : public QObject
{
    Q_OBJECT
    QTabWidget *m_pages = nullptr;
    TDocumentSet *m_set = nullptr;
    QList<TDockableForm *> m_asked;
    TDocumentSet::Answer m_answer = TDocumentSet::Answer::No;

private slots:
    void init()
    {
        m_pages = new QTabWidget;
        m_set = new TDocumentSet(m_pages, m_pages);
        m_asked.clear();
        m_set->askSave = [this](TDockableForm *doc) {
            m_asked << doc;
            return m_answer;
        };
        m_pages->resize(600, 400);
        m_pages->show();
        m_set->NewTab("Untitled");
    }
    void cleanup() { delete m_pages; }

    void newTabsAndWindowMenu()
    {
        m_set->NewTab("Untitled");
        m_set->NewTab("Untitled");
        QCOMPARE(m_pages->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_pages->tabText(i), QStringLiteral("Untitled"));
        QCOMPARE(m_set->ActiveDocument(), m_set->DocumentList().last());

        QMenu menu;
        for (const char *fixed : {"Cascade", "Tile Horizontal", "Tile Vertical", "Tabbed"})
            menu.addAction(fixed);
        menu.addSeparator();
        menu.addAction("Next");
        menu.addAction("Previous");
        menu.addSeparator();
        // Built afresh each time: opening twice does not double the entries.
        m_set->fillWindowMenu(&menu);
        m_set->fillWindowMenu(&menu);
        const QList<QAction *> actions = menu.actions();
        QCOMPARE(actions.size(), 11);
        for (int i = 8; i < 11; ++i) {
            QCOMPARE(actions[i]->text(), QStringLiteral("Untitled"));
            QCOMPARE(actions[i]->statusTip(), QStringLiteral("Activate this document: Untitled"));
            QCOMPARE(actions[i]->isChecked(), i == 10);
        }
        actions[8]->trigger();
        QCOMPARE(m_set->ActiveDocument(), m_set->DocumentList().first());
        QCOMPARE(m_pages->currentIndex(), 0);
    }

    void nextAndPreviousWrapInCreationOrder()
    {
        m_set->DocumentList().first()->SetPath("/tmp/A.txt");
        m_set->NewTab("/tmp/B.txt");
        m_set->NewTab("/tmp/C.txt");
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
        m_set->DocumentList().first()->Editor->setText("kept?");
        m_set->DocumentList().first()->Editor->document()->setModified(false);
        m_set->NewTab("/tmp/B.txt");
        m_set->NewTab("Untitled");
        QVERIFY(m_set->CloseAll());
        QTest::qWait(0);
        QCOMPARE(m_set->DocumentList().size(), 1);
        QCOMPARE(m_pages->count(), 1);
        TDockableForm *last = m_set->DocumentList().first();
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
        a->Editor->document()->setModified(true);
        m_answer = TDocumentSet::Answer::Cancel;
        QVERIFY(!m_set->CloseAll());
        QCOMPARE(m_asked, QList<TDockableForm *>{a});
        QCOMPARE(m_set->DocumentList(), (QList<TDockableForm *>{a, b}));
        QCOMPARE(a->Editor->text(), QStringLiteral("unsaved work"));
        QCOMPARE(m_set->ActiveDocument(), a); // asked about it in front of the user

        // Yes with a failing save also stops; No lets the last one reset.
        m_answer = TDocumentSet::Answer::Yes;
        m_set->save = [](TDockableForm *) { return false; };
        QVERIFY(!m_set->Close(a));
        QCOMPARE(m_set->DocumentList().size(), 2);
        QVERIFY(m_set->Close(b));
        m_answer = TDocumentSet::Answer::No;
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
        m_set->Float(a, QRect(50, 50, 300, 200));
        QVERIFY(m_set->isFloating(a));
        QCOMPARE(m_pages->count(), 1);
        m_set->Float(b, QRect(80, 80, 300, 200));
        QCOMPARE(m_set->ActiveDocument(), b);
        // At the next idle moment the empty strip gets a new untitled document,
        // and the floating one that was active stays active.
        QTRY_COMPARE(m_pages->count(), 1);
        QCOMPARE(m_set->DocumentList().size(), 3);
        QCOMPARE(qobject_cast<TDockableForm *>(m_pages->widget(0))->Path(), QStringLiteral("Untitled"));
        QCOMPARE(m_set->ActiveDocument(), b);

        // Next reaches floating documents too, in creation order.
        m_set->ActivateDocument(0);
        QCOMPARE(m_set->ActiveDocument(), a);

        m_set->Tabbed();
        QCOMPARE(m_pages->count(), 3);
        QVERIFY(!m_set->isFloating(a) && !m_set->isFloating(b));
        QCOMPARE(m_pages->currentWidget(), m_set->DocumentList().last());
        // Closing a floating window closes the document, asking first.
        m_set->Float(a, QRect(50, 50, 300, 200));
        a->Editor->setText("changed");
        a->Editor->document()->setModified(true);
        m_answer = TDocumentSet::Answer::Cancel;
        QVERIFY(!a->close());
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(a->isVisible());
        m_answer = TDocumentSet::Answer::No;
        a->close();
        QVERIFY(!m_set->DocumentList().contains(a));
        QCOMPARE(m_pages->count(), 2);
        QCOMPARE(m_set->DocumentList().size(), 2);
        QCOMPARE(m_set->ActiveDocument(), m_set->DocumentList().last());
    }
};

QTEST_MAIN(TestDocumentSet)
#include "tst_documentset.moc"
