/*
 * Turns the options table's rows into widgets and moves values between those widgets and the
 * settings. build creates the control each row of one page describes and gives it the row's
 * control name. fill and apply later loop over every row and look that name up with findChild
 * under the given root, so the name must be unique under that root and the widget must be the type
 * build made for its kind. Rows whose control is not found are skipped, which lets fill and apply
 * run over a whole dialog.
 */
#include "BoundControls.h"

#include "settings/OptionsTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace boundcontrols {

namespace {

using options::Binding;
using options::Kind;

// List-item rows have no widget of their own; each is one checkable row of a shared list.
bool isListItem(Kind k) { return k == Kind::ListItem || k == Kind::ListItemInverse; }

QWidget *browseButton(const Binding &b, QLineEdit *edit, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    // The button's name is the edit's name with Browse appended.
    button->setObjectName(QLatin1String(b.control) + QStringLiteral("Browse"));
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    const QString caption = QString::fromUtf8(b.browseCaption);
    const bool folder = b.browse == options::Browse::Folder;
    QObject::connect(button, &QPushButton::clicked, edit, [edit, caption, folder] {
        // The dialog opens at the edit's current text; cancelling returns an empty string and
        // leaves the edit unchanged.
        const QString chosen = folder ? QFileDialog::getExistingDirectory(edit->window(), caption, edit->text())
                                      : QFileDialog::getOpenFileName(edit->window(), caption, edit->text(),
                                                                     QStringLiteral("All Files (*)"));
        if (!chosen.isEmpty())
            edit->setText(folder ? options::withSeparator(chosen) : chosen);
    });
    return button;
}

// Enabled while the check box that rules the control says so.
void followCheck(QWidget *root, const Binding &b, const QList<QWidget *> &widgets)
{
    // The check box is found by name under the page; when there is none, the widgets keep their
    // default enabled state.
    auto *check = root->findChild<QCheckBox *>(QLatin1String(b.enabledBy));
    if (!check)
        return;
    const bool inverse = b.enabledWhenUnchecked;
    auto update = [widgets, check, inverse] {
        for (QWidget *w : widgets)
            w->setEnabled(check->isChecked() != inverse);
    };
    QObject::connect(check, &QCheckBox::toggled, check, update);
    // Run once here so the widgets match the box's state before any toggle.
    update();
}

} // namespace

int listItemHeight(const QWidget *widget)
{
    // Scales by the vertical logical DPI: 96 gives 16 pixels and 144 gives 24.
    return qRound(16 * widget->logicalDpiY() / 96.0);
}

