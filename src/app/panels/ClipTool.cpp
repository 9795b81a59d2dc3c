/*
 * Registers the factory for the Clipboard Manager frame: the manager pastes into whichever
 * document is active when it acts, docks through the side panels and closes its frame on request.
 */
#include "ClipTool.h"

#include "SidePanels.h"
#include "ToolWindow.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "settings/Settings.h"
#include "tools/FrmClip.h"

namespace cliptool {

void registerWith(TSidePanels *panels, TDocumentSet *documents, const TSettings &settings)
{
    panels->setFactory(ToolId::ClipboardManager, [panels, documents, &settings](TToolWindow *frame) -> QWidget * {
        auto *window = new TfrmClip(frame);
        // The active document is resolved at each call, so switching documents needs no rewiring;
        // the result is null when no document is open.
        window->activeEditor = [documents]() -> TRichEditPro * {
            TDockableForm *doc = documents->ActiveDocument();
            return doc ? doc->Editor : nullptr;
        };
        window->setDockHandler([panels, frame] { panels->dockOrFloat(frame); }, settings.DockClipboardManager);
        // The Dock button is down while the frame sits in a panel or a host.
        QObject::connect(frame, &TToolWindow::dockedChanged, window, &TfrmClip::setDocked);
        QObject::connect(window, &TfrmClip::closeRequested, frame, &QWidget::close);
        frame->setFocusProxy(window);
        return window;
    });
}

} // namespace cliptool
