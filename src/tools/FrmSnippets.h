#pragma once

#include "snippets/SnippetLibraries.h"

#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QMimeData;
class QToolButton;
class TToolDockButtons;
class TRichEditPro;
class TSnippetTree;
class TSnippetTreeModel;

// The Snippets tool: every library of the snippets folder as one tree, the
// commands that insert, create, edit, rename, move and delete its nodes, and
// the side tool bar. The libraries are written back when the window closes.
class TfrmSnippets : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSnippets(const QString &folder, QWidget *parent = nullptr);

    // The editor of the active document, where snippets go.
    std::function<TRichEditPro *()> activeEditor;
    // Messages to the user: an error, or a Yes/No question.
    std::function<void(const QString &)> report;
    std::function<bool(const QString &)> confirm;
    // The Dock button (disabled when the tool may not dock).
    void setDockHandler(std::function<void()> dock, bool enabled);

    TSnippetTree *tree() const { return m_tree; }
    TSnippetTreeModel *model() const { return m_model; }
    QMenu *popup() const { return m_popup; }

    // Every library that was read whole, back to its file.
    void saveLibraries();

    // The selected snippet into the active document, as one update.
    void insertSelected();
    void insertNode(const QModelIndex &index);
    // The snippet node a drag from this window's tree carries, if any.
    QModelIndex draggedSnippet(const QMimeData *data) const;
    static void insertSnippet(TRichEditPro *editor, const TSnippet &snippet);

signals:
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildCommands();
    void updateCommands();
    void newSnippet();
    void newFolder();
    void newLibrary();
    void editSnippet();
    void renameSelected();
    void deleteSelected();
    QModelIndex selected() const;

    TSnippetLibraries m_libraries;
    TSnippetTreeModel *m_model;
    TSnippetTree *m_tree;
    QMenu *m_popup = nullptr;
    QMenu *m_newMenu = nullptr;
    QAction *m_insert = nullptr, *m_newSnippet = nullptr, *m_newFolder = nullptr, *m_newLibrary = nullptr,
            *m_editSnippet = nullptr, *m_deleteSnippet = nullptr, *m_renameFolder = nullptr,
            *m_deleteFolder = nullptr, *m_renameLibrary = nullptr, *m_deleteLibrary = nullptr;
    QToolButton *m_btnInsert = nullptr, *m_btnNew = nullptr, *m_btnDelete = nullptr, *m_btnEdit = nullptr;
    TToolDockButtons *m_dockButtons = nullptr;
    QStringList m_damaged; // libraries not read whole: said once, never written
    bool m_toldDamaged = false;
};
