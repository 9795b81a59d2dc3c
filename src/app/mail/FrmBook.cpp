/*
 * Runs the address book: contacts are loaded from a file through m_store into the tree, where the
 * list items are the working copy. The fields below the list edit the first selected row as the
 * user types. Insert joins the selected addresses and either hands them to insertInto and closes,
 * or accepts so pick() can return them. done() copies the list back into m_store and saves it,
 * once, however the dialog ends.
 */
#include "FrmBook.h"

#include "ContactListView.h"
#include "mail/AddressHarvest.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// What Add puts in the address field, to be typed over.
const char *const kNewAddress = "name@example.com";

const char *const kTitle = "Address Book";

} // namespace

TfrmBook::TfrmBook(const QString &contactsFile, QWidget *parent)
    : QDialog(parent)
    , m_file(contactsFile)
{
    setObjectName(QStringLiteral("frmBook"));
    setWindowTitle(QLatin1String(kTitle));
    setSizeGripEnabled(true);
    setMinimumSize(250, 200);
    resize(420, 320);

    // Every error below goes through report, set here to a critical message box over this dialog.
    report = [this](const QString &message) { QMessageBox::critical(this, QLatin1String(kTitle), message); };

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbBook"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    // The hint is split at '|': the text before the first '|' is the tooltip, the text after the
    // last the status tip, so "Import..." without a bar gives both the whole text.
    auto add = [this](const char *name, const QString &text, const char *icon, const QString &hint) {
        QAction *a = m_toolBar->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint.section(u'|', 0, 0));
        a->setStatusTip(hint.section(u'|', -1));
        return a;
    };
    connect(add("tbiInsert", QStringLiteral("Insert"), "insert-text", QStringLiteral("Insert|Insert the selected addresses")),
            &QAction::triggered, this, &TfrmBook::Insert);
    connect(add("tbiAdd", QString(), "list-add", QStringLiteral("Add|Add new contact to the list")), &QAction::triggered,
            this, &TfrmBook::Add);
    connect(add("tbiRemove", QString(), "list-remove",
                QStringLiteral("Remove|Remove the selected e-mail address from the list")),
            &QAction::triggered, this, &TfrmBook::Remove);
    QAction *edit = add("tbiEdit", QStringLiteral("Edit"), "document-edit",
                        QStringLiteral("Edit|Click this to change the information for the selected e-mail address"));
    // Checkable, so toggling it shows or hides the fields through SetEditing.
    edit->setCheckable(true);
    connect(edit, &QAction::toggled, this, &TfrmBook::SetEditing);
    connect(add("tbiImport", QStringLiteral("Import..."), "document-import", QStringLiteral("Import...")),
            &QAction::triggered, this, &TfrmBook::Import);
    // close() on a visible dialog goes through reject() to done(), which saves the book.
    connect(add("tbiClose", QStringLiteral("Close"), "window-close", QStringLiteral("Close")), &QAction::triggered, this,
            &QDialog::close);

    m_list = new TContactListView(this);
    connect(m_list, &TContactListView::insertKey, this, &TfrmBook::Insert);
    connect(m_list, &TContactListView::closeKey, this, &QDialog::close);
    connect(m_list, &TContactListView::removeKey, this, &TfrmBook::Remove);
    connect(m_list, &TContactListView::resized, this, &TfrmBook::fitColumns);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TfrmBook::Insert);
    // Any selection change refills the fields from the first selected row.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TfrmBook::fillFields);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &TfrmBook::SortBy);

    m_fields = new QWidget(this);
    m_fields->setObjectName(QStringLiteral("pnlEdit"));
    auto *form = new QFormLayout(m_fields);
    form->setContentsMargins(0, 4, 0, 0);
    m_address = new QLineEdit(m_fields);
    m_address->setObjectName(QStringLiteral("edAddress"));
    m_description = new QLineEdit(m_fields);
    m_description->setObjectName(QStringLiteral("edDescription"));
    auto *addressLabel = new QLabel(QStringLiteral("E-mail addr&ess:"), m_fields);
    addressLabel->setBuddy(m_address);
    auto *descriptionLabel = new QLabel(QStringLiteral("&Description:"), m_fields);
    descriptionLabel->setBuddy(m_description);
    form->addRow(addressLabel, m_address);
    form->addRow(descriptionLabel, m_description);
    // The fields stay hidden until Edit is checked.
    m_fields->setVisible(false);
    // Typing changes the contact at once.
    connect(m_address, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The first selected row takes the text; with nothing selected the typing is lost.
        if (QTreeWidgetItem *item = editedItem())
            item->setText(0, text);
    });
    connect(m_description, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (QTreeWidgetItem *item = editedItem())
            item->setText(1, text);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_fields);

    load();
}

