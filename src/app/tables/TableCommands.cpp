/*
 * Wires the table commands of the main window: Insert Table opens TfrmTable, and the Insert Bar's
 * Table and Columns buttons open a TTablePicker. Both ways size the table from the printer's
 * printable width. Both end in insert, which puts the tablertf fragment into the active editor.
 */
#include "TableCommands.h"

#include "FrmTable.h"
#include "TablePicker.h"
#include "app/DocumentSet.h"
#include "app/PrintCommands.h"
#include "app/docking/DockableForm.h"
#include "commands/ActionList.h"
#include "editor/RichEditPro.h"
#include "textops/TableRtf.h"

#include <QAction>
#include <QCursor>
#include <QScreen>
#include <QTextCursor>
#include <QTextTable>
#include <QToolButton>
#include <QWidgetAction>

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
    // The Columns shortcut finds the toolbar button by the name attachPicker gave it, name plus
    // "Button", so the picker can be placed at that button.
    actions->bind(QStringLiteral("InsertColumns"), [this] {
        if (auto *button = m_window->findChild<QWidget *>(QStringLiteral("tbiColumnsButton")))
            showPicker(button, true);
    });
    attachPicker(QStringLiteral("InsertTable"), QStringLiteral("tbiTable"), QStringLiteral("Insert Table|Insert table"),
                 false);
    attachPicker(QStringLiteral("InsertColumns"), QStringLiteral("tbiColumns"),
                 QStringLiteral("Insert Columns|Insert columns"), true);
}

void TTableCommands::attachPicker(const QString &command, const QString &name, const QString &hint, bool columns)
{
    // Without the Insert Bar entry, its button or the command, nothing is changed.
    auto *entry = qobject_cast<QWidgetAction *>(m_actions->toolbarEntry(QStringLiteral("Insert Bar"), command));
    auto *button = entry ? qobject_cast<QToolButton *>(entry->defaultWidget()) : nullptr;
    QAction *base = m_actions->action(command);
    if (!button || !base)
        return;
    button->setObjectName(name + QStringLiteral("Button"));
    // The button gets its own action copying the command's icon, text and enabled state, so a
    // click opens the picker while the menu command keeps its own behaviour.
    auto *item = new QAction(base->icon(), base->text(), button);
    item->setObjectName(name);
    item->setToolTip(hint.section(u'|', 0, 0));
    // Everything after the first '|' becomes the status tip.
    item->setStatusTip(hint.section(u'|', 1));
    item->setEnabled(base->isEnabled());
    connect(base, &QAction::enabledChanged, item, &QAction::setEnabled);
    connect(item, &QAction::triggered, this, [this, button, columns] { showPicker(button, columns); });
    button->setDefaultAction(item);
}

void TTableCommands::showPicker(QWidget *button, bool columns)
{
    if (!m_documents->ActiveDocument())
        return;
    auto *picker = new TTablePicker(columns ? TTablePicker::columnsKind() : TTablePicker::tableKind(), m_window);
    connect(picker, &TTablePicker::picked, this, [this, columns](int rows, int count) {
        int pixels = 0, dpiX = 1;
        printableWidth(pixels, dpiX);
        insert(columns ? tablertf::pickedColumns(count, pixels, dpiX) : tablertf::pickedTable(rows, count, pixels, dpiX));
        if (TDockableForm *doc = m_documents->ActiveDocument())
            doc->Editor->setFocus();
    });
    // From a hidden toolbar (a shortcut given to Columns...), under the pointer.
    const QRect place = button->isVisible() ? QRect(button->mapToGlobal(QPoint(0, 0)), button->size())
                                            : QRect(QCursor::pos(), QSize(0, 0));
    // The popup is kept on the screen of the button, or on the main window's screen when the
    // button is hidden.
    picker->popup(place, (button->isVisible() ? button->screen() : m_window->screen())->geometry());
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
    // This gives the printable width in twips, 1440 per inch: 600 pixels at 96 dpi gives 9000, and
    // qMax keeps a dpiX of 0 from dividing by zero.
    const double printableTwips = double(pixels) * 1440.0 / qMax(1, dpiX);
    TfrmTable dialog(m_print.MeasureUnit, tablertf::defaultShownWidth(printableTwips, m_print.MeasureUnit), m_window);
    if (dialog.exec() == QDialog::Accepted)
        insert(dialog.request());
    // Focus goes back to the editor whether the dialog was accepted or not.
    doc->Editor->setFocus();
}

void TTableCommands::insert(const TTableRequest &request)
{
    TDockableForm *doc = m_documents->ActiveDocument();
    if (!doc)
        return;
    TRichEditPro *e = doc->Editor;
    e->insertRtf(tablertf::fragment(request));
    // The caret goes back before the table; where that is the paragraph our
    // document keeps ahead of a table, the table's first cell is its start.
    QTextCursor next = e->textCursor();
    // The caret is moved into the table only when it is outside a table and the next block starts
    // exactly at that table's first position.
    if (!next.currentTable() && next.movePosition(QTextCursor::NextBlock) && next.currentTable()
        && next.currentTable()->firstPosition() == next.position())
        e->setSelection(next.position(), 0);
}
