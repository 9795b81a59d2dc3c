#include "ClipTool.h"

#include "SidePanels.h"
#include "ToolWindow.h"
#include "app/DocumentSet.h"
#include "app/docking/DockableForm.h"
#include "settings/Settings.h"
#include "tools/FrmClip.h"

#include <QEvent>

namespace cliptool {

namespace {

// The Dock button is down while the frame sits in a panel or a host.
class TDockedWatch : public QObject
{
public:
    TDockedWatch(TToolWindow *frame, TfrmClip *window)
        : QObject(window)
        , m_frame(frame)
        , m_window(window)
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_frame && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
            m_window->setDocked(!m_frame->isWindow());
        return QObject::eventFilter(watched, event);
    }

private:
    TToolWindow *m_frame;
    TfrmClip *m_window;
};

} // namespace

void registerWith(TSidePanels *panels, TDocumentSet *documents, const TSettings &settings)
{
    panels->setFactory(ToolId::ClipboardManager, [panels, documents, &settings](TToolWindow *frame) -> QWidget * {
        auto *window = new TfrmClip(frame);
        window->activeEditor = [documents]() -> TRichEditPro * {
            TDockableForm *doc = documents->ActiveDocument();
            return doc ? doc->Editor : nullptr;
        };
        window->setDockHandler([panels, frame] { panels->dockOrFloat(frame); }, settings.DockClipboardManager);
        new TDockedWatch(frame, window);
        QObject::connect(window, &TfrmClip::closeRequested, frame, &QWidget::close);
        frame->setFocusProxy(window);
        return window;
    });
}

} // namespace cliptool
