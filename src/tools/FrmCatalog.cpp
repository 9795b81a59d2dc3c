/*
 * Shows one catalog at a time as a tree of folders and links, with a combo box of catalogs and
 * their buttons below it and side buttons beside it. m_catalogs supplies the names and file paths.
 * showCatalog loads the chosen catalog into m_catalog, which the form owns and the tree model only
 * points at, so the model is detached before the catalog is reset or destroyed. Every command is a
 * QAction made in buildCommands and kept in m_commands under its command number. updateCommands
 * shows or hides the commands from the selected node's kind and path state, and run turns Open,
 * Execute, Explore and Properties into signals for the owner to carry out.
 */
#include "FrmCatalog.h"

#include "CatalogTree.h"
#include "FrmEditLink.h"
#include "ToolDockButtons.h"
#include "ToolSideBar.h"
#include "catalogs/CatalogTreeModel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pictures of the desktop's icon theme: the folder icons for catalog folders
// and folders on the disk, the MIME type's icon for a file.
class TPathPictures
{
public:
    // Catalog folders, and links or browsed entries that are folders, get the folder icon, open or
    // closed by node.expanded. Other links and browsed entries get a cached icon for their MIME
    // type, and every other kind gets an empty QVariant.
    QVariant operator()(const TCatalogNode &node)
    {
        const bool open = node.expanded;
        if (node.kind == CatalogNodeKind::Folder)
            return folder(open);
        if (node.kind != CatalogNodeKind::Link && node.kind != CatalogNodeKind::Browsed)
            return {};
        // Browsed entries carry their own folder flag, while for a link the disk is asked, so a
        // link to a path that is missing gets a file icon.
        const bool isFolder = node.kind == CatalogNodeKind::Browsed ? node.folder : QFileInfo(node.shell.path).isDir();
        if (isFolder)
            return folder(open);
        // By the name only: reading every file's first bytes would cost a
        // folder of a hundred thousand files dearly.
        const QMimeType type = m_mime.mimeTypeForFile(node.shell.path, QMimeDatabase::MatchExtension);
        // Icons are cached by MIME type name, so each type asks the theme only once. The fallbacks
        // are the theme's generic icon for the type, then the provider's plain file icon.
        auto it = m_files.find(type.name());
        if (it == m_files.end()) {
            QIcon icon = QIcon::fromTheme(type.iconName());
            if (icon.isNull())
                icon = QIcon::fromTheme(type.genericIconName());
            if (icon.isNull())
                icon = m_provider.icon(QAbstractFileIconProvider::File);
            it = m_files.insert(type.name(), icon);
        }
        return *it;
    }

private:
    QIcon folder(bool open)
    {
        // Built on first use. The open folder falls back to the closed one when the theme has no
        // icon for it.
        if (m_folder.isNull()) {
            m_folder = QIcon::fromTheme(QStringLiteral("folder"), m_provider.icon(QAbstractFileIconProvider::Folder));
            m_openFolder = QIcon::fromTheme(QStringLiteral("folder-open"), m_folder);
        }
        return open ? m_openFolder : m_folder;
    }

    QFileIconProvider m_provider;
    QMimeDatabase m_mime;
    QIcon m_folder, m_openFolder;
    QHash<QString, QIcon> m_files;
};

} // namespace

