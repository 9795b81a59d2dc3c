/*
 * A modal tool dialog that asks which encoding to read or write a plain text file in: four radio
 * buttons in an exclusive group whose ids are the encoding values, and OK. The answer is the
 * checked button's id. The first choice is checked from the start and closing the window counts as
 * OK, so ask always returns one of the four ids.
 */
#include "FrmFileType.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A double click on a choice answers at once.
class TChoice : public QRadioButton
{
public:
    TChoice(const QString &text, QDialog *dialog)
        : QRadioButton(text)
        , m_dialog(dialog)
    {
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        // The button is checked before accept, so encoding() sees it once exec returns.
        setChecked(true);
        m_dialog->accept();
    }

private:
    QDialog *m_dialog;
};

} // namespace

TfrmFileType::TfrmFileType(const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_choices(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("frmFileType"));
    setWindowTitle(caption);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Select File Encoding"), this);
    group->setToolTip(QStringLiteral("Select file encoding"));
    auto *inner = new QVBoxLayout(group);
    // UTF-8 is what text files on this system are mostly in.
    const struct {
        const char *text;
        int encoding;
    } choices[] = {{"ANSI (Windows)", 0}, {"OEM (DOS)", 1}, {"UNICODE", 2}, {"UTF-8", 4}};
    for (const auto &c : choices) {
        auto *button = new TChoice(QString::fromLatin1(c.text), this);
        m_choices->addButton(button, c.encoding);
        inner->addWidget(button);
    }
    // ANSI, id 0, is the choice until the user picks another.
    m_choices->button(0)->setChecked(true);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

int TfrmFileType::encoding() const
{
    return m_choices->checkedId();
}

void TfrmFileType::setEncoding(int encoding)
{
    if (QAbstractButton *b = m_choices->button(encoding))
        b->setChecked(true);
}

int TfrmFileType::ask(const QString &caption, QWidget *parent)
{
    TfrmFileType dialog(caption, parent);
    // The result of exec is not needed, since reject also accepts.
    dialog.exec();
    return dialog.encoding();
}
