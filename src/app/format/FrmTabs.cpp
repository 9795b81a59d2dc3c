/*
 * Builds the Tabs dialog, which edits a working copy of the paragraph's tab stops held as list
 * entries: an entry's text is the position as typed, and two item data roles carry its alignment
 * and leader as part numbers. Clicking an entry loads it into the position field and the two radio
 * groups. Set finds or adds the entry whose text matches the field and stamps the checked ids onto
 * it, while Clear and Clear All remove entries. Nothing reaches the caller until tabStops() and
 * defaultTabPoints() read the list and the spin box back into points.
 */
#include "FrmTabs.h"

#include "textops/MeasureUnits.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data roles for the alignment and leader part numbers, placed above Qt::UserRole so they
// stay clear of the roles Qt itself uses.
enum Role { AlignmentRole = Qt::UserRole + 1, LeaderRole };

// Leaders in the order of the four leader radio buttons: button i gets the part number of
// kLeaders[i] as its id, so this order must match leaderTexts.
constexpr TTabLeader kLeaders[] = {TTabLeader::tblNone, TTabLeader::tblDotted, TTabLeader::tblDashed,
                                   TTabLeader::tblUnderlined};

} // namespace

TfrmTabs::TfrmTabs(const QList<TTabStop> &tabs, double defaultTabPoints, int measureUnit, QWidget *parent)
    : QDialog(parent)
    , m_unit(measureUnit)
{
    setObjectName(QStringLiteral("TfrmTabs"));
    setWindowTitle(QStringLiteral("Tabs"));

    m_position = new QLineEdit(this);
    m_position->setObjectName(QStringLiteral("edTabPosition"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("TabList"));
    m_list->setToolTip(QStringLiteral("Tab positions"));
    // Text order is not numeric order, so "10" lists before "2"; tabStops() sorts by position
    // again.
    m_list->setSortingEnabled(true); // by text, as the list always was
    m_default = new QDoubleSpinBox(this);
    m_default->setObjectName(QStringLiteral("spnDefaultTabStops"));
    m_default->setLocale(QLocale::c());
    m_default->setDecimals(2);
    // The interval is in the dialog's unit and cannot be zero; a default outside this range is
    // clamped by setValue.
    m_default->setRange(0.01, 100);
    m_default->setSingleStep(0.1);
    m_default->setSuffix(units::suffix(m_unit));
    m_default->setValue(units::toUnits(defaultTabPoints, m_unit));

    auto *alignBox = new QGroupBox(QStringLiteral("Alignment"), this);
    auto *alignLayout = new QVBoxLayout(alignBox);
    m_alignments = new QButtonGroup(this);
    const char *const alignTexts[] = {"&Left", "&Center", "&Right", "&Decimal"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(alignTexts[i]), alignBox);
        m_alignments->addButton(b, i); // the ids are TTabAlignment's numbers
        alignLayout->addWidget(b);
    }
    // The id 0 button starts checked, so the group has a checked id for Set until a stop of a kind
    // with no button unchecks it.
    m_alignments->button(0)->setChecked(true);
    auto *leaderBox = new QGroupBox(QStringLiteral("Leader"), this);
    auto *leaderLayout = new QVBoxLayout(leaderBox);
    m_leaders = new QButtonGroup(this);
    const char *const leaderTexts[] = {"&1 (none)", "&2 .......", "&3 -------", "&4 ____"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(leaderTexts[i]), leaderBox);
        // The ids are part numbers, not the loop index, so checkedId() and the LeaderRole data use
        // the same numbers.
        m_leaders->addButton(b, partNumber(kLeaders[i]));
        leaderLayout->addWidget(b);
    }
    m_leaders->button(0)->setChecked(true);

    m_set = new QPushButton(QStringLiteral("&Set"), this);
    m_set->setObjectName(QStringLiteral("btnSet"));
    m_set->setToolTip(QStringLiteral("Save the tab stop you defined"));
    m_clear = new QPushButton(QStringLiteral("Cl&ear"), this);
    m_clear->setObjectName(QStringLiteral("btnClear"));
    m_clear->setToolTip(QStringLiteral("Remove the selected tab stop"));
    m_clearAll = new QPushButton(QStringLiteral("Clear &All"), this);
    m_clearAll->setObjectName(QStringLiteral("btnClearAll"));
    m_clearAll->setToolTip(QStringLiteral("Clear all the listed tab stops"));
    // With auto-default off, Enter keeps going to OK, the default button, rather than to whichever
    // of these last had focus.
    for (QPushButton *b : {m_set, m_clear, m_clearAll})
        b->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *positionLabel = new QLabel(QStringLiteral("Tab stop position:"), this);
    positionLabel->setBuddy(m_position);
    auto *defaultLabel = new QLabel(QStringLiteral("Default tab stop positions:"), this);
    defaultLabel->setBuddy(m_default);
    auto *grid = new QGridLayout;
    grid->addWidget(positionLabel, 0, 0);
    grid->addWidget(m_position, 1, 0);
    grid->addWidget(m_list, 2, 0, 3, 1);
    grid->addWidget(defaultLabel, 0, 1);
    grid->addWidget(m_default, 1, 1);
    grid->addWidget(alignBox, 2, 1);
    grid->addWidget(leaderBox, 3, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(m_set);
    row->addWidget(m_clear);
    row->addWidget(m_clearAll);
    row->addStretch();
    row->addWidget(buttons);
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(row);

    // Existing stops enter as text in the dialog's unit, and their kinds are stored as numbers
    // even when no radio button matches them.
    for (const TTabStop &t : tabs)
        addEntry(units::tabText(t.position, m_unit), t.alignment, t.leader);
    // Set and Clear stay disabled while the position field is empty; the lambda runs once now for
    // the first state, then on every text change.
    auto enable = [this] {
        const bool typed = !m_position->text().isEmpty();
        m_set->setEnabled(typed);
        m_clear->setEnabled(typed);
    };
    enable();
    connect(m_position, &QLineEdit::textChanged, this, enable);
    connect(m_list, &QListWidget::itemClicked, this, &TfrmTabs::entryClicked);
    connect(m_set, &QPushButton::clicked, this, &TfrmTabs::set);
    connect(m_clear, &QPushButton::clicked, this, &TfrmTabs::clear);
    connect(m_clearAll, &QPushButton::clicked, this, &TfrmTabs::clearAll);
    m_position->setFocus();
}