TfrmCatalog::TfrmCatalog(const QString &folder, const QString &defaultCatalog, QWidget *parent)
    : QWidget(parent)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("frmCatalog"));
    m_model = new TCatalogTreeModel(this);
    // Held by a shared pointer so that every copy of the callback uses one cache.
    auto pictures = std::make_shared<TPathPictures>();
    m_model->picture = [pictures](const TCatalogNode &node) { return (*pictures)(node); };
    m_tree = new TCatalogTree(m_model, this);

    // Default message boxes. They are public members, so the owner may replace them after
    // construction.
    report = [this](const QString &message) { QMessageBox::critical(this, QStringLiteral("Catalog"), message); };
    warn = [this](const QString &message) { QMessageBox::warning(this, QStringLiteral("Catalog"), message); };
    confirm = [this](const QString &question) {
        return QMessageBox::question(this, QStringLiteral("Confirm"), question, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    chooseFiles = [this] { return QFileDialog::getOpenFileNames(toolbar::mainWindowOf(this), QStringLiteral("Open")); };

    // Must run before the layout below, which places m_btnNew, m_btnEdit, m_btnDelete and the dock
    // buttons that buildCommands creates.
    buildCommands();

    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("cmbCatalogs"));
    m_list->setToolTip(QStringLiteral("Available catalogs"));
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_list->setMinimumContentsLength(8);
    m_btnNewCatalog = toolbar::sideButton(this, QStringLiteral("btnNewCatalog"), QStringLiteral("document-new"),
                                          QStringLiteral("New catalog|Create a new catalog"));
    m_btnDeleteCatalog = toolbar::sideButton(this, QStringLiteral("btnDeleteCatalog"), QStringLiteral("edit-delete"),
                                             QStringLiteral("Delete catalog|Remove the selected catalog from the list"));
    connect(m_btnNewCatalog, &QToolButton::clicked, this, &TfrmCatalog::newCatalog);
    connect(m_btnDeleteCatalog, &QToolButton::clicked, this, &TfrmCatalog::deleteCatalog);

    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_tree, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(2, 0, 2, 2);
    bottom->addWidget(m_list, 1);
    bottom->addWidget(m_btnNewCatalog);
    bottom->addWidget(m_btnDeleteCatalog);
    column->addLayout(bottom);
    toolbar::layOut(this, {m_btnNew, m_btnEdit, m_btnDelete, m_dockButtons->dockButton(), m_dockButtons->closeButton()}, content);

    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex &index) { m_model->setExpanded(index, true); });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex &index) { m_model->setExpanded(index, false); });
    connect(m_tree, &QTreeView::doubleClicked, this, [this] { activateSelected(); });
    connect(m_tree, &TToolTree::activateRequested, this, &TfrmCatalog::activateSelected);
    connect(m_tree, &TToolTree::closeRequested, this, &TfrmCatalog::closeRequested);
    connect(m_tree, &TToolTree::deleteRequested, this, &TfrmCatalog::deleteSelected);
    // The selection, not the current node: a click sets the current node
    // before it selects it.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmCatalog::selectionChanged);
    // Removing rows or resetting the model can leave the selection on no node, so the commands are
    // brought up to date.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TfrmCatalog::updateCommands);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TfrmCatalog::updateCommands);
    m_tree->setContextMenu(m_popup, [this] { updateCommands(); });
    setFocusProxy(m_tree);

    QString error;
    // The error is shown on the next turn of the event loop, so it uses whatever report callback
    // is set by then.
    if (!m_catalogs.load(folder, &error))
        QTimer::singleShot(0, this, [this, error] { report(error); });
    m_list->addItems(m_catalogs.names());
    m_list->setCurrentIndex(m_catalogs.defaultIndex(defaultCatalog));
    // Connected only after the first index is set, so that setting it neither saves nor reloads.
    // The first catalog is then shown directly without saving, since no catalog was shown before.
    connect(m_list, &QComboBox::currentIndexChanged, this, &TfrmCatalog::selectCatalog);
    showCatalog(m_list->currentIndex(), false);
}

TfrmCatalog::~TfrmCatalog()
{
    // The tree lets go of the catalog before it goes.
    m_model->setCatalog(nullptr);
}

void TfrmCatalog::setDockHandler(std::function<void()> dock, bool enabled)
{
    m_dockButtons->setDockHandler(std::move(dock), enabled);
}

