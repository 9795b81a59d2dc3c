#pragma once

#include "ToolTree.h"
#include "catalogs/CatalogTreeModel.h"

// The catalog tree: Enter and a double click run the selected link's default
// action; a linked folder also opens on a double click.
class TCatalogTree : public TModelTree<TCatalogTreeModel>
{
public:
    explicit TCatalogTree(TCatalogTreeModel *model, QWidget *parent = nullptr);
};