QString TfrmBook::pick(const QString &contactsFile, QWidget *parent)
{
    TfrmBook book(contactsFile, parent);
    // done() saves the book before exec() returns.
    book.exec();
    return book.resultText();
}

QAction *TfrmBook::command(const QString &name) const
{
    return findChild<QAction *>(name);
}

QList<TContact> TfrmBook::contacts() const
{
    QList<TContact> all;
    // Items are read in display order.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        all << TContact{item->text(0), item->text(1)};
    }
    return all;
}

void TfrmBook::load()
{
    m_result.clear();
    // False means the file was read only in part; the contacts that were read are still listed.
    const bool whole = m_store.load(m_file);
    for (const TContact &contact : std::as_const(m_store.contacts))
        append(contact);
    // Selecting the first row makes the fields show it.
    if (m_list->topLevelItemCount() > 0) {
        m_list->setCurrentItem(m_list->topLevelItem(0));
        m_list->topLevelItem(0)->setSelected(true);
    }
    fillFields();
    if (!whole) {
        const QString message =
            QStringLiteral("%1\r\nThe address book could not be read completely (%2). The file is kept as %3 when "
                           "the address book closes.")
                .arg(QDir::toNativeSeparators(m_file), m_store.errorString(),
                     QFileInfo(m_file).fileName() + QStringLiteral(".damaged"));
        // Once the window is up, so that the message has a window to stand over.
        QMetaObject::invokeMethod(this, [this, message] { report(message); }, Qt::QueuedConnection);
    }
}

bool TfrmBook::save()
{
    // The list is copied back into m_store before writing.
    m_store.contacts = contacts();
    QString error;
    if (m_store.save(m_file, &error))
        return true;
    // Failure is reported and returns false; done() goes on closing either way.
    report(QStringLiteral("%1\r\nCannot save the address book: %2").arg(QDir::toNativeSeparators(m_file), error));
    return false;
}

void TfrmBook::append(const TContact &contact)
{
    auto *item = new QTreeWidgetItem(m_list, {contact.address, contact.description});
    // ItemIsEditable is left out, so cells cannot be edited in place and the fields are the only
    // way to change a contact.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
}

QTreeWidgetItem *TfrmBook::editedItem() const
{
    // With several rows selected, the first of them in the list.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            return m_list->topLevelItem(i);
    // Null when no row is selected.
    return nullptr;
}

void TfrmBook::fillFields()
{
    const QTreeWidgetItem *item = editedItem();
    m_address->setText(item ? item->text(0) : QString());
    m_description->setText(item ? item->text(1) : QString());
}

void TfrmBook::fitColumns()
{
    const int width = m_list->viewport()->width();
    // Widths are 48 and 52 per cent of the viewport, rounded, so 400 pixels gives 192 and 208.
    const int first = int(std::nearbyint(width * 0.48));
    m_list->setColumnWidth(0, first);
    m_list->setColumnWidth(1, int(std::nearbyint(width * 0.52)));
}

void TfrmBook::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Fitted again on showing, as the viewport width may not yet be final when the list first
    // reports a resize.
    fitColumns();
    m_list->setFocus();
}

