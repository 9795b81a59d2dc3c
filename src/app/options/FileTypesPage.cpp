/*
 * Edits which file extensions are associated with the program, and the context-menu choice, and
 * applies them together with the Icons page's icon choice. fill reads the current associations
 * into m_before and the controls, and also sets the Icons page, so it must run before wanted is
 * asked. apply hands the wanted choice and m_before to the file associations, then keeps the new
 * choice as the next baseline.
 */
#include "FileTypesPage.h"

#include "IconsPage.h"
#include "settings/OptionsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFileTypesPage::TFileTypesPage(TOptionsContext &context, TIconsPage *icons, QWidget *parent)
    : TOptionsPage(options::FileTypes, context, parent)
    , m_icons(icons)
    , m_list(new QListWidget(this))
    , m_new(new QComboBox(this))
    , m_add(new QPushButton(QStringLiteral("Add"), this))
    , m_remove(new QPushButton(QStringLiteral("Remove"), this))
{
    m_list->setObjectName(QStringLiteral("lstExtensions"));
    m_new->setObjectName(QStringLiteral("cmbNewExtension"));
    m_new->setEditable(true);
    // Enter does not add typed text to the combo's own list; only the Add button adds to the
    // extension list.
    m_new->setInsertPolicy(QComboBox::NoInsert);
    m_new->addItems({".etf", ".rtf", ".txt", ".ini", ".log", ".htm", ".html", ".doc"});
    // Starts with no selection and empty text, so Add starts disabled.
    m_new->setCurrentIndex(-1);
    m_new->setEditText(QString());
    m_add->setObjectName(QStringLiteral("btnAddExtension"));
    m_remove->setObjectName(QStringLiteral("btnRemoveExtension"));
    m_add->setEnabled(false);
    m_remove->setEnabled(false);

    content()->addWidget(new QLabel(QStringLiteral("Associate Quillora with:"), this));
    auto *row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    auto *side = new QVBoxLayout;
    auto *newLabel = new QLabel(QStringLiteral("New extension:"), this);
    newLabel->setBuddy(m_new);
    side->addWidget(newLabel);
    side->addWidget(m_new);
    side->addWidget(m_add);
    side->addWidget(m_remove);
    side->addStretch(1);
    row->addLayout(side);
    content()->addLayout(row, 1);

    auto *group = new QGroupBox(QStringLiteral("System Integration"), this);
    auto *v = new QVBoxLayout(group);
    m_notepad = new QCheckBox(QStringLiteral("Replace N&otepad with Quillora (for Windows 9x/Me/NT)"), group);
    m_notepad->setObjectName(QStringLiteral("chkReplaceNotepad"));
    m_notepad->setEnabled(false);
    m_notepad->setToolTip(QStringLiteral("Notepad is a Windows program: there is nothing to replace here. "
                                         "Quillora opens the file types listed above instead."));
    m_contextMenu = new QCheckBox(QStringLiteral("Add \"Open with Quillora\" to context menu in &Explorer"), group);
    m_contextMenu->setObjectName(QStringLiteral("chkContextMenu"));
    m_contextMenu->setEnabled(false);
    m_contextMenu->setToolTip(QStringLiteral("Explorer is the Windows file manager. Quillora is offered in the "
                                             "\"Open With\" list of your file manager for the types listed above."));
    v->addWidget(m_notepad);
    v->addWidget(m_contextMenu);
    content()->addWidget(group);

    connect(m_new, &QComboBox::editTextChanged, this, [this](const QString &text) { m_add->setEnabled(!text.isEmpty()); });
    connect(m_add, &QPushButton::clicked, this, [this] {
        // The text is normalised before the duplicate check: " TXT" becomes ".txt". A lone dot
        // fails the size test, and an extension already listed is not added twice.
        QString ext = m_new->currentText().trimmed();
        if (!ext.startsWith(u'.'))
            ext.prepend(u'.');
        ext = ext.toLower();
        if (ext.size() > 1 && m_list->findItems(ext, Qt::MatchFixedString | Qt::MatchCaseSensitive).isEmpty())
            m_list->addItem(ext);
        m_new->setEditText(QString());
        m_add->setEnabled(false);
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_remove->setEnabled(row >= 0); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // takeItem hands the item over, so it is deleted here. Clearing the current row keeps
        // Remove disabled until another row is picked.
        delete m_list->takeItem(m_list->currentRow());
        m_list->setCurrentRow(-1);
        m_remove->setEnabled(false);
    });
}

TAssociationChoice TFileTypesPage::wanted() const
{
    TAssociationChoice c;
    c.iconChoice = m_icons->choice();
    for (int i = 0; i < m_list->count(); ++i)
        c.extensions << m_list->item(i)->text();
    c.contextMenu = m_contextMenu->isChecked();
    return c;
}

void TFileTypesPage::fill()
{
    // Built fresh from the store and this program's path on each call; only m_before is kept
    // between fill and apply.
    TFileAssociations associations(m_context.store, TAssociationPaths::forUser(m_context.programPath));
    m_before = associations.current();
    m_list->clear();
    m_list->addItems(m_before.extensions);
    m_contextMenu->setChecked(m_before.contextMenu);
    m_icons->setChoice(m_before.iconChoice);
}

void TFileTypesPage::apply()
{
    TFileAssociations associations(m_context.store, TAssociationPaths::forUser(m_context.programPath));
    const TAssociationChoice now = wanted();
    associations.apply(now, m_before);
    // A later apply compares against what was just applied, not against what was associated when
    // the dialog opened.
    m_before = now;
}