void TfrmCatalog::buildCommands()
{
    // Each command's caption, object name and hint come from the catalogcommands table. A hint
    // such as "tip|status" gives the tooltip before the first bar and the status tip after the
    // last one, and a hint without a bar serves as both.
    auto make = [this](CatalogCommand c, void (TfrmCatalog::*slot)()) {
        const TCatalogCommandRow &row = catalogcommands::row(c);
        auto *a = new QAction(QString::fromUtf8(row.caption), this);
        a->setObjectName(QLatin1String(row.name));
        const QString hint = QString::fromUtf8(row.hint);
        if (!hint.isEmpty()) {
            a->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
            a->setStatusTip(hint.section(QLatin1Char('|'), -1));
        }
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        m_commands.insert(int(c), a);
        return a;
    };
    using C = CatalogCommand;
    make(C::NewFolder, &TfrmCatalog::newFolder);
    make(C::NewLinkToFolder, &TfrmCatalog::newLinkToFolder);
    make(C::NewLinkToFile, &TfrmCatalog::newLinkToFile);
    make(C::NewLinkAdvanced, &TfrmCatalog::newLinkAdvanced);
    make(C::RenameFolder, &TfrmCatalog::renameFolder);
    make(C::DeleteFolder, &TfrmCatalog::deleteSelected);
    make(C::EditLink, &TfrmCatalog::editLink);
    make(C::DeleteLink, &TfrmCatalog::deleteSelected);
    // These four have no slot of their own: each goes through run with its own command.
    for (C c : {C::Explore, C::Open, C::Execute, C::Properties})
        connect(make(c, nullptr), &QAction::triggered, this, [this, c] { run(c); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("CatalogPopup"));
    m_newMenu = m_popup->addMenu(QStringLiteral("New"));
    m_newMenu->setObjectName(QStringLiteral("CatalogNewMenu"));
    m_newMenu->addAction(command(C::NewFolder));
    m_linkMenu = m_newMenu->addMenu(QStringLiteral("Link"));
    m_linkMenu->setObjectName(QStringLiteral("CatalogLinkMenu"));
    m_linkMenu->addActions({command(C::NewLinkToFolder), command(C::NewLinkToFile), command(C::NewLinkAdvanced)});
    // fillDocumentLinks appends the open documents' actions after this separator.
    m_documentsSeparator = m_linkMenu->addSeparator();
    // The open documents are listed afresh each time New opens.
    connect(m_newMenu, &QMenu::aboutToShow, this, &TfrmCatalog::fillDocumentLinks);
    m_popup->addSeparator();
    m_popup->addActions({command(C::RenameFolder), command(C::DeleteFolder), command(C::EditLink), command(C::DeleteLink)});
    m_popup->addSeparator();
    m_popup->addActions({command(C::Explore), command(C::Open), command(C::Execute), command(C::Properties)});

    // A click pops up the same New menu the context menu uses, at once.
    m_btnNew = toolbar::sideButton(this, QStringLiteral("btnNew"), QStringLiteral("document-new"), QStringLiteral("New"));
    m_btnNew->setMenu(m_newMenu);
    m_btnNew->setPopupMode(QToolButton::InstantPopup);
    // Edit and Delete get their tooltips later, in updateCommands, from the kind of the selected
    // node.
    m_btnEdit = toolbar::sideButton(this, QStringLiteral("btnEdit"), QStringLiteral("document-edit"), QString());
    connect(m_btnEdit, &QToolButton::clicked, this, [this] {
        if (m_model->kindOf(selected()) == CatalogNodeKind::Link)
            editLink();
        else
            renameFolder();
    });
    m_btnDelete = toolbar::sideButton(this, QStringLiteral("btnDelete"), QStringLiteral("edit-delete"), QString());
    connect(m_btnDelete, &QToolButton::clicked, this, &TfrmCatalog::deleteSelected);
    m_dockButtons = new TToolDockButtons(this, QStringLiteral("Close"), false);
    connect(m_dockButtons, &TToolDockButtons::closeClicked, this, &TfrmCatalog::closeRequested);
}

QModelIndex TfrmCatalog::selected() const
{
    // Returns the current index only when it is also selected, and an invalid index otherwise, so
    // a node that only has focus is not acted on.
    const QModelIndex index = m_tree->currentIndex();
    return m_tree->selectionModel()->isSelected(index) ? index : QModelIndex();
}

CatalogPathState TfrmCatalog::selectedPathState() const
{
    return catalogcommands::pathState(m_model->shellLinkOf(selected()).path);
}

// Each table command's visibility comes from catalogcommands::isVisible for the selected node's
// kind and path state. The New and Link submenus follow NewFolder, and the document links follow
// NewLinkToDocument.
void TfrmCatalog::updateCommands()
{
    const QModelIndex index = selected();
    const CatalogNodeKind kind = m_model->kindOf(index);
    const CatalogPathState path = selectedPathState();
    for (const TCatalogCommandRow &row : catalogcommands::rows())
        if (QAction *a = command(row.command))
            a->setVisible(catalogcommands::isVisible(row.command, kind, path));
    const bool canAdd = catalogcommands::isVisible(CatalogCommand::NewFolder, kind, path);
    m_newMenu->menuAction()->setVisible(canAdd);
    m_linkMenu->menuAction()->setVisible(canAdd);
    for (QAction *a : std::as_const(m_documentLinks))
        a->setVisible(catalogcommands::isVisible(CatalogCommand::NewLinkToDocument, kind, path));
    const bool shown = m_catalog != nullptr;
    const bool folder = kind == CatalogNodeKind::Folder;
    const bool link = kind == CatalogNodeKind::Link;
    // New is disabled when no catalog is shown and when a browsed entry is selected.
    m_btnNew->setEnabled(shown && kind != CatalogNodeKind::Browsed);
    m_btnEdit->setEnabled(folder || link);
    m_btnDelete->setEnabled(folder || link);
    // Each button's tooltip is the caption of the command it stands for, such as Rename Folder's
    // caption when a folder is selected, and empty when neither a folder nor a link is selected.
    m_btnEdit->setToolTip(folder ? command(CatalogCommand::RenameFolder)->text()
                          : link ? command(CatalogCommand::EditLink)->text()
                                 : QString());
    m_btnDelete->setToolTip(folder ? command(CatalogCommand::DeleteFolder)->text()
                            : link ? command(CatalogCommand::DeleteLink)->text()
                                   : QString());
}

void TfrmCatalog::selectionChanged()
{
    updateCommands();
    const QModelIndex index = selected();
    const CatalogNodeKind kind = m_model->kindOf(index);
    if (kind != CatalogNodeKind::Link && kind != CatalogNodeKind::Browsed)
        return;
    // Only a missing path gives a warning: a link or browsed entry whose path state is anything
    // else passes silently.
    if (selectedPathState() != CatalogPathState::Missing)
        return;
    // After the click that selected it has ended.
    const QString path = m_model->shellLinkOf(index).path;
    // The path is captured now, so the warning names the node that was selected even if the
    // selection changes first.
    QTimer::singleShot(0, this, [this, path] {
        warn(QStringLiteral("%1\r\nFile or path not found!").arg(QDir::toNativeSeparators(path)));
    });
}

// --------------------------------------------------------------- catalogs

QString TfrmCatalog::currentCatalogName() const
{
    return m_list->currentText();
}

void TfrmCatalog::selectCatalog(int index)
{
    // Set while newCatalog and deleteCatalog change the list themselves, so the index change they
    // cause neither saves nor reloads here.
    if (m_switching)
        return;
    showCatalog(index, true);
}

void TfrmCatalog::showCatalog(int index, bool saveShown)
{
    if (saveShown)
        saveCatalog();
    // The model lets go before the catalog it points at is destroyed.
    m_model->setCatalog(nullptr);
    m_catalog.reset();
    // An index out of range, such as -1 after the last catalog is deleted, leaves the tree empty
    // and disables the list, the tree and the Delete Catalog button.
    const bool any = index >= 0 && index < m_catalogs.count();
    m_btnDeleteCatalog->setEnabled(any);
    m_list->setEnabled(any);
    m_tree->setEnabled(any);
    if (any) {
        m_catalog = std::make_unique<TCatalog>();
        if (!m_catalog->load(m_catalogs.path(index))) {
            // Shown as far as it was read; the file stays as it is.
            const QString message = QStringLiteral("%1\r\nThis catalog could not be read completely (%2). It is shown "
                                                   "as far as it was read and will not be saved.")
                                        .arg(QDir::toNativeSeparators(m_catalog->path()), m_catalog->errorString());
            QTimer::singleShot(0, this, [this, message] { report(message); });
        }
        m_model->setCatalog(m_catalog.get());
    }
    // No node is current in the new tree, so the commands start from the state with nothing
    // selected.
    m_tree->setCurrentIndex(QModelIndex());
    updateCommands();
}

void TfrmCatalog::saveCatalog()
{
    // Nothing is written when no catalog is shown or the shown one was not read whole, so a
    // partial read does not overwrite its file here.
    if (!m_catalog || !m_catalog->isWhole())
        return;
    QString error;
    if (!m_catalog->save(&error))
        report(error);
}

void TfrmCatalog::newCatalog()
{
    bool ok = false;
    const QString name = QInputDialog::getText(toolbar::mainWindowOf(this), QStringLiteral("New Catalog"),
                                               QStringLiteral("Enter a name for this catalog"), QLineEdit::Normal,
                                               QString(), &ok);
    // Cancel and an empty name both do nothing.
    if (!ok || name.isEmpty())
        return;
    QString error;
    const int index = m_catalogs.create(name, &error);
    // A negative index means failure. Otherwise the same index is used as the catalog's position
    // and as the list row.
    if (index < 0) {
        report(error);
        return;
    }
    m_switching = true;
    m_list->addItem(m_catalogs.name(index));
    m_list->setCurrentIndex(index);
    m_switching = false;
    // The catalog shown so far is written back first.
    showCatalog(index, true);
}

void TfrmCatalog::deleteCatalog()
{
    const int index = m_list->currentIndex();
    if (index < 0)
        return;
    if (!confirm(QStringLiteral("Are you sure you want to remove the catalog \"%1\"?").arg(m_list->currentText())))
        return;
    QString error;
    if (!m_catalogs.remove(index, &error)) {
        report(error);
        return;
    }
    m_switching = true;
    m_model->setCatalog(nullptr);
    m_catalog.reset(); // gone: not written back
    m_list->removeItem(index);
    // The last remaining catalog becomes current. With none left this is -1, and showCatalog
    // disables the tree.
    m_list->setCurrentIndex(m_list->count() - 1);
    m_switching = false;
    showCatalog(m_list->currentIndex(), false);
}

// -------------------------------------------------------------- the tree

void TfrmCatalog::newFolder()
{
    // addFolder takes the selected node as the place to add and returns an invalid index when it
    // adds nothing. The new folder is then made visible, made current and opened for renaming.
    const QModelIndex added = m_model->addFolder(selected());
    if (!added.isValid())
        return;
    m_tree->expand(added.parent());
    m_tree->setCurrentIndex(added);
    m_tree->edit(added);
}

void TfrmCatalog::addLinks(const QList<TCatalogLink> &links)
{
    // All links are added at the same place. Those the model refuses are skipped, and only the
    // last one added becomes current.
    const QModelIndex at = selected();
    QModelIndex last;
    for (const TCatalogLink &link : links) {
        const QModelIndex added = m_model->addLink(at, link);
        if (added.isValid())
            last = added;
    }
    if (last.isValid()) {
        m_tree->expand(last.parent());
        m_tree->setCurrentIndex(last);
    }
}

void TfrmCatalog::newLinkToFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(toolbar::mainWindowOf(this), QStringLiteral("Directories:"));
    // A cancelled folder dialog returns an empty string and adds nothing.
    if (!folder.isEmpty())
        addLinks({{TCatalog::folderLinkName(folder), folder, {}, {}}});
}

