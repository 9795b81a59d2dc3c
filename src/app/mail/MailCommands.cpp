#include "MailCommands.h"

#include "ContactListView.h"
#include "FrmBook.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "app/panels/ToolDrops.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "mail/ContactList.h"
#include "settings/Settings.h"

#include <QMainWindow>

TMailCommands::TMailCommands(QMainWindow *window, TActionList *actions, TDocumentSet *documents, TSettings &settings)
    : QObject(window)
    , m_window(window)
    , m_documents(documents)
    , m_settings(settings)
{
    actions->bind(QStringLiteral("ToolsBook"), [this] { AddressBook(); });
    // Contacts dragged from the book onto a document go in as Insert puts them.
    TToolDrops::of(documents)->addSource({
        [this](const QMimeData *data) { return m_book && TContactListView::isContactDrag(data); },
        [this](const QMimeData *) {
            if (m_book)
                m_book->Insert();
        },
    });
}

QString TMailCommands::contactsFile() const
{
    return TContactList::fileIn(m_settings.ContactsFolder);
}

void TMailCommands::AddressBook()
{
    if (m_book) {
        m_book->raise();
        m_book->activateWindow();
        return;
    }
    m_book = new TfrmBook(contactsFile(), m_window);
    m_book->setAttribute(Qt::WA_DeleteOnClose);
    m_book->setWindowFlag(Qt::WindowStaysOnTopHint);
    m_book->setModal(false);
    m_book->insertInto = [this](const QString &addresses) {
        TDockableForm *doc = m_documents->ActiveDocument();
        if (!doc)
            return;
        TRichEditPro *editor = doc->Editor;
        const int start = editor->selStart();
        editor->replaceSelection(addresses);
        editor->setSelection(start + int(addresses.size()), 0);
        doc->window()->activateWindow();
        editor->setFocus();
    };
    m_book->show();
}

TfrmBook *TMailCommands::book() const
{
    return m_book;
}