QRadioButton *TfrmTabs::alignmentButton(TTabAlignment alignment) const
{
    // Null when no button has that part number as its id.
    return qobject_cast<QRadioButton *>(m_alignments->button(partNumber(alignment)));
}

QRadioButton *TfrmTabs::leaderButton(TTabLeader leader) const
{
    return qobject_cast<QRadioButton *>(m_leaders->button(partNumber(leader)));
}

void TfrmTabs::addEntry(const QString &text, TTabAlignment alignment, TTabLeader leader)
{
    auto *item = new QListWidgetItem(text);
    item->setData(AlignmentRole, partNumber(alignment));
    item->setData(LeaderRole, partNumber(leader));
    // With sorting on, the new entry takes its place in text order, not at the end.
    m_list->addItem(item);
}

void TfrmTabs::entryClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    m_position->setText(item->text());
    // A stop of a kind the dialog has no button for (a bar tab, a thick
    // leader) shows none checked and keeps its kind unless one is chosen.
    for (QButtonGroup *group : {m_alignments, m_leaders}) {
        const int id = item->data(group == m_alignments ? AlignmentRole : LeaderRole).toInt();
        if (QAbstractButton *b = group->button(id)) {
            b->setChecked(true);
        } else if (QAbstractButton *checked = group->checkedButton()) {
            // An exclusive group will not uncheck its only checked button, so exclusivity is
            // turned off for the uncheck and back on after.
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
    }
}

void TfrmTabs::set()
{
    const QString text = m_position->text();
    if (text.isEmpty())
        return;
    QListWidgetItem *entry = nullptr;
    // Case is ignored, so a typed text that differs only in letter case updates the existing entry
    // rather than adding a second one.
    for (int i = 0; i < m_list->count() && !entry; ++i)
        if (m_list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            entry = m_list->item(i);
    if (!entry) {
        // The new entry starts as Left with no leader; the checked ids below then overwrite both.
        addEntry(text, TTabAlignment::tbaLeft, TTabLeader::tblNone);
        // After sorting, the added entry's row is unknown, so it is looked up again by its text.
        entry = m_list->findItems(text, Qt::MatchExactly).value(0);
    }
    if (entry) {
        // A group with nothing checked gives -1, and the entry then keeps the kind it had.
        if (m_alignments->checkedId() >= 0)
            entry->setData(AlignmentRole, m_alignments->checkedId());
        if (m_leaders->checkedId() >= 0)
            entry->setData(LeaderRole, m_leaders->checkedId());
    }
    m_position->setFocus();
}

void TfrmTabs::clear()
{
    // Only the first selected entry is removed, whatever the position field holds; takeItem
    // detaches it and delete frees it.
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (!selected.isEmpty())
        delete m_list->takeItem(m_list->row(selected.first()));
    // Emptying the field disables Set and Clear through the textChanged connection.
    m_position->clear();
}

void TfrmTabs::clearAll()
{
    m_list->clear();
    m_position->clear();
}

QList<TTabStop> TfrmTabs::tabStops() const
{
    QList<TTabStop> stops;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem *item = m_list->item(i);
        double value = 0;
        // The text is parsed here, so an entry typed as something that is no number is dropped
        // from the result.
        if (!units::readTabText(item->text(), &value))
            continue; // no position to give it: the entry sets no stop
        TTabStop t;
        t.position = units::tabPoints(value, m_unit);
        // The stored part numbers turn back into the alignment and leader enum values.
        t.alignment = fromPartNumber(item->data(AlignmentRole).toInt(), TTabAlignment::tbaLeft);
        t.leader = fromPartNumber(item->data(LeaderRole).toInt(), TTabLeader::tblNone);
        stops << t;
    }
    // A stable sort keeps entries with equal positions in list order, as when two texts convert to
    // the same number of points.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const TTabStop &a, const TTabStop &b) { return a.position < b.position; });
    // At most the 32 lowest positions are returned; a shorter list comes back whole.
    return stops.mid(0, 32);
}

double TfrmTabs::defaultTabPoints() const
{
    // The spin box holds the interval in the dialog's unit; this converts it back to points.
    return units::toPoints(m_default->value(), m_unit);
}
