/*
 * Snippets tool window. It loads the snippet libraries of a folder into TSnippetLibraries and
 * shows them through a TSnippetTreeModel in a TSnippetTree. It offers insert, new, edit, rename
 * and delete through a context menu and side-bar buttons; updateCommands sets their visibility and
 * enabled state from the kind of the current node. Libraries that were not read whole are
 * collected in m_damaged and reported once, the first time the window is shown. Inserting writes a
 * snippet's start text, and its end text if any, into the editor returned by activeEditor, around
 * the selection. Errors and questions go through the report and confirm functions.
 */
#include "FrmSnippets.h"

#include "FrmEditSnippet.h"
#include "SnippetTree.h"
#include "ToolDockButtons.h"
#include "ToolSideBar.h"
#include "editor/RichEditPro.h"
#include "snippets/SnippetText.h"
#include "snippets/SnippetTreeModel.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window's image list: library, folder closed, folder open, snippet.
QVariant nodePicture(int image)
{
    // The names follow the picture numbers 0 to 3. Any other number gets an empty variant, which
    // means no icon.
    static const char *const names[] = {"bookmarks", "folder", "folder-open", "text-plain"};
    if (image < 0 || image > 3)
        return {};
    // Each theme icon is looked up once, on the first request for its picture, and then served
    // from this static cache.
    static QIcon cache[4];
    if (cache[image].isNull())
        cache[image] = QIcon::fromTheme(QLatin1String(names[image]));
    return cache[image];
}



} // namespace

TfrmSnippets::TfrmSnippets(const QString &folder, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSnippets"));
    QString error;
    // Load problems are collected in error and shown after construction; see below.
    m_libraries.load(folder, &error);
    // Libraries not read whole are remembered by path so that showEvent can name them.
    for (int i = 0; i < m_libraries.count(); ++i)
        if (!m_libraries.library(i)->whole)
            m_damaged << m_libraries.library(i)->path;
    m_model = new TSnippetTreeModel(m_libraries, this);
    // The model asks this function for a node's icon by picture number.
    m_model->picture = nodePicture;
    m_tree = new TSnippetTree(m_model, this);
    // report and confirm default to message boxes over this window. They are public members, so a
    // caller can replace them.
    report = [this](const QString &message) { QMessageBox::critical(this, QStringLiteral("Snippets"), message); };
    confirm = [this](const QString &question) {
        return QMessageBox::question(this, QStringLiteral("Confirm"), question, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    // Deferred with a zero timer, so the message appears after construction has returned rather
    // than inside it.
    if (!error.isEmpty())
        QTimer::singleShot(0, this, [this, error] { report(error); });

    buildCommands();
    toolbar::layOut(this, {m_btnInsert, m_btnNew, m_btnDelete, m_btnEdit, m_dockButtons->dockButton(), m_dockButtons->closeButton()}, m_tree);

    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        // The expansion state is kept in the model.
        m_model->setExpanded(index, true);
        // A node whose only child is a folder opens that folder too.
        if (m_model->rowCount(index) == 1) {
            const QModelIndex only = m_model->index(0, 0, index);
            if (m_model->kindOf(only) == SnippetKind::Folder)
                m_tree->expand(only);
        }
    });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex &index) { m_model->setExpanded(index, false); });
    connect(m_tree, &QTreeView::doubleClicked, this, [this] { insertSelected(); });
    connect(m_tree, &TToolTree::activateRequested, this, &TfrmSnippets::insertSelected);
    connect(m_tree, &TToolTree::closeRequested, this, &TfrmSnippets::closeRequested);
    connect(m_tree, &TToolTree::deleteRequested, this, &TfrmSnippets::deleteSelected);
    // The commands are recomputed when the current node changes, when rows are removed and just
    // before the context menu opens.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmSnippets::updateCommands);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TfrmSnippets::updateCommands);
    m_tree->setContextMenu(m_popup, [this] { updateCommands(); });
    setFocusProxy(m_tree);
    updateCommands();
}

void TfrmSnippets::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_damaged.isEmpty() || m_toldDamaged)
        return;
    // Once: the files stay as they are, whatever is done in the tree.
    m_toldDamaged = true;
    // The damaged libraries' paths are shown with native separators, one per line.
    QStringList names;
    for (const QString &path : std::as_const(m_damaged))
        names << QDir::toNativeSeparators(path);
    const QString message = QStringLiteral("%1\r\nThis library could not be read completely. It is shown as far as it "
                                           "was read and will not be saved.")
                                .arg(names.join(QLatin1String("\r\n")));
    // Deferred so the message box opens after the show has finished, not from inside the show
    // event.
    QTimer::singleShot(0, this, [this, message] { report(message); });
}

