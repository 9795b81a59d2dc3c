/*
 * Lets the user pick which items of a toolbar are visible, with one checkable list row per toolbar
 * action and a picture of the selected one. Rows match the toolbar's actions by index, so those
 * actions must not change while the dialog is open. CustomizeToolbar runs the dialog modally and
 * calls applyChoice only when it is accepted, so cancelling changes nothing.
 */
#include "FrmCustomize.h"

#include "commands/IconTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The command behind a toolbar item: its own action, or the default action
// of the button it shows.
QAction *commandOf(QToolBar *toolbar, QAction *item)
{
    // A tool button stands for its default action when it has one. Any other widget, such as a
    // combo, has no command and yields null, and a plain action is its own command.
    if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(item)))
        return button->defaultAction() ? button->defaultAction() : item;
    return toolbar->widgetForAction(item) ? nullptr : item;
}

} // namespace

QString TfrmCustomize::entryText(QToolBar *toolbar, QAction *item)
{
    if (item->isSeparator())
        return QStringLiteral("Separator");
    // Combos are named by kind, with the font-name combo told apart by its object name.
    if (auto *combo = qobject_cast<QComboBox *>(toolbar->widgetForAction(item)))
        return combo->objectName() == QLatin1String("cmbFontName") ? QStringLiteral("Font Name")
                                                                    : QStringLiteral("Combo Box");
    if (QAction *command = commandOf(toolbar, item)) {
        QString caption = command->text();
        // "&&" stands for an ampersand that is not an access key.
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        caption.remove(u'&');
        caption.replace(u'\x01', u'&');
        return caption;
    }
    // Reached for a widget that is neither a combo nor a tool button.
    return QStringLiteral("Unknown Control");
}

QIcon TfrmCustomize::pictureOf(QAction *item) const
{
    if (item->isSeparator())
        return {};
    // Every combo shows the same icon from the icon table.
    if (qobject_cast<QComboBox *>(m_toolbar->widgetForAction(item)))
        return QIcon::fromTheme(icons::nameFor(88));
    if (QAction *command = commandOf(m_toolbar, item))
        return command->icon();
    return {};
}

TfrmCustomize::TfrmCustomize(QToolBar *toolbar, QWidget *parent)
    : QDialog(parent)
    , m_toolbar(toolbar)
    , m_list(new QListWidget(this))
    , m_picture(new QLabel(this))
{
    setObjectName(QStringLiteral("frmCustomize"));
    setWindowTitle(QStringLiteral("Customize Toolbar - [%1]").arg(toolbar->windowTitle()));
    m_list->setObjectName(QStringLiteral("lstButtons"));
    for (QAction *item : toolbar->actions()) {
        auto *entry = new QListWidgetItem(entryText(toolbar, item), m_list);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Each check starts from the action's current visibility.
        entry->setCheckState(item->isVisible() ? Qt::Checked : Qt::Unchecked);
    }
    m_picture->setObjectName(QStringLiteral("imgIcon"));
    m_picture->setFixedSize(64, 64);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setToolTip(QStringLiteral("Icon"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *showAll = new QPushButton(QStringLiteral("&Show All"), this);
    auto *hideAll = new QPushButton(QStringLiteral("&Hide All"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    showAll->setObjectName(QStringLiteral("btnShowAll"));
    hideAll->setObjectName(QStringLiteral("btnHideAll"));
    showAll->setToolTip(QStringLiteral("Show all buttons"));
    hideAll->setToolTip(QStringLiteral("Hide all buttons"));
    ok->setDefault(true);
    auto *side = new QVBoxLayout;
    side->addWidget(m_picture, 0, Qt::AlignHCenter);
    side->addSpacing(8);
    side->addWidget(ok);
    side->addWidget(cancel);
    side->addSpacing(8);
    side->addWidget(showAll);
    side->addWidget(hideAll);
    side->addStretch(1);
    auto *all = new QHBoxLayout(this);
    all->addWidget(m_list, 1);
    all->addLayout(side);
    resize(360, 380);

    auto setAll = [this](bool on) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(showAll, &QPushButton::clicked, this, [setAll] { setAll(true); });
    connect(hideAll, &QPushButton::clicked, this, [setAll] { setAll(false); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        const QList<QAction *> items = m_toolbar->actions();
        // A row and its action share an index; a row outside the actions shows no picture.
        const QIcon icon = row >= 0 && row < items.size() ? pictureOf(items[row]) : QIcon();
        // Draws a 48-pixel picture in the fixed 64-pixel frame; a null icon clears it.
        m_picture->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(48, 48));
    });
    // Selecting the first row also fires the handler above, so a picture shows from the start.
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        m_list->setFocus();
    }
}

void TfrmCustomize::applyChoice()
{
    const QList<QAction *> items = m_toolbar->actions();
    // Stops at the shorter of the two lists, so a mismatch leaves the extra actions untouched.
    for (int i = 0; i < items.size() && i < m_list->count(); ++i)
        items[i]->setVisible(m_list->item(i)->checkState() == Qt::Checked);
}

void CustomizeToolbar(QToolBar *toolbar, QWidget *parent)
{
    // A null toolbar opens nothing.
    if (!toolbar)
        return;
    TfrmCustomize dialog(toolbar, parent);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChoice();
}
