#include "SearchCommands.h"

#include "DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "tools/FrmSearchFiles.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QTimer>

TSearchCommands::TSearchCommands(QWidget *window, TActionList *actions, TDocumentSet *documents)
    : QObject(window)
    , m_window(window)
    , m_documents(documents)
{
    actions->bind(QStringLiteral("EditSearchInFiles"), [this] { FindInFiles(); });
    // A document that closes is searched no further.
    connect(documents, &TDocumentSet::aboutToClose, this, [this](TDockableForm *doc) {
        const int index = int(m_searched.indexOf(doc));
        if (m_form && index >= 0)
            m_form->skipDocument(index);
    });
}

void TSearchCommands::FindInFiles()
{
    if (m_form) {
        m_form->raise();
        m_form->activateWindow();
        return;
    }
    m_form = new TfrmSearchFiles(m_options, m_window);
    if (TDockableForm *doc = m_documents->ActiveDocument())
        m_form->setSearchText(doc->Editor->selText());
    m_form->takeDocuments = [this](QStringList &names) {
        m_searched.clear();
        QList<TSearchDocument> texts;
        for (TDockableForm *doc : m_documents->DocumentList()) {
            m_searched << doc;
            names << QFileInfo(doc->Path()).fileName();
            texts.append({textOf(doc->Editor->document())});
        }
        return texts;
    };
    m_form->openResult = [this](int document, int start, int length) { open(document, start, length); };
    connect(m_form, &QObject::destroyed, this, [this] {
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
            disconnect(it.key(), nullptr, this, nullptr);
        m_texts.clear();
    });
    m_form->show();
    prepareTexts();
}

void TSearchCommands::prepareTexts()
{
    // The documents' texts are taken while the user types what to look for,
    // one document a turn of the event loop so that typing goes on, and the
    // first search finds them ready.
    QTimer::singleShot(0, this, [this] {
        if (!m_form)
            return;
        for (TDockableForm *doc : m_documents->DocumentList()) {
            QTextDocument *document = doc->Editor->document();
            if (!m_texts.contains(document)) {
                textOf(document);
                prepareTexts();
                return;
            }
        }
    });
}

TSearchText TSearchCommands::textOf(QTextDocument *document)
{
    if (auto it = m_texts.constFind(document); it != m_texts.cend())
        return it.value();
    // The raw text keeps the editor's positions: one character a paragraph break.
    const TSearchText text(document->toRawText());
    m_texts.insert(document, text);
    connect(document, &QTextDocument::contentsChanged, this, [this, document] {
        m_texts.remove(document);
        disconnect(document, nullptr, this, nullptr);
    });
    connect(document, &QObject::destroyed, this, [this, document] { m_texts.remove(document); });
    return text;
}

void TSearchCommands::open(int document, int start, int length)
{
    // A row whose document has closed since opens nothing.
    TDockableForm *doc = m_searched.value(document);
    const int index = doc ? int(m_documents->DocumentList().indexOf(doc)) : -1;
    if (index < 0)
        return;
    m_documents->ActivateDocument(index);
    doc->Editor->setSelection(start, length);
}
