#include "SnippetsTool.h"

#include "SidePanels.h"
#include "ToolWindow.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "settings/Settings.h"
#include "tools/FrmSnippets.h"

namespace snippetstool {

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
}

} // namespace snippetstool
