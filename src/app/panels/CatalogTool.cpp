/*
 * Registers the catalog tool with the side panels and the document drop targets. The factory
 * builds the catalog window on the catalogs folder and default catalog from settings and connects
 * its requests: open as a document, run or show through the desktop, and file properties through
 * the file manager, with its own dialog when that does not answer. When the frame closes the
 * catalog is saved and its name becomes the default. A drop source lets an entry dragged from the
 * open catalog window onto a document open it.
 */
#include "CatalogTool.h"

#include "SidePanels.h"
#include "ToolDrops.h"
#include "ToolWindow.h"
#include "app/DocumentFiles.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "documents/DocumentFormat.h"
#include "settings/Settings.h"
#include "catalogs/FileManagerCall.h"
#include "tools/FrmCatalog.h"
#include "tools/FrmFileProperties.h"
#include "tools/ToolSideBar.h"

#include <QDesktopServices>
#include <QModelIndex>
#include <QProcess>
#include <QUrl>

namespace catalogtool {

namespace {

// The desktop's own handling of a file or folder: its application, its file
// manager. A platform without an opener of its own (the offscreen and
// minimal platforms) still has the freedesktop one that Qt would have run.
bool openOnDesktop(const QString &path)
{
    // The path is turned into a file URL for the desktop services.
    const QUrl url = QUrl::fromLocalFile(path);
    if (QDesktopServices::openUrl(url))
        return true;
    // Fallback; startDetached reports only whether the process started, not whether the file was
    // opened.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

} // namespace

void registerWith(TSidePanels *panels, TDocumentSet *documents, TDocumentFiles *files, TSettings &settings)
{
    panels->setFactory(ToolId::Catalog, [panels, documents, files, &settings](TToolWindow *frame) -> QWidget * {
        auto *window = new TfrmCatalog(settings.CatalogsFolder, settings.DefaultCatalog, frame);
        window->setDockHandler([panels, frame] { panels->dockOrFloat(frame); }, settings.DockCatalog);
        window->openDocuments = [documents] {
            // Only documents saved to a file are listed, as pairs of short name and path.
            QList<QPair<QString, QString>> list;
            for (TDockableForm *doc : documents->DocumentList())
                if (doc->hasFile())
                    list.append({doc->ShortName(), doc->Path()});
            return list;
        };
        window->chooseFiles = [files] { return files->chooseFilesToOpen(); };
        QObject::connect(window, &TfrmCatalog::openRequested, files,
                         [files](const QString &path) { files->OpenDocument(path, FormatFromExtension(path)); });
        QObject::connect(window, &TfrmCatalog::executeRequested, window, [window](const QString &path) {
            if (!openOnDesktop(path))
                window->report(QStringLiteral("%1\r\nNo application is set to open this file.").arg(path));
        });
        QObject::connect(window, &TfrmCatalog::exploreRequested, window, [window](const QString &path) {
            if (!openOnDesktop(path))
                window->report(QStringLiteral("%1\r\nNo file manager is set to show this folder.").arg(path));
        });
        // The file manager's own properties window; ours when none answers.
        auto *fileManager = new TFileManagerCall(window);
        QObject::connect(window, &TfrmCatalog::propertiesRequested, fileManager, &TFileManagerCall::showItemProperties);
        QObject::connect(fileManager, &TFileManagerCall::done, window, [window](const QString &path, bool shown) {
            // When the file manager showed its window nothing more is done; otherwise the
            // program's own dialog opens.
            if (shown)
                return;
            // A modal dialog on the stack, over the main window rather than the tool frame.
            TfrmFileProperties dialog(path, toolbar::mainWindowOf(window));
            dialog.exec();
        });
        QObject::connect(window, &TfrmCatalog::closeRequested, frame, &QWidget::close);
        // Before the frame lets the window go.
        QObject::connect(frame, &TToolWindow::closed, window, [window, &settings] {
            // The catalog is saved before its name is read as the new default.
            window->saveCatalog();
            settings.DefaultCatalog = window->currentCatalogName();
        });
        frame->setFocusProxy(window);
        return window;
    });

    // A catalog entry dropped onto a document opens it, as Open does.
    auto catalogWindow = [panels]() -> TfrmCatalog * {
        TToolWindow *frame = panels->toolWindow(ToolId::Catalog);
        // Null while the tool is closed; the window is searched for among the frame's descendants.
        return frame ? frame->findChild<TfrmCatalog *>() : nullptr;
    };
    TToolDrops::of(documents)->addSource({
        [catalogWindow](const QMimeData *data) {
            TfrmCatalog *window = catalogWindow();
            // The drop is accepted only while the catalog window is open and the data names an
            // entry it can open.
            return window && window->draggedOpenable(data).isValid();
        },
        [catalogWindow](const QMimeData *data) {
            if (TfrmCatalog *window = catalogWindow())
                window->openNode(window->draggedOpenable(data));
        },
    });
}

} // namespace catalogtool
