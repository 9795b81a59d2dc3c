/*
 * Registers the factory that fills the Character Map frame. Each open builds a fresh TfrmCharset,
 * so the grid font, the caption link and the docking link are all set up again whenever the frame
 * is made.
 */
#include "CharsetTool.h"

#include "SidePanels.h"
#include "ToolWindow.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "editor/RichEditPro.h"
#include "settings/Settings.h"
#include "tools/FrmCharset.h"

namespace charsettool {

void registerWith(TSidePanels *panels, TDocumentSet *documents, const TSettings &settings)
{
    panels->setFactory(ToolId::CharacterMap, [panels, documents, &settings](TToolWindow *frame) -> QWidget * {
        auto *window = new TfrmCharset(frame);
        // The active document is looked up on every call, so inserts follow whichever document is
        // active then, and the result is null when none is.
        window->activeEditor = [documents]() -> TRichEditPro * {
            TDockableForm *doc = documents->ActiveDocument();
            return doc ? doc->Editor : nullptr;
        };
        if (TRichEditPro *editor = window->activeEditor()) {
            // The font of the selection at the caret wins; an empty name falls back to the
            // document's default family.
            const QString family = editor->selAttributes().name;
            if (!family.isEmpty())
                window->setGridFont(family);
            else
                window->setGridFont(editor->document()->defaultFont().family());
        }
        frame->SetPath(window->caption());
        QObject::connect(window, &TfrmCharset::captionChanged, frame, &TToolWindow::SetPath);
        // settings is captured by reference, so it must outlive every later open of the tool.
        window->setDockHandler([panels, frame] { panels->dockOrFloat(frame); }, settings.DockCharacterMap);
        // The Dock button is down while the frame sits in a panel or a host.
        QObject::connect(frame, &TToolWindow::dockedChanged, window, &TfrmCharset::setDocked);
        QObject::connect(window, &TfrmCharset::closeRequested, frame, &QWidget::close);
        frame->setFocusProxy(window);
        return window;
    });
}

} // namespace charsettool
