/*
 * A modal dialog lists the plug-ins not marked removed, with buttons to remove, configure or show
 * the about box of the selected one through TPluginCommands. Each list line carries its index into
 * the full plug-in list, so every action maps back past the skipped entries. A successful removal
 * sets m_removed and accepts the dialog; Close and Esc reject it.
 */
#include "FrmPlugMan.h"

#include "PluginCommands.h"

#include "common/Messages.h"
#include "common/Version.h"
#include "plugins/PluginKinds.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPlugMan::TfrmPlugMan(TPluginCommands *commands, QWidget *parent)
    : QDialog(parent)
    , m_commands(commands)
{
    setObjectName(QStringLiteral("frmPlugMan"));
    setWindowTitle(QStringLiteral("Plug-in Manager"));
    setModal(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstPlugins"));
    m_list->setToolTip(QStringLiteral("List of Quillora plug-ins"));
    m_list->installEventFilter(this);
    // Example: with plug-ins 0, 1 and 2 where 1 is removed, the lines hold 0 and 2, and the second
    // line's actions reach plug-in 2.
    const TPlugins &plugins = commands->plugins();
    for (int i = 0; i < plugins.count(); ++i) {
        const TPlugin &plugin = plugins.at(i);
        if (plugin.Removed)
            continue;
        auto *line = new QListWidgetItem(plugins::listText(plugin.MenuCaption, plugin.PluginKind), m_list);
        line->setData(Qt::UserRole, i);
    }
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *line) {
        if (line)
            m_list->setToolTip(
                m_commands->plugins().at(line->data(Qt::UserRole).toInt()).MenuHint.section(QLatin1Char('|'), 0, 0));
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TfrmPlugMan::btnConfigureClick);
    // The first line starts selected, so the buttons act without a click.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);

    auto *buttons = new QVBoxLayout;
    auto addButton = [&](const char *name, const QString &caption, void (TfrmPlugMan::*click)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // No button is auto-default, so Enter in the list presses none of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        buttons->addWidget(b);
        return b;
    };
    addButton("btnRemove", QStringLiteral("&Remove"), &TfrmPlugMan::btnRemoveClick);
    addButton("btnConfigure", QStringLiteral("&Configure"), &TfrmPlugMan::btnConfigureClick);
    addButton("btnAbout", QStringLiteral("About &Plug-in"), &TfrmPlugMan::btnAboutClick);
    buttons->addStretch(1);
    // Esc is the dialog's own reject.
    addButton("btnClose", QStringLiteral("Close"), &QDialog::reject);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(440, 260);
}

QPushButton *TfrmPlugMan::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

int TfrmPlugMan::selectedPlugin() const
{
    const QListWidgetItem *line = m_list->currentItem();
    // Returns -1 when nothing is current or the current line is not selected; every action then
    // does nothing.
    return line && line->isSelected() ? line->data(Qt::UserRole).toInt() : -1;
}

void TfrmPlugMan::btnRemoveClick()
{
    const int index = selectedPlugin();
    if (index < 0)
        return;
    const QString line = m_list->currentItem()->text();
    // No is the default, so Enter on the warning keeps the plug-in.
    if (QMessageBox::warning(this, QStringLiteral(QUILLORA_NAME), msg::removePlugin().arg(line),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // A failed removal leaves the dialog open and marks nothing.
    if (!m_commands->Remove(index, this))
        return;
    QMessageBox::information(this, QStringLiteral(QUILLORA_NAME), msg::restartNeeded());
    m_removed = true;
    accept();
}

void TfrmPlugMan::btnConfigureClick()
{
    const int index = selectedPlugin();
    if (index < 0)
        return;
    // A plug-in without configuration shows its about box instead; one with neither does nothing.
    if (m_commands->plugins().at(index).HasConfigure)
        m_commands->Configure(index, this);
    else
        btnAboutClick();
}

void TfrmPlugMan::btnAboutClick()
{
    const int index = selectedPlugin();
    if (index >= 0 && m_commands->plugins().at(index).HasAbout)
        m_commands->About(index, this);
}

bool TfrmPlugMan::eventFilter(QObject *watched, QEvent *event)
{
    // Delete on the list acts as the Remove button, and the key press is consumed.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        btnRemoveClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
