#include "DocumentSet.h"

#include "DockZones.h"
#include "DockableForm.h"
#include "editor/RichEditPro.h"

#include <QActionGroup>
#include <QApplication>
#include <QTimer>
#include <QMenu>
#include <QTabWidget>
#include <QTextDocument>

namespace {
constexpr int kFixedWindowEntries = 8; // Cascade .. Previous and two separators
const QString kUntitled = QStringLiteral("Untitled");
} // namespace

TDocumentSet::TDocumentSet(QTabWidget *pages, QObject *parent)
    : QObject(parent)
    , m_pages(pages)
{
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (auto *doc = qobject_cast<TDockableForm *>(m_pages->widget(index)))
            setActive(doc);
    });
    // A floating document becomes active when its editor takes the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (QWidget *w = now; w; w = w->parentWidget()) {
            if (auto *doc = qobject_cast<TDockableForm *>(w)) {
                if (m_documents.contains(doc))
                    setActive(doc);
                return;
            }
        }
    });
}

bool TDocumentSet::isFloating(TDockableForm *doc) const
{
    return doc && doc->isWindow();
}

void TDocumentSet::Float(TDockableForm *doc, const QRect &geometry)
{
    if (!doc || !m_documents.contains(doc) || isFloating(doc))
        return;
    const int tab = m_pages->indexOf(doc);
    if (tab >= 0)
        m_pages->removeTab(tab);
    // Owned by the main window, so it stays above it and goes with it.
    doc->setParent(m_pages->window(), Qt::Window);
    // The program ends with its main window, floating documents or not.
    doc->setAttribute(Qt::WA_QuitOnClose, false);
    doc->setGeometry(geometry);
    doc->show();
    setActive(doc);
    scheduleIdle();
}

void TDocumentSet::Tabbed()
{
    for (TDockableForm *doc : std::as_const(m_documents)) {
        if (m_pages->indexOf(doc) < 0) {
            doc->hide();
            m_pages->addTab(doc, doc->ShortName());
        }
    }
    if (!m_documents.isEmpty()) {
        TDockableForm *last = m_documents.last();
        m_pages->setCurrentWidget(last);
        last->show();
        setActive(last);
    }
}

void TDocumentSet::scheduleIdle()
{
    if (m_idlePending)
        return;
    m_idlePending = true;
    QTimer::singleShot(0, this, &TDocumentSet::idleUpdate);
}

void TDocumentSet::idleUpdate()
{
    m_idlePending = false;
    if (m_pages->count() > 0)
        return;
    TDockableForm *previous = m_active;
    NewTab(QStringLiteral("Untitled"));
    if (previous && m_documents.contains(previous))
        ActivateDocument(int(m_documents.indexOf(previous)));
}

void TDocumentSet::setActive(TDockableForm *document)
{
    if (m_active == document)
        return;
    m_active = document;
    emit activeDocumentChanged(document);
}

TDockableForm *TDocumentSet::NewTab(const QString &name)
{
    auto *doc = new TDockableForm;
    doc->SetPath(name);
    if (initDocument)
        initDocument(doc);
    m_documents.append(doc);
    connect(doc, &TDockableForm::closeRequested, this, [this, doc] { Close(doc); });
    emit documentCreated(doc);
    connect(doc, &TCustomDockableForm::pathChanged, this, [this, doc] {
        const int index = m_pages->indexOf(doc);
        if (index >= 0)
            m_pages->setTabText(index, doc->ShortName());
        if (doc == m_active)
            emit activeDocumentChanged(doc);
    });
    const int index = m_pages->addTab(doc, doc->ShortName());
    m_pages->setCurrentIndex(index);
    setActive(doc);
    doc->Editor->setFocus();
    return doc;
}

void TDocumentSet::ActivateDocument(int index)
{
    if (index < 0 || index >= m_documents.size())
        return;
    TDockableForm *doc = m_documents[index];
    const int tab = m_pages->indexOf(doc);
    if (tab >= 0) {
        m_pages->setCurrentIndex(tab);
    } else if (QWidget *top = doc->window(); top != m_pages->window()) {
        if (top->isMinimized())
            top->showNormal();
        top->raise();
        top->activateWindow();
    }
    setActive(doc);
    doc->Editor->setFocus();
}

void TDocumentSet::Next()
{
    ActivateDocument(dock::nextIndex(int(m_documents.indexOf(m_active)), int(m_documents.size())));
}

void TDocumentSet::Previous()
{
    const int i = int(m_documents.indexOf(m_active));
    ActivateDocument(dock::previousIndex(i < 0 ? 0 : i, int(m_documents.size())));
}

void TDocumentSet::resetToUntitled(TDockableForm *doc)
{
    doc->SetPath(kUntitled);
    doc->Editor->setText(QString());
    doc->Editor->emptyUndoBuffer();
    if (initDocument)
        initDocument(doc);
    doc->Editor->document()->setModified(false);
    emit activeDocumentChanged(doc);
}

bool TDocumentSet::Close(TDockableForm *doc)
{
    if (!doc || !m_documents.contains(doc))
        return true;
    if (doc->Editor->document()->isModified()) {
        ActivateDocument(int(m_documents.indexOf(doc)));
        const Answer answer = askSave ? askSave(doc) : Answer::Cancel;
        if (answer == Answer::Cancel)
            return false;
        if (answer == Answer::Yes && (!save || !save(doc)))
            return false;
    }
    if (m_documents.size() == 1) {
        resetToUntitled(doc);
        return true;
    }
    m_documents.removeOne(doc);
    const int tab = m_pages->indexOf(doc);
    if (tab >= 0)
        m_pages->removeTab(tab);
    if (m_active == doc)
        m_active = nullptr;
    doc->hide();
    doc->deleteLater();
    ActivateDocument(int(m_documents.size()) - 1);
    scheduleIdle();
    return true;
}

bool TDocumentSet::CloseAll()
{
    const QList<TDockableForm *> copy = m_documents;
    for (TDockableForm *doc : copy) {
        if (!Close(doc))
            return false;
    }
    return true;
}

void TDocumentSet::fillWindowMenu(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    for (int i = kFixedWindowEntries; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        delete actions[i];
    }
    // The group goes with its actions: it is parented to the first of them.
    QActionGroup *group = nullptr;
    for (int i = 0; i < m_documents.size(); ++i) {
        TDockableForm *doc = m_documents[i];
        QAction *action = menu->addAction(doc->ShortName());
        action->setStatusTip(QStringLiteral("Activate this document: ") + doc->Path());
        action->setCheckable(true);
        action->setChecked(doc == m_active);
        if (!group)
            group = new QActionGroup(action);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { ActivateDocument(i); });
    }
}
