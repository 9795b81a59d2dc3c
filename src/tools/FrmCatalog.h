#pragma once

#include "catalogs/Catalog.h"
#include "catalogs/CatalogCommands.h"
#include "catalogs/CatalogList.h"

#include <QHash>
#include <QPair>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QMimeData;
class QToolButton;
class TToolDockButtons;
class TCatalogTree;
class TCatalogTreeModel;
struct TCatalogLink;

// The Catalog tool: one catalog of the catalogs folder at a time, chosen in
// the list at the bottom; its folders and links as a tree, linked folders
// browsed when expanded; the commands of the context menu and the side tool
// bar. The catalog shown is written back when another one is chosen and
// when the window closes.
class TfrmCatalog : public QWidget
{
    Q_OBJECT
public:
    TfrmCatalog(const QString &folder, const QString &defaultCatalog, QWidget *parent = nullptr);
    ~TfrmCatalog() override;

    // Messages to the user: an error, a warning, and a Yes/No question.
    std::function<void(const QString &)> report;
    std::function<void(const QString &)> warn;
    std::function<bool(const QString &)> confirm;
    // Files chosen in the main window's open dialog (empty: cancelled).
    std::function<QStringList()> chooseFiles;
    // The open documents that have a file: (ShortName, Path).
    std::function<QList<QPair<QString, QString>>()> openDocuments;
    // The Dock button (disabled when the tool may not dock).
    void setDockHandler(std::function<void()> dock, bool enabled);

    TCatalogTree *tree() const { return m_tree; }
    TCatalogTreeModel *model() const { return m_model; }
    QMenu *popup() const { return m_popup; }
    QComboBox *catalogList() const { return m_list; }
    QAction *command(CatalogCommand command) const { return m_commands.value(int(command)); }

    // The catalog shown, back to its file (a damaged one is left alone).
    void saveCatalog();
    // The list's text: the catalog to show first next time.
    QString currentCatalogName() const;

    // Double click and Enter on the selected node.
    void activateSelected();
    // A node dragged from this window's tree that Open would take, if any.
    QModelIndex draggedOpenable(const QMimeData *data) const;
    void openNode(const QModelIndex &index);

signals:
    void closeRequested();
    // The desktop's part: open a file in Quillora, hand it to its
    // application, show a folder in the file manager, show properties.
    void openRequested(const QString &path);
    void executeRequested(const QString &path);
    void exploreRequested(const QString &path);
    void propertiesRequested(const QString &path);

private:
    void buildCommands();
    void updateCommands();
    void selectionChanged();
    void selectCatalog(int index);
    void showCatalog(int index, bool saveShown);
    void newCatalog();
    void deleteCatalog();
    void newFolder();
    void newLinkToFolder();
    void newLinkToFile();
    void newLinkAdvanced();
    void fillDocumentLinks();
    void addLinks(const QList<TCatalogLink> &links);
    void editLink();
    void renameFolder();
    void deleteSelected();
    void run(CatalogCommand command);
    QModelIndex selected() const;
    CatalogPathState selectedPathState() const;

    QString m_folder;
    TCatalogList m_catalogs;
    std::unique_ptr<TCatalog> m_catalog;
    TCatalogTreeModel *m_model;
    TCatalogTree *m_tree;
    QComboBox *m_list = nullptr;
    QToolButton *m_btnNewCatalog = nullptr, *m_btnDeleteCatalog = nullptr;
    QToolButton *m_btnNew = nullptr, *m_btnEdit = nullptr, *m_btnDelete = nullptr;
    TToolDockButtons *m_dockButtons = nullptr;
    QMenu *m_popup = nullptr, *m_newMenu = nullptr, *m_linkMenu = nullptr;
    QAction *m_documentsSeparator = nullptr;
    QList<QAction *> m_documentLinks;
    QHash<int, QAction *> m_commands;
    bool m_switching = false;
};
