/*
 * Wires the Snippets tool. A factory builds TfrmSnippets over the snippets folder, and each
 * document's editor gets a Ctrl+Shift+Space shortcut that pops the tool up at its caret. A drop
 * source lets a snippet dragged from the tree go into a document. The frame's closed signal saves
 * the libraries before the side panels release the frame.
 */
#include "SnippetsTool.h"

#include "SidePanels.h"
#include "ToolDrops.h"
#include "ToolWindow.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"
#include "snippets/SnippetTreeModel.h"
#include "tools/FrmSnippets.h"
#include "tools/SnippetTree.h"

#include <QPointer>
#include <QShortcut>

namespace snippetstool {

namespace {

// The snippets at the caret of `doc`, the first node chosen for the keys.
void popUpAt(TSidePanels *panels, TDockableForm *doc)
{
    TRichEditPro *editor = doc->Editor;
    // The caret rectangle is in viewport coordinates, so it is mapped to global ones for
    // popUpTool.
    const QRect caret = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect global(editor->viewport()->mapToGlobal(caret.topLeft()), caret.size());
    // Noted before popUpTool, which creates the window when none is open. Only a fresh window gets
    // the first node selected and the focus sent back to the editor.
    const bool fresh = panels->toolWindow(ToolId::Snippets) == nullptr;
    TToolWindow *frame = panels->popUpTool(ToolId::Snippets, global);
    auto *window = frame->findChild<TfrmSnippets *>();
    if (!fresh || !window)
        return;
    if (!window->tree()->currentIndex().isValid())
        window->tree()->setCurrentIndex(window->model()->index(0, 0));
    // Closed with Esc or by inserting, the keys go back to the document.
    QPointer<TRichEditPro> back(editor);
    // Connected with the editor as context; the QPointer also guards against the editor being gone
    // by the time the frame closes.
    QObject::connect(frame, &TToolWindow::closed, editor, [back] {
        if (back) {
            back->window()->activateWindow();
            back->setFocus();
        }
    });
}

} // namespace

void registerWith(TSidePanels *panels, TDocumentSet *documents, const TSettings &settings)
{
    panels->setFactory(ToolId::Snippets, [panels, documents, &settings](TToolWindow *frame) -> QWidget * {
        auto *window = new TfrmSnippets(settings.SnippetsFolder, frame);
        window->activeEditor = [documents]() -> TRichEditPro * {
            TDockableForm *doc = documents->ActiveDocument();
            return doc ? doc->Editor : nullptr;
        };
        window->setDockHandler([panels, frame] { panels->dockOrFloat(frame); }, settings.DockSnippets);
        QObject::connect(window, &TfrmSnippets::closeRequested, frame, &QWidget::close);
        // Before the frame lets the window go.
        QObject::connect(frame, &TToolWindow::closed, window, &TfrmSnippets::saveLibraries);
        return window;
    });
    // Ctrl+Shift+Space in a document: the snippets at its caret.
    auto watch = [panels](TDockableForm *doc) {
        // Parented to the editor with WidgetWithChildrenShortcut, so the key fires only while
        // focus is in that editor or its children.
        auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space), doc->Editor, nullptr, nullptr,
                                  Qt::WidgetWithChildrenShortcut);
        key->setObjectName(QStringLiteral("SnippetsPopUpKey"));
        QObject::connect(key, &QShortcut::activated, doc, [panels, doc] { popUpAt(panels, doc); });
    };
    for (TDockableForm *doc : documents->DocumentList())
        watch(doc);
    // Documents open now are watched by the loop above; later ones are watched as they are
    // created.
    QObject::connect(documents, &TDocumentSet::documentCreated, panels, watch);

    // A snippet dragged from the tree onto a document goes in as Insert puts it.
    auto snippetsWindow = [panels]() -> TfrmSnippets * {
        TToolWindow *frame = panels->toolWindow(ToolId::Snippets);
        return frame ? frame->findChild<TfrmSnippets *>() : nullptr;
    };
    TToolDrops::of(documents)->addSource({
        // Accepts only while the Snippets window is open and the data decodes to a valid snippet;
        // otherwise the drop is left to the other sources or to the editor.
        [snippetsWindow](const QMimeData *data) {
            TfrmSnippets *window = snippetsWindow();
            return window && window->draggedSnippet(data).isValid();
        },
        [snippetsWindow](const QMimeData *data) {
            if (TfrmSnippets *window = snippetsWindow())
                window->insertNode(window->draggedSnippet(data));
        },
    });
}

} // namespace snippetstool
