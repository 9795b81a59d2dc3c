#pragma once

#include "ToolTree.h"
#include "snippets/SnippetTreeModel.h"

// The snippets tree: Enter and a double click insert the selected snippet.
class TSnippetTree : public TModelTree<TSnippetTreeModel>
{
public:
    explicit TSnippetTree(TSnippetTreeModel *model, QWidget *parent = nullptr);
};
