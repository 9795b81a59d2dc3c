/*
 * Registers the browser preview with the side panels. One shared autoUpdate flag is captured by
 * every lambda; each document's editor, those open now and those created later, is connected so
 * that a text change re-renders the preview when the preview window exists and the flag is set.
 * The factory builds the preview window whenever the tool opens, names its preview file after the
 * active document, connects docking, closing and error reports, and shows the active document at
 * once.
 */
#include "BrowserTool.h"

#include "SidePanels.h"
#include "ToolWindow.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "common/Version.h"
#include "documents/PreviewFile.h"
#include "editor/RichEditPro.h"
#include "settings/DataFolders.h"
#include "settings/Settings.h"
#include "tools/FrmWebBrowser.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QTextDocument>

#include <memory>

namespace browsertool {

namespace {

// What the preview shows of one document.
void show(TfrmWebBrowser *window, TDockableForm *doc)
{
    // Passes the plain text, whether the document has a passphrase, and a base folder: the saved
    // document's folder, or the private temp folder for one never saved.
    window->UpdatePreview(doc->Editor->document()->toPlainText(), !doc->passphrase().isEmpty(),
                          doc->hasFile() ? QFileInfo(doc->Path()).absolutePath() : datafolders::privateTempFolder());
}

} // namespace

void registerWith(TSidePanels *panels, TDocumentSet *documents, const TSettings &settings)
{
    // Auto Update lasts as long as the program runs, off at start, never saved.
    auto autoUpdate = std::make_shared<bool>(false);
    // Looked up on each use, since the tool window may be closed and built again; null while it is
    // closed.
    auto current = [panels]() -> TfrmWebBrowser * {
        TToolWindow *frame = panels->toolWindow(ToolId::BrowserPreview);
        return frame ? qobject_cast<TfrmWebBrowser *>(frame->content()) : nullptr;
    };
    // Every change of a document's text, while Auto Update is on.
    auto watch = [current, autoUpdate](TDockableForm *doc) {
        // The document is the connection's context, so the connection ends when the document is
        // destroyed.
        QObject::connect(doc->Editor, &TRichEditPro::changed, doc, [current, autoUpdate, doc] {
            if (TfrmWebBrowser *window = current(); window && *autoUpdate)
                show(window, doc);
        });
    };
    for (TDockableForm *doc : documents->DocumentList())
        watch(doc);
    // The same watch is used for every document created later.
    QObject::connect(documents, &TDocumentSet::documentCreated, panels, watch);

    panels->setFactory(ToolId::BrowserPreview, [panels, documents, &settings, autoUpdate](TToolWindow *frame) -> QWidget * {
        TDockableForm *active = documents->ActiveDocument();
        // No active document, or one with no file, is passed as untitled to get the preview file's
        // path.
        const QString file = previewfile::pathFor(active ? active->Path() : QString(), !active || !active->hasFile(),
                                                  datafolders::privateTempFolder());
        auto *window = new TfrmWebBrowser(file, *autoUpdate, frame);
        window->report = [window](const QString &message) {
            QMessageBox::critical(window->window(), QStringLiteral(QUILLORA_NAME), message);
        };
        window->documentChanged = [window, documents, autoUpdate] {
            if (TDockableForm *doc = documents->ActiveDocument(); doc && *autoUpdate)
                show(window, doc);
        };
        // The dock button docks or floats the frame; the window's docked state starts from
        // DockWebBrowserPreview.
        window->setDockHandler([panels, frame] { panels->dockOrFloat(frame); }, settings.DockWebBrowserPreview);
        // Keeps the window's docked state in step with the frame's.
        QObject::connect(frame, &TToolWindow::dockedChanged, window, &TfrmWebBrowser::setDocked);
        QObject::connect(window, &TfrmWebBrowser::closeRequested, frame, &QWidget::close);
        frame->setFocusProxy(window);
        // With no active document the preview stays empty until some change shows one.
        if (active)
            show(window, active);
        return window;
    });
}

} // namespace browsertool
