#include "TableCommands.h"

#include "FrmTable.h"
#include "app/DocumentSet.h"
#include "app/PrintCommands.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "textops/TableRtf.h"

TTableCommands::TTableCommands(QWidget *window, TActionList *actions, TDocumentSet *documents,
                               TPrintCommands *printing, const TPrintSettings &print)
    : QObject(window)
    , m_window(window)
    , m_actions(actions)
    , m_documents(documents)
    , m_printing(printing)
    , m_print(print)
{
    actions->bind(QStringLiteral("InsertTable"), [this] { showDialog(); });
}

void TTableCommands::printableWidth(int &pixels, int &dpiX) const
{
    const TPageGeometry g = m_printing->pageGeometry();
    pixels = g.pixelPrintWidth;
    dpiX = g.dpiX;
}

void TTableCommands::showDialog()
{
    TDockableForm *doc = m_documents->ActiveDocument();
    if (!doc)
        return;
    int pixels = 0, dpiX = 1;
    printableWidth(pixels, dpiX);
    const double printableTwips = double(pixels) * 1440.0 / qMax(1, dpiX);
    TfrmTable dialog(m_print.MeasureUnit, tablertf::defaultShownWidth(printableTwips, m_print.MeasureUnit), m_window);
    if (dialog.exec() == QDialog::Accepted)
        insert(dialog.request());
    doc->Editor->setFocus();
}

void TTableCommands::insert(const TTableRequest &request)
{
    if (TDockableForm *doc = m_documents->ActiveDocument())
        doc->Editor->insertRtf(tablertf::fragment(request));
}
