#include "CatalogTree.h"

TCatalogTree::TCatalogTree(TCatalogTreeModel *model, QWidget *parent)
    : TModelTree(model, parent)
{
    setObjectName(QStringLiteral("tvCatalog"));
}