void TfrmBook::Insert()
{
    QStringList addresses;
    // Selected addresses in list order, not the order they were selected.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            addresses << m_list->topLevelItem(i)->text(0);
    // With nothing selected the result is an empty string, which is still passed on.
    m_result = addresses.join(QStringLiteral(", "));
    if (insertInto) {
        insertInto(m_result);
        // close() reaches done() through reject(), so the book is saved here too.
        close();
    } else {
        // With no insertInto set, accepting ends exec() so pick() can return the text.
        accept();
    }
}

void TfrmBook::Add()
{
    // A placeholder contact is added at the end for the user to type over.
    append(TContact{QLatin1String(kNewAddress), QString()});
    QTreeWidgetItem *item = m_list->topLevelItem(m_list->topLevelItemCount() - 1);
    // The new row becomes the only selection, so the fields show the placeholder.
    m_list->clearSelection();
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->scrollToItem(item);
    // Checking Edit fires toggled, which shows the fields through SetEditing.
    command(QStringLiteral("tbiEdit"))->setChecked(true);
    m_address->setFocus();
    // Selecting all of the address means the first keystroke replaces the placeholder.
    m_address->selectAll();
}

void TfrmBook::Remove()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // The question defaults to No, so anything but Yes keeps the contacts.
    if (QMessageBox::question(this, QLatin1String(kTitle),
                              QStringLiteral("Are you sure you want to remove the selected contact(s)?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Deleting a QTreeWidgetItem also takes it out of the tree.
    for (QTreeWidgetItem *item : selected)
        delete item;
    // Whatever row is current after the deletions becomes selected, so the fields show a contact
    // if any is left.
    if (QTreeWidgetItem *focused = m_list->currentItem())
        focused->setSelected(true);
    fillFields();
}

void TfrmBook::SetEditing(bool on)
{
    m_fields->setVisible(on);
    // The check state is set only when it differs, so the toggled signal that setChecked fires
    // calls back once and then stops here.
    if (QAction *edit = command(QStringLiteral("tbiEdit")); edit && edit->isChecked() != on)
        edit->setChecked(on);
}

void TfrmBook::Import()
{
    QFileDialog dialog(this, QStringLiteral("Import Address Book "));
    dialog.setObjectName(QStringLiteral("ImportDialog"));
    // Only one existing file can be chosen; cancelling imports nothing.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Text Files (*.txt)"), QStringLiteral("Comma Separated Values (*.csv)"),
                           QStringLiteral("HTML (*.htm *.html)"), QStringLiteral("All Files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ImportFile(dialog.selectedFiles().first());
}

void TfrmBook::ImportFile(const QString &path)
{
    QStringList found;
    QString error;
    // On failure the error is reported with the path and nothing is added.
    if (!addressharvest::addressesInFile(path, &found, &error)) {
        report(QStringLiteral("%1\r\n%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    // Found addresses are appended after the existing rows, in the order found and with no
    // description.
    for (const QString &address : std::as_const(found))
        append(TContact{address, QString()});
}

void TfrmBook::SortBy(int column)
{
    const QString question = column == 0 ? QStringLiteral("Sort by addresses?") : QStringLiteral("Sort by descriptions?");
    // Defaults to No, so the list is sorted only on a clear Yes.
    if (QMessageBox::question(this, QLatin1String(kTitle), question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    QList<TContact> all = contacts();
    // Character codes compared one by one: capitals before small letters.
    std::stable_sort(all.begin(), all.end(), [column](const TContact &a, const TContact &b) {
        return column == 0 ? a.address < b.address : a.description < b.description;
    });
    // Clearing the list also drops the selection, so fillFields() then empties the fields.
    m_list->clear();
    for (const TContact &contact : std::as_const(all))
        append(contact);
    fillFields();
}

void TfrmBook::done(int result)
{
    // m_saved makes the save run at most once even if done() is called again.
    if (!m_saved) {
        m_saved = true;
        save();
    }
    QDialog::done(result);
}