void TfrmSnippets::setDockHandler(std::function<void()> dock, bool enabled)
{
    m_dockButtons->setDockHandler(std::move(dock), enabled);
}

void TfrmSnippets::buildCommands()
{
    // Builds a named action whose triggered signal calls a member of this window; the name lets
    // the action be found by object name.
    auto command = [this](const QString &name, const QString &caption, void (TfrmSnippets::*slot)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_insert = command(QStringLiteral("actInsert"), QStringLiteral("Insert into document"), &TfrmSnippets::insertSelected);
    m_newSnippet = command(QStringLiteral("actNewSnippet"), QStringLiteral("Snippet..."), &TfrmSnippets::newSnippet);
    m_newFolder = command(QStringLiteral("actNewFolder"), QStringLiteral("Folder"), &TfrmSnippets::newFolder);
    m_newLibrary = command(QStringLiteral("actNewLibrary"), QStringLiteral("Library..."), &TfrmSnippets::newLibrary);
    m_editSnippet = command(QStringLiteral("actEditSnippet"), QStringLiteral("Edit Snippet..."), &TfrmSnippets::editSnippet);
    m_deleteSnippet = command(QStringLiteral("actDeleteSnippet"), QStringLiteral("Delete Snippet"), &TfrmSnippets::deleteSelected);
    m_renameFolder = command(QStringLiteral("actRenameFolder"), QStringLiteral("Rename Folder"), &TfrmSnippets::renameSelected);
    // Delete Snippet, Delete Folder and Delete Library all lead to deleteSelected, which tells the
    // kinds apart itself.
    m_deleteFolder = command(QStringLiteral("actDeleteFolder"), QStringLiteral("Delete  Folder"), &TfrmSnippets::deleteSelected);
    m_renameLibrary = command(QStringLiteral("actRenameLibrary"), QStringLiteral("Rename Library"), &TfrmSnippets::renameSelected);
    m_deleteLibrary = command(QStringLiteral("actDeleteLibrary"), QStringLiteral("Delete Library"), &TfrmSnippets::deleteSelected);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("SnippetsPopup"));
    m_popup->addAction(m_insert);
    m_popup->setDefaultAction(m_insert);
    // The same New submenu is also the menu of the side bar's New button below.
    m_newMenu = m_popup->addMenu(QStringLiteral("New"));
    m_newMenu->addActions({m_newSnippet, m_newFolder, m_newLibrary});
    m_popup->addSeparator();
    m_popup->addActions({m_editSnippet, m_deleteSnippet, m_renameFolder, m_deleteFolder, m_renameLibrary, m_deleteLibrary});

    m_btnInsert = toolbar::sideButton(this, QStringLiteral("btnInsert"), QStringLiteral("insert-text"), QStringLiteral("Insert into document"));
    connect(m_btnInsert, &QToolButton::clicked, this, &TfrmSnippets::insertSelected);
    m_btnNew = toolbar::sideButton(this, QStringLiteral("btnNew"), QStringLiteral("document-new"), QStringLiteral("New"));
    m_btnNew->setMenu(m_newMenu);
    m_btnNew->setPopupMode(QToolButton::InstantPopup);
    m_btnDelete = toolbar::sideButton(this, QStringLiteral("btnDelete"), QStringLiteral("edit-delete"), QString());
    connect(m_btnDelete, &QToolButton::clicked, this, &TfrmSnippets::deleteSelected);
    m_btnEdit = toolbar::sideButton(this, QStringLiteral("btnEdit"), QStringLiteral("document-edit"), QString());
    // The side bar's Edit button edits a snippet, and renames a folder or library in place.
    connect(m_btnEdit, &QToolButton::clicked, this, [this] {
        if (m_model->kindOf(selected()) == SnippetKind::Snippet)
            editSnippet();
        else
            renameSelected();
    });
    // TToolDockButtons supplies the dock and close buttons that the constructor puts on the side
    // bar.
    m_dockButtons = new TToolDockButtons(this, QStringLiteral("Close"), false);
    connect(m_dockButtons, &TToolDockButtons::closeClicked, this, &TfrmSnippets::closeRequested);
}

