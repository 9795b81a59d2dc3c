/*
 * Shows a date picker above a list of the moment as written by datetimelist::entries. Changing the
 * date rebuilds the list for the new day at the same time of day. OK or a double-click accepts,
 * and chosen() gives the current row's text.
 */
#include "FrmTime.h"

#include "common/DateTimeList.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTime::TfrmTime(QWidget *parent, const QDateTime &now)
    : QDialog(parent, Qt::Dialog | Qt::Tool)
    , m_moment(now)
{
    setObjectName(QStringLiteral("frmTime"));
    setWindowTitle(QStringLiteral("Date and Time"));
    // The picker starts at the moment's date.
    m_picker = new QDateEdit(now.date(), this);
    m_picker->setObjectName(QStringLiteral("DateTimePicker1"));
    m_picker->setCalendarPopup(true);
    m_picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    m_picker->setToolTip(QStringLiteral("Date/Time Picker"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setToolTip(QStringLiteral("Available date formats"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmTime::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmTime::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TfrmTime::accept);
    // Another day keeps the time of day.
    connect(m_picker, &QDateEdit::dateChanged, this, [this](QDate d) {
        m_moment.setDate(d);
        rebuild();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_picker);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(320, 300);
    // The first build happens here because the dateChanged connection is made after the picker got
    // its initial date, so no signal fires for it.
    rebuild();
    m_list->setFocus();
}

void TfrmTime::rebuild()
{
    m_list->clear();
    m_list->addItems(datetimelist::entries(m_moment));
    // Row 0 is selected after every rebuild, so chosen() has text unless entries returned nothing.
    m_list->setCurrentRow(0);
}

QString TfrmTime::chosen() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // Returns an empty string when the list has no current item.
    return item ? item->text() : QString();
}
