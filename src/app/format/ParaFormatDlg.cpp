/*
 * Runs the Paragraph dialog, which applies its fields live: the constructor keeps the editor's
 * paragraph attributes in m_opened and fills the fields from them. Every later field change copies
 * m_opened, lays all the fields over the copy and passes it to apply(), which sets the editor's
 * paragraphs and the preview. apply() watches the document's undo count so the first change makes
 * one undo step and later changes join it. restore() writes m_opened back when the editor's layout
 * differs, and it runs on Cancel, on closing the window and before the dialog ends with
 * TabsResult.
 */
#include "ParaFormatDlg.h"

#include "ParagraphPreview.h"
#include "editor/RichEditPro.h"
#include "textops/MeasureUnits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The list shows Left, Centered, Right, Justified.
constexpr TParaAlignment kAlignments[] = {TParaAlignment::Left, TParaAlignment::Centre, TParaAlignment::Right,
                                          TParaAlignment::Justify};

// Indents reach 22 inches either way, far past any page.
constexpr double kIndentLimitPoints = 22 * 72.0;

// Indent box in the dialog's unit, limited to plus or minus 1584 points (22 × 72) converted to
// that unit, moving a quarter unit per step.
QDoubleSpinBox *lengthBox(const QString &name, int unit, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setLocale(QLocale::c()); // a point as the decimal separator, as the Tabs dialog lists them
    box->setDecimals(2);
    box->setSingleStep(0.25);
    const double limit = units::toUnits(kIndentLimitPoints, unit);
    box->setRange(-limit, limit);
    box->setSuffix(units::suffix(unit));
    return box;
}

// Whole-point box from 0 to 100, used for space before, space after and the line spacing amount;
// enableAmount later changes the amount box's suffix.
QSpinBox *pointsBox(const QString &name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 100);
    box->setSuffix(QStringLiteral(" pt"));
    return box;
}

// Compares only the members the dialog edits; any other difference in TParaAttributes does not
// count, so restore() leaves it alone.
bool sameLayout(const TParaAttributes &a, const TParaAttributes &b)
{
    return a.alignment == b.alignment && a.firstIndent == b.firstIndent && a.leftIndent == b.leftIndent
           && a.rightIndent == b.rightIndent && a.spaceBefore == b.spaceBefore && a.spaceAfter == b.spaceAfter
           && a.lineSpacingRule == b.lineSpacingRule && a.lineSpacing == b.lineSpacing;
}

} // namespace

TParaFormatDlg::TParaFormatDlg(TRichEditPro *editor, int measureUnit, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_unit(measureUnit)
    , m_opened(editor->paraAttributes())
{
    setObjectName(QStringLiteral("TParaFormatDlg"));
    setWindowTitle(QStringLiteral("Paragraph"));

    m_alignment = new QComboBox(this);
    m_alignment->setObjectName(QStringLiteral("cmbAlignment"));
    m_alignment->addItems({QStringLiteral("Left"), QStringLiteral("Centered"), QStringLiteral("Right"),
                           QStringLiteral("Justified")});
    m_left = lengthBox(QStringLiteral("LeftIndent"), m_unit, this);
    m_right = lengthBox(QStringLiteral("RightIndent"), m_unit, this);
    m_first = lengthBox(QStringLiteral("FirstIndent"), m_unit, this);
    m_before = pointsBox(QStringLiteral("SpaceBefore"), this);
    m_after = pointsBox(QStringLiteral("SpaceAfter"), this);
    m_rule = new QComboBox(this);
    m_rule->setObjectName(QStringLiteral("cmbLineSpacing"));
    m_rule->addItems({QStringLiteral("Single"), QStringLiteral("1.5 lines"), QStringLiteral("Double"),
                      QStringLiteral("At least"), QStringLiteral("Exactly"), QStringLiteral("Multiple")});
    m_spacing = pointsBox(QStringLiteral("LineSpacing"), this);

    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto *alignRow = new QHBoxLayout;
    alignRow->addWidget(label(QStringLiteral("Alignm&ent:"), m_alignment));
    alignRow->addWidget(m_alignment);
    alignRow->addStretch();

    auto *indents = new QGroupBox(QStringLiteral("Indentation"), this);
    auto *indentGrid = new QFormLayout(indents);
    indentGrid->addRow(label(QStringLiteral("&Left: "), m_left), m_left);
    indentGrid->addRow(label(QStringLiteral("&Right: "), m_right), m_right);
    indentGrid->addRow(label(QStringLiteral("&First line: "), m_first), m_first);

    auto *spacing = new QGroupBox(QStringLiteral("Spacing"), this);
    auto *spacingGrid = new QGridLayout(spacing);
    spacingGrid->addWidget(label(QStringLiteral("&Before:"), m_before), 0, 0);
    spacingGrid->addWidget(m_before, 0, 1);
    spacingGrid->addWidget(label(QStringLiteral("&After: "), m_after), 1, 0);
    spacingGrid->addWidget(m_after, 1, 1);
    spacingGrid->addWidget(label(QStringLiteral("Li&ne spacing: "), m_rule), 2, 0);
    spacingGrid->addWidget(m_rule, 2, 1);
    m_atLabel = label(QStringLiteral("A&t:"), m_spacing);
    spacingGrid->addWidget(m_atLabel, 3, 0);
    spacingGrid->addWidget(m_spacing, 3, 1);

    // The preview shows the text of the block holding the selection start, so with several
    // paragraphs selected it is the first one's text.
    const QTextBlock block = editor->document()->findBlock(editor->selStart());
    m_preview = new TParagraphPreview(block.text(), this);
    auto *previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    (new QVBoxLayout(previewBox))->addWidget(m_preview);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    auto *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    m_tabs = buttons->addButton(QStringLiteral("&Tabs..."), QDialogButtonBox::ActionRole);
    m_tabs->setObjectName(QStringLiteral("btnTabs"));
    m_tabs->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Routed to the overridden reject(), so Cancel also restores the paragraphs.
    connect(buttons, &QDialogButtonBox::rejected, this, &TParaFormatDlg::reject);
    // Restoring first means the dialog's live changes do not stay when Tabs... ends it; done()
    // rather than accept() lets the caller see TabsResult (2).
    connect(m_tabs, &QPushButton::clicked, this, [this] {
        restore();
        done(TabsResult);
    });

    auto *fieldsColumn = new QVBoxLayout;
    fieldsColumn->addLayout(alignRow);
    auto *groups = new QHBoxLayout;
    groups->addWidget(indents);
    groups->addWidget(spacing);
    fieldsColumn->addLayout(groups);
    fieldsColumn->addWidget(previewBox);
    auto *main = new QHBoxLayout(this);
    main->addLayout(fieldsColumn);
    main->addWidget(buttons);

    // The fields are filled before the connections below exist, so their first values apply
    // nothing; the preview is set from the opened paragraph directly.
    fill(m_opened);
    m_preview->showParagraph(m_opened);
    for (QComboBox *box : {m_alignment, m_rule})
        connect(box, &QComboBox::currentIndexChanged, this, &TParaFormatDlg::fieldChanged);
    for (QDoubleSpinBox *box : {m_left, m_right, m_first})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TParaFormatDlg::fieldChanged);
    for (QSpinBox *box : {m_before, m_after, m_spacing})
        connect(box, &QSpinBox::valueChanged, this, &TParaFormatDlg::fieldChanged);
    m_alignment->setFocus();
}

