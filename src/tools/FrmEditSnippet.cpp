/*
 * Builds the snippet dialog from a TSnippet, and snippet() rebuilds one from it. The two editors
 * hold the text put before and after the cursor or selection. That text is stored as RTF or, with
 * Plain text on, as plain text. fill loads a stored string into an editor and textOf turns an
 * editor back into one, so the two must agree on the format. With Replace selection on, the end
 * text is disabled and saved empty.
 */
#include "FrmEditSnippet.h"

#include "editor/PlainText.h"
#include "editor/RichEditPro.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

TfrmEditSnippet::TfrmEditSnippet(const TSnippet &snippet, bool adding, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditSnippet"));
    setWindowTitle(adding ? QStringLiteral("Add Snippet") : QStringLiteral("Edit Snippet"));
    edDescription = new QLineEdit(snippet.name, this);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    chkReplace = new QCheckBox(QStringLiteral("Replace selection"), this);
    chkReplace->setObjectName(QStringLiteral("chkReplace"));
    chkPlain = new QCheckBox(QStringLiteral("Plain text"), this);
    chkPlain->setObjectName(QStringLiteral("chkPlain"));
    edStart = new TRichEditPro(this);
    edStart->setObjectName(QStringLiteral("edStart"));
    edEnd = new TRichEditPro(this);
    edEnd->setObjectName(QStringLiteral("edEnd"));
    for (TRichEditPro *editor : {edStart, edEnd}) {
        editor->setWordWrap(true);
        editor->setMinimumSize(380, 90);
    }

    auto *description = new QLabel(QStringLiteral("&Description:"), this);
    description->setBuddy(edDescription);
    auto *before = new QLabel(QStringLiteral("Text before cursor or selection:"), this);
    before->setBuddy(edStart);
    auto *after = new QLabel(QStringLiteral("Text after cursor or selection:"), this);
    after->setBuddy(edEnd);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    top->addWidget(description, 0, 0);
    top->addWidget(edDescription, 0, 1);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(chkReplace);
    boxes->addWidget(chkPlain);
    boxes->addStretch(1);
    top->addLayout(boxes, 1, 1);
    layout->addLayout(top);
    layout->addWidget(before);
    layout->addWidget(edStart, 1);
    layout->addWidget(after);
    layout->addWidget(edEnd, 1);
    layout->addWidget(buttons);

    // The editors are filled before the check boxes are connected, so loading never runs
    // plainToggled.
    fill(edStart, snippet.start, snippet.plain);
    fill(edEnd, snippet.end, snippet.plain);
    chkPlain->setChecked(snippet.plain);
    // An empty end text reopens with Replace on, which matches snippet(), since it stores no end
    // text while Replace is checked.
    chkReplace->setChecked(snippet.end.isEmpty());
    // This is called by hand because setChecked ran before the connection and so reached no slot.
    replaceToggled(chkReplace->isChecked());
    connect(chkReplace, &QCheckBox::toggled, this, &TfrmEditSnippet::replaceToggled);
    connect(chkPlain, &QCheckBox::toggled, this, &TfrmEditSnippet::plainToggled);
    // The dialog is fixed at the size the layout asks for, so it cannot be resized.
    setFixedSize(sizeHint());
    edDescription->setFocus();
}

void TfrmEditSnippet::fill(TRichEditPro *editor, const QString &text, bool plain)
{
    if (plain && text.startsWith(QLatin1String("{\\rtf")))
        plaintext::importText(*editor->document(), text); // plain text that merely looks like RTF
    else if (plain)
        editor->setText(text);
    else
        editor->loadFromData(text.toLatin1(), TRichEditPro::SF_RTF);
    // Loading does not count as an edit, so the document starts unmodified.
    editor->document()->setModified(false);
}

QString TfrmEditSnippet::textOf(const TRichEditPro *editor, bool plain)
{
    if (plain)
        return editor->text();
    return QString::fromLatin1(editor->saveToData(TRichEditPro::SF_RTF));
}

void TfrmEditSnippet::replaceToggled(bool replace)
{
    edEnd->setEnabled(!replace);
    // Disabled, it wears the dialog's face; enabled, the window colour.
    edEnd->setBackgroundColor(palette().color(replace ? QPalette::Window : QPalette::Base));
}

void TfrmEditSnippet::plainToggled(bool plain)
{
    // The same text, now plain (its formatting dropped) or now rich.
    for (TRichEditPro *editor : {edStart, edEnd}) {
        // When Plain text is turned on, the text is read before clear() and filled back as plain
        // text, which drops its formatting.
        const QString text = editor->text();
        editor->clear();
        fill(editor, plain ? text : QString(), true);
    }
}

TSnippet TfrmEditSnippet::snippet() const
{
    TSnippet s;
    s.name = edDescription->text();
    s.plain = chkPlain->isChecked();
    s.start = textOf(edStart, s.plain);
    // With Replace on, the end text is stored empty, whatever the disabled editor holds.
    s.end = chkReplace->isChecked() ? QString() : textOf(edEnd, s.plain);
    return s;
}
