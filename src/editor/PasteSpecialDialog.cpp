/*
 * A modal chooser for Paste Special: the list is filled once, when the dialog is built, from the
 * formats the editor reports for the clipboard. Picking a row shows its description below, and OK
 * or a double click pastes that format into the editor through accept().
 */
#include "PasteSpecialDialog.h"

#include "RichEditPro.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TPasteSpecialDialog::TPasteSpecialDialog(TRichEditPro *editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setWindowTitle(QStringLiteral("Paste Special"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("&As:")));
    m_list = new QListWidget;
    // The rows keep the editor's order, so the first row is the format a plain paste would use.
    m_list->addItems(editor->pasteSpecialFormats());
    layout->addWidget(m_list);
    m_result = new QLabel;
    m_result->setWordWrap(true);
    layout->addWidget(m_result);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The description label follows the current row; an unknown format gives an empty description,
    // so only "Result: " shows.
    connect(m_list, &QListWidget::currentTextChanged, this,
            [this](const QString &f) { m_result->setText(QStringLiteral("Result: ") + description(f)); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // With an empty clipboard there are no rows, and OK stays disabled.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(m_list->count() > 0);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

QStringList TPasteSpecialDialog::formats() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

QString TPasteSpecialDialog::chosenFormat() const
{
    // With no current row the answer is an empty string, which accept() takes as nothing to paste.
    return m_list->currentItem() ? m_list->currentItem()->text() : QString();
}

void TPasteSpecialDialog::choose(const QString &format)
{
    // Only an exact, case-sensitive match is selected; a format not in the list leaves the current
    // row as it was.
    const QList<QListWidgetItem *> found = m_list->findItems(format, Qt::MatchExactly);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
}

QString TPasteSpecialDialog::description(const QString &format)
{
    if (format == QLatin1String("Rich Text Format"))
        return QStringLiteral("text with its fonts and paragraph formatting");
    if (format == QLatin1String("Rich Text Format Without Objects"))
        return QStringLiteral("text with its fonts and paragraph formatting, without pictures");
    if (format == QLatin1String("Unformatted text"))
        return QStringLiteral("text without any formatting");
    if (format == QLatin1String("Windows Bitmap"))
        return QStringLiteral("bitmap image");
    return QString();
}

void TPasteSpecialDialog::accept()
{
    const QString format = chosenFormat();
    // An empty choice pastes nothing, but the dialog still closes as accepted.
    if (!format.isEmpty())
        m_editor->pasteSpecial(format);
    QDialog::accept();
}