TParaFields TParaFormatDlg::fields() const
{
    TParaFields f;
    // The index is clamped to 0–3, so an empty combo (index -1) reads as Left.
    f.alignment = kAlignments[qBound(0, m_alignment->currentIndex(), 3)];
    f.left = m_left->value();
    f.right = m_right->value();
    f.first = m_first->value();
    f.before = m_before->value();
    f.after = m_after->value();
    // The combo row is taken as the rule's part number both here and in fill().
    f.rule = fromPartNumber(m_rule->currentIndex(), TLineSpacingRule::Single);
    f.spacing = m_spacing->value();
    return f;
}

void TParaFormatDlg::fill(const TParaAttributes &paragraph)
{
    // While set, fieldChanged() only updates the amount box and applies nothing, so the setValue
    // calls below cannot write to the editor.
    m_filling = true;
    const TParaFields f = TParaFields::of(paragraph, m_unit);
    // With no alignment in the table matching, the combo keeps its current row.
    for (int i = 0; i < 4; ++i)
        if (kAlignments[i] == f.alignment)
            m_alignment->setCurrentIndex(i);
    m_left->setValue(f.left);
    m_right->setValue(f.right);
    m_first->setValue(f.first);
    m_before->setValue(f.before);
    m_after->setValue(f.after);
    m_rule->setCurrentIndex(partNumber(f.rule));
    m_spacing->setValue(f.spacing);
    // Called directly because setCurrentIndex emits nothing when the row does not change.
    enableAmount();
    m_filling = false;
}

// The amount box and its label are enabled only for rules that takesAmount() accepts; Multiple
// shows a bare number, any other rule a " pt" suffix.
void TParaFormatDlg::enableAmount()
{
    const TLineSpacingRule rule = fromPartNumber(m_rule->currentIndex(), TLineSpacingRule::Single);
    const bool takes = TParaFields::takesAmount(rule);
    m_spacing->setEnabled(takes);
    m_atLabel->setEnabled(takes);
    m_spacing->setSuffix(rule == TLineSpacingRule::Multiple ? QString() : QStringLiteral(" pt"));
}

void TParaFormatDlg::fieldChanged()
{
    // Runs even while filling, so the amount box follows the rule on every change.
    enableAmount();
    if (m_filling)
        return;
    // Starting from m_opened keeps every member the dialog does not edit at its opening value, and
    // all the fields are applied together.
    TParaAttributes p = m_opened;
    fields().applyTo(p, m_unit);
    apply(p);
}

void TParaFormatDlg::apply(const TParaAttributes &paragraph)
{
    // The undo count before and after the call tells whether this call created the dialog's undo
    // step.
    const int stepsBefore = m_editor->document()->availableUndoSteps();
    // m_stepMade tells the editor whether the dialog's step already exists so this change joins
    // it.
    m_editor->setParaLayout(paragraph, m_stepMade);
    if (!m_stepMade)
        m_stepMade = m_editor->document()->availableUndoSteps() > stepsBefore;
    m_preview->showParagraph(paragraph);
    // Sent on every apply, restore included.
    emit applied();
}

void TParaFormatDlg::restore()
{
    // Only what differs is put back, so a dialog closed untouched changes nothing.
    const TParaAttributes now = m_editor->paraAttributes();
    if (!sameLayout(now, m_opened))
        apply(m_opened);
}

void TParaFormatDlg::reject()
{
    // Restores before the base reject() closes the dialog.
    restore();
    QDialog::reject();
}
