/*
 * Builds the ZoredeRidiz menu items from zoredeRidiz::menuItems and forwards the settings and the
 * menu commands to TZoredeRidizLink. Whenever a start or a send fails, it ends in OfferDownload.
 */
#include "ZoredeRidizCommands.h"

#include "common/Version.h"

#include "common/DesktopOpen.h"
#include "common/Messages.h"
#include "plugins/ZoredeRidizLink.h"
#include "plugins/ZoredeRidizMenu.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>

TZoredeRidizCommands::TZoredeRidizCommands(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

QString TZoredeRidizCommands::downloadPage()
{
    return QStringLiteral("https://quillora.org/zoredeRidiz/");
}

void TZoredeRidizCommands::fillMenu(QMenu *menu, QAction *before)
{
    // This is a stack of open menus: SubmenuBegin pushes the new submenu and SubmenuEnd pops it,
    // so items between them land inside it.
    QList<QMenu *> open{menu};
    // at never moves, so top-level items keep the table's order, each inserted just before
    // `before`.
    QAction *at = before;
    for (const TZoredeRidizItem &item : zoredeRidiz::menuItems()) {
        QMenu *into = open.last();
        QAction *made = nullptr;
        switch (item.kind) {
        case TZoredeRidizItem::Separator:
            made = new QAction(into);
            made->setSeparator(true);
            break;
        case TZoredeRidizItem::SubmenuBegin: {
            auto *sub = new QMenu(QString::fromLatin1(item.caption), into);
            // The submenu's own action is added to the menu that was open before the push.
            made = sub->menuAction();
            open << sub;
            break;
        }
        case TZoredeRidizItem::SubmenuEnd:
            open.removeLast();
            continue;
        case TZoredeRidizItem::Item:
        case TZoredeRidizItem::Check: {
            made = new QAction(QString::fromLatin1(item.caption), into);
            // The check mirrors the server's switch as we last flipped it;
            // the server keeps the real state.
            if (item.kind == TZoredeRidizItem::Check) {
                made->setCheckable(true);
                // Check items start ticked; triggering one only toggles the local tick and sends
                // the command.
                made->setChecked(true);
            }
            const int number = item.command;
            connect(made, &QAction::triggered, this, [this, number] { SendCommand(number); });
            break;
        }
        }
        // Items of the top level go where the menu table placed them.
        if (into == menu)
            menu->insertAction(at, made);
        else
            into->addAction(made);
    }
}

void TZoredeRidizCommands::applySettings(const TSettings &settings)
{
    if (!settings.ZoredeRidizEnabled) {
        StopLink();
        return;
    }
    // A busy cursor shows while StartLink runs, and a failed start leads to the download question.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool linked = TZoredeRidizLink::StartLink(settings.ZoredeRidizLocation);
    QApplication::restoreOverrideCursor();
    if (!linked)
        OfferDownload();
}

void TZoredeRidizCommands::StopLink()
{
    TZoredeRidizLink::StopLink();
}

void TZoredeRidizCommands::SendCommand(int number)
{
    if (!TZoredeRidizLink::SendCommand(number))
        OfferDownload();
}

void TZoredeRidizCommands::OfferDownload()
{
    // When a modal window is open, the question is parented to it so it appears in front.
    QWidget *parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_window;
    if (QMessageBox::question(parent, QStringLiteral(QUILLORA_NAME), msg::offerZoredeRidizDownload(),
                              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        desktop::open(QUrl(downloadPage()));
}