void TfrmCatalog::newLinkToFile()
{
    QList<TCatalogLink> links;
    // Each link is named by the file's name without its folder. An empty choice leaves the list
    // empty, and nothing is added.
    for (const QString &file : chooseFiles())
        links.append({QFileInfo(file).fileName(), file, {}, {}});
    addLinks(links);
}

void TfrmCatalog::newLinkAdvanced()
{
    TfrmEditLink dialog({QStringLiteral("Untitled"), QString(), QStringLiteral("*.*"), QStringLiteral("execute")}, true,
                        toolbar::mainWindowOf(this));
    if (dialog.exec() == QDialog::Accepted)
        addLinks({dialog.link()});
}

void TfrmCatalog::fillDocumentLinks()
{
    // Deleting the actions also removes them from the link menu. With no openDocuments callback
    // nothing is added and the separator stays hidden.
    qDeleteAll(m_documentLinks);
    m_documentLinks.clear();
    const auto documents = openDocuments ? openDocuments() : QList<QPair<QString, QString>>();
    for (const auto &[shortName, path] : documents) {
        auto *a = new QAction(shortName, m_linkMenu);
        a->setObjectName(QStringLiteral("actLinkToDocument"));
        // The tooltip is the table's hint for NewLinkToDocument followed by the document's path.
        const QString hint = QString::fromUtf8(catalogcommands::row(CatalogCommand::NewLinkToDocument).hint) + path;
        a->setToolTip(hint);
        a->setStatusTip(hint);
        // The name and path are captured by value when the menu is filled, and the link is added
        // from those values.
        connect(a, &QAction::triggered, this, [this, shortName, path] { addLinks({{shortName, path, {}, {}}}); });
        m_linkMenu->addAction(a);
        m_documentLinks << a;
    }
    m_documentsSeparator->setVisible(!m_documentLinks.isEmpty());
}