QModelIndex TfrmSnippets::selected() const
{
    return m_tree->currentIndex();
}

void TfrmSnippets::updateCommands()
{
    const QModelIndex index = selected();
    // The any checks make an invalid index count as none of the three kinds, whatever kindOf
    // returns for it.
    const bool any = index.isValid();
    const SnippetKind kind = m_model->kindOf(index);
    const bool library = any && kind == SnippetKind::Library;
    const bool folder = any && kind == SnippetKind::Folder;
    const bool snippet = any && kind == SnippetKind::Snippet;
    m_insert->setVisible(snippet);
    // New Snippet and New Folder appear whenever a node is current; New Library appears always.
    m_newSnippet->setVisible(library || folder || snippet);
    m_newFolder->setVisible(library || folder || snippet);
    m_newLibrary->setVisible(true);
    m_editSnippet->setVisible(snippet);
    m_deleteSnippet->setVisible(snippet);
    m_renameFolder->setVisible(folder);
    m_deleteFolder->setVisible(folder);
    m_renameLibrary->setVisible(library);
    m_deleteLibrary->setVisible(library);
    m_btnInsert->setEnabled(snippet);
    m_btnDelete->setEnabled(any);
    m_btnEdit->setEnabled(any);
    // The side bar's Delete and Edit say what they will do.
    m_btnDelete->setToolTip(snippet ? m_deleteSnippet->text() : folder ? m_deleteFolder->text()
                                                              : library ? m_deleteLibrary->text() : QString());
    m_btnEdit->setToolTip(snippet ? m_editSnippet->text() : folder ? m_renameFolder->text()
                                                          : library ? m_renameLibrary->text() : QString());
}

void TfrmSnippets::insertSnippet(TRichEditPro *editor, const TSnippet &snippet)
{
    QString start = snippet.start;
    QString end = snippet.end;
    // Plain snippets have their carriage returns removed by snippets::withoutCR before insertion.
    if (snippet.plain) {
        start = snippets::withoutCR(start);
        end = snippets::withoutCR(end);
    }
    // put writes at the current selection: plain text through a text cursor, rich text by loading
    // it as RTF into the selection.
    auto put = [&](const QString &text) {
        if (snippet.plain) {
            QTextCursor c = editor->textCursor();
            c.insertText(text);
            editor->setTextCursor(c);
        } else {
            editor->loadFromData(text.toLatin1(), TRichEditPro::SF_RTF, TRichEditPro::SFF_SELECTION);
        }
    };
    // freeze and unfreeze bracket the changes, and the edit block makes the whole insertion a
    // single undo step.
    editor->freeze();
    QTextCursor edit = editor->textCursor();
    edit.beginEditBlock();
    if (end.isEmpty()) {
        // Replaces the selection; the caret ends after the new text.
        put(start);
    } else {
        // The selection is collapsed at its start and the start text is inserted there. n is the
        // start text's length as the editor counts it: the string length for plain text, or
        // richTextLength of the RTF for rich text. For example, a selection at 10 of length 4 with
        // a 3-character start calls wrapSelection(10, 4, 3).
        const int s = editor->selStart();
        const int length = editor->selLength();
        editor->setSelection(s, 0);
        put(start);
        const int n = snippet.plain ? int(start.size()) : snippets::richTextLength(start);
        const snippets::TWrap wrap = snippets::wrapSelection(s, length, n);
        // The end text goes at wrap.endAt with an empty selection. Afterwards the selection given
        // by wrap is restored.
        editor->setSelection(wrap.endAt, 0);
        put(end);
        editor->setSelection(wrap.selStart, wrap.selLength);
    }
    edit.endEditBlock();
    editor->unfreeze();
    // The document, not the tool, takes the keys that follow.
    editor->window()->activateWindow();
    editor->setFocus();
}

void TfrmSnippets::insertSelected()
{
    insertNode(selected());
}

QModelIndex TfrmSnippets::draggedSnippet(const QMimeData *data) const
{
    const QModelIndex node = m_model->draggedNode(data);
    // Any node other than a snippet gives an invalid index, so dragging a folder or library yields
    // nothing to insert.
    return m_model->kindOf(node) == SnippetKind::Snippet ? node : QModelIndex();
}

