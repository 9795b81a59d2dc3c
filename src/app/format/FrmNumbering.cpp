/*
 * A dialog for a paragraph's numbering style, number format, start value and tab, with the tab
 * shown in the unit given by measureUnit. The fields are filled from the given attributes before
 * their change signals are connected, and changed then runs once to set which fields are enabled
 * and to build the preview. The getters read the fields back: combo indexes go through
 * fromPartNumber with a fallback, and the tab is converted to whole points.
 */
#include "FrmNumbering.h"

#include "editor/PlainText.h"
#include "editor/TextFormatting.h"
#include "textops/MeasureUnits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

TfrmNumbering::TfrmNumbering(const TParaAttributes &paragraph, int measureUnit, QWidget *parent)
    : QDialog(parent)
    , m_unit(measureUnit)
{
    setObjectName(QStringLiteral("TfrmNumbering"));
    setWindowTitle(QStringLiteral("Numbering Style"));
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("cmbStyle"));
    // The order must match the style enum's part numbers, since partNumber and fromPartNumber map
    // between index and value.
    m_style->addItems({QStringLiteral("(None)"), QStringLiteral("Bullets"), QStringLiteral("1, 2, 3, ..."),
                       QStringLiteral("a, b, c, ..."), QStringLiteral("A, B, C, ..."), QStringLiteral("i, ii, iii, ..."),
                       QStringLiteral("I, II, III, ...")});
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("cmbFormat"));
    // Likewise ordered by the format enum's part numbers.
    m_format->addItems({QStringLiteral("x)"), QStringLiteral("(x)"), QStringLiteral("x."), QStringLiteral("x")});
    m_start = new QSpinBox(this);
    m_start->setObjectName(QStringLiteral("edStart"));
    m_start->setRange(0, 32767);
    m_tab = new QDoubleSpinBox(this);
    m_tab->setObjectName(QStringLiteral("spnTab"));
    // The C locale keeps '.' as the decimal separator whatever the system locale is.
    m_tab->setLocale(QLocale::c());
    m_tab->setDecimals(2);
    m_tab->setSingleStep(0.25);
    // The upper bound is 22 × 72 points, converted to the dialog's unit.
    m_tab->setRange(0, units::toUnits(22 * 72.0, m_unit));
    m_tab->setSuffix(units::suffix(m_unit));
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setReadOnly(true);
    // A fixed tab stop for the preview, not tied to the Tab field.
    m_preview->setTabStopDistance(40);

    auto *form = new QFormLayout;
    auto add = [this, form](const QString &text, QWidget *field) {
        auto *label = new QLabel(text, this);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    add(QStringLiteral("&Style:"), m_style);
    add(QStringLiteral("F&ormat:"), m_format);
    add(QStringLiteral("St&art at:"), m_start);
    add(QStringLiteral("Ta&b:"), m_tab);
    add(QStringLiteral("Preview:"), m_preview);
    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    auto *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *main = new QHBoxLayout(this);
    main->addLayout(form);
    main->addWidget(buttons);

    // Set before the connections below, so filling the fields never rebuilds the preview; the
    // single call afterwards does.
    m_style->setCurrentIndex(partNumber(paragraph.numbering));
    m_format->setCurrentIndex(partNumber(paragraph.numberingFormat));
    m_start->setValue(paragraph.numberingStart);
    m_tab->setValue(units::toUnits(paragraph.numberingTab, m_unit));
    connect(m_style, &QComboBox::currentIndexChanged, this, &TfrmNumbering::changed);
    connect(m_format, &QComboBox::currentIndexChanged, this, &TfrmNumbering::changed);
    connect(m_start, &QSpinBox::valueChanged, this, &TfrmNumbering::changed);
    connect(m_tab, &QDoubleSpinBox::valueChanged, this, &TfrmNumbering::changed);
    changed();
    m_style->setFocus();
}

TNumberingStyle TfrmNumbering::numbering() const
{
    // An index that fromPartNumber cannot map gives None.
    return fromPartNumber(m_style->currentIndex(), TNumberingStyle::None);
}

TNumberingFormat TfrmNumbering::numberingFormat() const
{
    return fromPartNumber(m_format->currentIndex(), TNumberingFormat::Period);
}

int TfrmNumbering::numberingStart() const
{
    return m_start->value();
}

double TfrmNumbering::numberingTab() const
{
    // The field's value goes to points and then to whole points; for example, with inches 0.25
    // becomes 18 points.
    return units::wholePoints(units::toPoints(m_tab->value(), m_unit));
}

void TfrmNumbering::changed()
{
    const int style = m_style->currentIndex();
    // Index 0 (none) disables all three fields, bullets (index 1) enable only the tab, and every
    // numbered style enables them all.
    m_format->setEnabled(style >= 2);
    m_start->setEnabled(style >= 2);
    m_tab->setEnabled(style >= 1);
    // The samples numbered as the editor numbers them.
    QTextDocument samples;
    QTextCursor c(&samples);
    // Each block is inserted before its text, so the document keeps an empty first block ahead of
    // the five samples.
    for (const char *text : {"First", "Second", "Third", "Fourth", "Fifth"}) {
        c.insertBlock();
        c.insertText(QString::fromLatin1(text));
    }
    // The selection runs from the first sample to the last, leaving the empty first block
    // unnumbered.
    c.setPosition(samples.findBlockByNumber(1).position());
    c.setPosition(samples.lastBlock().position(), QTextCursor::KeepAnchor);
    TTextFormatting formatting(&samples);
    // Starts from whatever the formatter reads off the selection, then overrides only the
    // numbering fields with the dialog's values.
    TParaAttributes p = formatting.paraAttributes(c);
    p.numbering = numbering();
    p.numberingFormat = numberingFormat();
    p.numberingStart = numberingStart();
    p.numberingTab = numberingTab();
    formatting.setParaAttributes(c, p);
    QString shown;
    for (QTextBlock b = samples.begin(); b.isValid(); b = b.next()) {
        const QString label = plaintext::listLabel(b);
        // A numbered line shows its label, a tab, then its text; a line with no label shows just
        // its text, so the empty first block becomes an empty first line.
        shown += (label.isEmpty() ? QString() : label + u'\t') + b.text() + u'\n';
    }
    // Drops the newline after the last sample.
    shown.chop(1);
    m_preview->setPlainText(shown);
}