void TfrmCatalog::editLink()
{
    const QModelIndex index = selected();
    if (m_model->kindOf(index) != CatalogNodeKind::Link)
        return;
    TfrmEditLink dialog(TCatalog::linkOf(m_model->elementOf(index)), false, toolbar::mainWindowOf(this));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_tree->collapse(index);
    m_model->updateLink(index, dialog.link());
    // Run again so that the buttons and the missing-path warning follow the edited link.
    selectionChanged();
}

void TfrmCatalog::renameFolder()
{
    const QModelIndex index = selected();
    const CatalogNodeKind kind = m_model->kindOf(index);
    // A link's name is also edited in place here. Any other kind, or no selection, does nothing.
    if (kind == CatalogNodeKind::Folder || kind == CatalogNodeKind::Link)
        m_tree->edit(index);
}

void TfrmCatalog::deleteSelected()
{
    const QModelIndex index = selected();
    const QString caption = index.data().toString();
    // A folder goes together with the links inside it, as the question says. Other kinds, and no
    // selection, return without refreshing the commands.
    switch (m_model->kindOf(index)) {
    case CatalogNodeKind::Folder:
        if (confirm(QStringLiteral("Are you sure you want to remove the folder \"%1\" and all links in this folder?")
                        .arg(caption)))
            m_model->removeNode(index);
        break;
    case CatalogNodeKind::Link:
        if (confirm(QStringLiteral("Are you sure you want to remove the link \"%1\"?").arg(caption)))
            m_model->removeNode(index);
        break;
    default:
        return;
    }
    updateCommands();
}