void build(int page, QWidget *parent, QVBoxLayout *layout)
{
    // Group boxes are keyed by caption, so rows of this page sharing a group caption share one
    // box, in table order.
    QHash<QString, QGroupBox *> groups;
    // Rows with an enabledBy are wired only after all controls exist, since the ruling check box
    // may come from a later row.
    QList<std::pair<const Binding *, QList<QWidget *>>> ruled;
    auto placeFor = [&](const Binding &b) -> QVBoxLayout * {
        const QString group = QString::fromUtf8(b.group);
        // Combos use the group text as their label, so they never go into a group box.
        if (group.isEmpty() || b.kind == Kind::Combo || b.kind == Kind::EditableCombo)
            return layout;
        QGroupBox *box = groups.value(group);
        if (!box) {
            box = new QGroupBox(group, parent);
            new QVBoxLayout(box);
            layout->addWidget(box);
            groups.insert(group, box);
        }
        // The box's layout was created as a QVBoxLayout just above, so the cast holds.
        return static_cast<QVBoxLayout *>(box->layout());
    };
    for (const Binding &b : options::bindings()) {
        if (b.page != page)
            continue;
        const QString name = QLatin1String(b.control);
        const QString caption = QString::fromUtf8(b.caption);
        QList<QWidget *> made;
        switch (b.kind) {
        case Kind::Check:
        case Kind::CheckInverse: {
            auto *check = new QCheckBox(caption, parent);
            check->setObjectName(name);
            placeFor(b)->addWidget(check);
            made << check;
            break;
        }
        case Kind::ListItem:
        case Kind::ListItemInverse: {
            // Items naming the same list share one widget, created with the first of them. The
            // label above the list comes from that first row's group text.
            const QString listName = options::listOf(b);
            auto *list = parent->findChild<QListWidget *>(listName);
            if (!list) {
                if (*b.group)
                    layout->addWidget(new QLabel(QString::fromUtf8(b.group), parent));
                list = new QListWidget(parent);
                list->setObjectName(listName);
                layout->addWidget(list);
            }
            auto *item = new QListWidgetItem(caption, list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            // The item is at least the DPI-scaled height, and taller when the font needs it: a
            // 20-pixel font gives 24.
            item->setSizeHint(QSize(0, std::max(listItemHeight(parent), list->fontMetrics().height() + 4)));
            break;
        }
        case Kind::Choice:
        case Kind::ChoiceBool: {
            auto *box = new QGroupBox(QString::fromUtf8(b.group), parent);
            box->setObjectName(name);
            auto *inner = new QVBoxLayout(box);
            auto *buttons = new QButtonGroup(box);
            const QStringList captions = options::captionsOf(b);
            for (int i = 0; i < captions.size(); ++i) {
                auto *radio = new QRadioButton(captions[i], box);
                // A radio's name ends in _ and its index, and the index is also its button id, so
                // fill finds the radio by value and apply reads checkedId.
                radio->setObjectName(name + u'_' + QString::number(i));
                buttons->addButton(radio, i);
                inner->addWidget(radio);
            }
            // Choice boxes always go straight into the page layout, titled by the group text.
            layout->addWidget(box);
            break;
        }
        case Kind::Combo:
        case Kind::EditableCombo: {
            auto *row = new QHBoxLayout;
            auto *label = new QLabel(QString::fromUtf8(b.group), parent);
            auto *combo = new QComboBox(parent);
            combo->setObjectName(name);
            combo->setEditable(b.kind == Kind::EditableCombo);
            combo->addItems(options::captionsOf(b));
            label->setBuddy(combo);
            row->addWidget(label);
            row->addWidget(combo, 1);
            layout->addLayout(row);
            made << label << combo;
            break;
        }
        case Kind::Number: {
            auto *row = new QHBoxLayout;
            auto *label = new QLabel(caption, parent);
            auto *spin = new QSpinBox(parent);
            spin->setObjectName(name);
            spin->setRange(b.minimum, b.maximum);
            label->setBuddy(spin);
            row->addWidget(label);
            row->addWidget(spin);
            row->addWidget(new QLabel(QString::fromUtf8(b.suffix), parent));
            row->addStretch(1);
            placeFor(b)->addLayout(row);
            made << label << spin;
            break;
        }
        case Kind::Text:
        case Kind::Folder: {
            auto *row = new QHBoxLayout;
            QLabel *label = caption.isEmpty() ? nullptr : new QLabel(caption, parent);
            auto *edit = new QLineEdit(parent);
            edit->setObjectName(name);
            if (label) {
                label->setBuddy(edit);
                // Each label is at least as wide as that caption, so the edits of stacked rows
                // start at the same place.
                label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Mail Server (SMTP):")));
                row->addWidget(label);
                made << label;
            }
            row->addWidget(edit, 1);
            made << edit;
            if (b.browse != options::Browse::None) {
                QWidget *button = browseButton(b, edit, parent);
                row->addWidget(button);
                made << button;
            }
            placeFor(b)->addLayout(row);
            break;
        }
        }
        // Collects the widgets the ruling check box switches on and off.
        if (*b.enabledBy)
            ruled << std::pair{&b, made};
    }
    for (const auto &[b, widgets] : ruled)
        followCheck(parent, *b, widgets);
}

void fill(QWidget *root, const TSettings &s, const TPrintSettings &p)
{
    for (const Binding &b : options::bindings()) {
        // The table reads the row's value from either settings object, and it is then set the way
        // the row's kind expects.
        const QVariant value = options::controlValue(b, s, p);
        const QString name = QLatin1String(b.control);
        if (isListItem(b.kind)) {
            if (auto *list = root->findChild<QListWidget *>(options::listOf(b)))
                if (QListWidgetItem *item = list->item(options::rowOf(b)))
                    item->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
            continue;
        }
        QWidget *w = root->findChild<QWidget *>(name);
        if (!w)
            continue;
        switch (b.kind) {
        case Kind::Check:
        case Kind::CheckInverse:
            static_cast<QCheckBox *>(w)->setChecked(value.toBool());
            break;
        case Kind::Choice:
        case Kind::ChoiceBool:
            // A value with no matching radio leaves the group as it was.
            if (auto *radio = w->findChild<QRadioButton *>(name + u'_' + QString::number(value.toInt())))
                radio->setChecked(true);
            break;
        case Kind::Combo:
            static_cast<QComboBox *>(w)->setCurrentIndex(value.toInt());
            break;
        case Kind::EditableCombo:
            static_cast<QComboBox *>(w)->setCurrentText(value.toString());
            break;
        case Kind::Number:
            static_cast<QSpinBox *>(w)->setValue(value.toInt());
            break;
        case Kind::Text:
        case Kind::Folder:
            static_cast<QLineEdit *>(w)->setText(value.toString());
            break;
        default:
            break;
        }
    }
}

void apply(QWidget *root, TSettings &s, TPrintSettings &p)
{
    for (const Binding &b : options::bindings()) {
        const QString name = QLatin1String(b.control);
        QVariant value;
        if (isListItem(b.kind)) {
            auto *list = root->findChild<QListWidget *>(options::listOf(b));
            QListWidgetItem *item = list ? list->item(options::rowOf(b)) : nullptr;
            if (!item)
                continue;
            value = item->checkState() == Qt::Checked;
        } else {
            QWidget *w = root->findChild<QWidget *>(name);
            if (!w)
                continue;
            switch (b.kind) {
            case Kind::Check:
            case Kind::CheckInverse:
                value = static_cast<QCheckBox *>(w)->isChecked();
                break;
            case Kind::Choice:
            case Kind::ChoiceBool: {
                auto *buttons = w->findChild<QButtonGroup *>();
                // With no radio checked, the row is skipped and the setting keeps its value.
                if (!buttons || buttons->checkedId() < 0)
                    continue;
                value = buttons->checkedId();
                break;
            }
            case Kind::Combo:
                value = static_cast<QComboBox *>(w)->currentIndex();
                break;
            case Kind::EditableCombo:
                value = static_cast<QComboBox *>(w)->currentText();
                break;
            case Kind::Number:
                value = static_cast<QSpinBox *>(w)->value();
                break;
            case Kind::Text:
            case Kind::Folder:
                value = static_cast<QLineEdit *>(w)->text();
                break;
            default:
                // Kinds without a reader here are not applied.
                continue;
            }
        }
        // Both settings objects are passed; the table decides which of them receives the value.
        options::applyValue(b, value, s, p);
    }
}

} // namespace boundcontrols