void TfrmSnippets::insertNode(const QModelIndex &index)
{
    if (m_model->kindOf(index) != SnippetKind::Snippet)
        return;
    // With no activeEditor function, or no editor open, nothing is inserted.
    TRichEditPro *editor = activeEditor ? activeEditor() : nullptr;
    if (!editor)
        return;
    insertSnippet(editor, TSnippetLibraries::snippetOf(m_model->elementOf(index)));
}

void TfrmSnippets::newSnippet()
{
    const QModelIndex at = selected();
    // newParentFor decides whether the current element can take a new snippet. When it returns
    // null, nothing happens.
    if (!TSnippetLibraries::newParentFor(m_model->elementOf(at)))
        return;
    TSnippet fresh;
    fresh.name = QStringLiteral("Untitled");
    // The dialog opens with the name "Untitled", and adding is true.
    TfrmEditSnippet dialog(fresh, true, toolbar::mainWindowOf(this));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An invalid index from addSnippet means nothing was added, and the tree's current node stays
    // as it was.
    const QModelIndex added = m_model->addSnippet(at, dialog.snippet());
    if (added.isValid()) {
        // The parent is expanded so that the new node is visible before it becomes current.
        m_tree->expand(added.parent());
        m_tree->setCurrentIndex(added);
    }
}

void TfrmSnippets::newFolder()
{
    const QModelIndex added = m_model->addFolder(selected());
    if (!added.isValid())
        return;
    m_tree->expand(added.parent());
    m_tree->setCurrentIndex(added);
    // A new folder goes straight into in-place editing so the user can name it.
    m_tree->edit(added);
}

void TfrmSnippets::newLibrary()
{
    bool ok = false;
    const QString name = QInputDialog::getText(toolbar::mainWindowOf(this), QStringLiteral("New Library"),
                                               QStringLiteral("Enter a name for this library"), QLineEdit::Normal,
                                               QString(), &ok);
    // A cancelled dialog or an empty name adds nothing.
    if (!ok || name.isEmpty())
        return;
    QString error;
    const QModelIndex added = m_model->addLibrary(name, &error);
    // An error message is reported, and the current node stays as it was.
    if (!error.isEmpty()) {
        report(error);
        return;
    }
    if (added.isValid())
        m_tree->setCurrentIndex(added);
}

void TfrmSnippets::editSnippet()
{
    const QModelIndex index = selected();
    if (m_model->kindOf(index) != SnippetKind::Snippet)
        return;
    TfrmEditSnippet dialog(TSnippetLibraries::snippetOf(m_model->elementOf(index)), false, toolbar::mainWindowOf(this));
    if (dialog.exec() == QDialog::Accepted)
        m_model->updateSnippet(index, dialog.snippet());
}

void TfrmSnippets::renameSelected()
{
    const QModelIndex index = selected();
    const SnippetKind kind = m_model->kindOf(index);
    if (index.isValid() && (kind == SnippetKind::Folder || kind == SnippetKind::Library))
        m_tree->edit(index);
}

void TfrmSnippets::deleteSelected()
{
    const QModelIndex index = selected();
    if (!index.isValid())
        return;
    // The node's display text names it in the question.
    const QString caption = index.data().toString();
    switch (m_model->kindOf(index)) {
    case SnippetKind::Snippet:
        if (confirm(QStringLiteral("Are you sure you want to remove the snippet \"%1\"?").arg(caption)))
            m_model->removeNode(index);
        break;
    case SnippetKind::Folder:
        if (confirm(QStringLiteral("Are you sure you want to remove the folder \"%1\" and all snippets in this folder?")
                        .arg(caption)))
            m_model->removeNode(index);
        break;
    case SnippetKind::Library:
        if (confirm(QStringLiteral("Are you sure you want to remove the library \"%1\" and all snippets in this library?")
                        .arg(caption))) {
            QString error;
            // Only a failed removal with a message is reported.
            if (!m_model->removeLibrary(index, &error) && !error.isEmpty())
                report(error);
        }
        break;
    case SnippetKind::Other:
        break;
    }
    // The commands are refreshed after every delete request, confirmed or declined.
    updateCommands();
}

void TfrmSnippets::saveLibraries()
{
    // saveAll returns one message per failure, and they are reported together, one per line.
    const QStringList failures = m_libraries.saveAll();
    if (!failures.isEmpty())
        report(failures.join(QLatin1String("\r\n")));
}