void TfrmCatalog::run(CatalogCommand command)
{
    const QModelIndex index = selected();
    const CatalogNodeKind kind = m_model->kindOf(index);
    // Runs nothing when the command would be hidden for the selected node, so the menu and this
    // method allow the same commands.
    if (!catalogcommands::isVisible(command, kind, selectedPathState()))
        return;
    const QString path = m_model->shellLinkOf(index).path;
    switch (command) {
    case CatalogCommand::Open: emit openRequested(path); break;
    case CatalogCommand::Execute: emit executeRequested(path); break;
    case CatalogCommand::Explore: emit exploreRequested(path); break;
    case CatalogCommand::Properties: emit propertiesRequested(path); break;
    default: break;
    }
}

void TfrmCatalog::activateSelected()
{
    const QModelIndex index = selected();
    CatalogCommand command;
    // doubleClickCommand chooses the command from the node's kind, its path state and the link's
    // action. When it returns false, nothing happens.
    if (catalogcommands::doubleClickCommand(m_model->kindOf(index), selectedPathState(),
                                            m_model->shellLinkOf(index).action, &command))
        run(command);
}

QModelIndex TfrmCatalog::draggedOpenable(const QMimeData *data) const
{
    // A dragged node counts only when Open would be visible for it; otherwise an invalid index is
    // returned.
    const QModelIndex node = m_model->draggedNode(data);
    const TShellLink link = m_model->shellLinkOf(node);
    return catalogcommands::isVisible(CatalogCommand::Open, m_model->kindOf(node), catalogcommands::pathState(link.path))
               ? node
               : QModelIndex();
}

void TfrmCatalog::openNode(const QModelIndex &index)
{
    const TShellLink link = m_model->shellLinkOf(index);
    // The same rule as draggedOpenable, applied to a node given directly instead of a drag.
    if (catalogcommands::isVisible(CatalogCommand::Open, m_model->kindOf(index), catalogcommands::pathState(link.path)))
        emit openRequested(link.path);
}
