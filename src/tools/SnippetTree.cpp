/*
 * Names the snippets tree and stops double clicks from expanding or collapsing its nodes.
 */
#include "SnippetTree.h"

TSnippetTree::TSnippetTree(TSnippetTreeModel *model, QWidget *parent)
    : TModelTree(model, parent)
{
    setObjectName(QStringLiteral("tvSnippets"));
    setExpandsOnDoubleClick(false);
}
