/*
 * Builds the Insert Table dialog: spin boxes for size, two colour lists made by colourList, and
 * two check boxes. The toggled handlers of those check boxes disable the related controls and call
 * putAside to blank, and later restore, the list's choice. request reads the controls back into a
 * TTableRequest, converting the width to twips and leaving fill or border unset when their box is
 * ticked or their list is blank.
 */
#include "FrmTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The sixteen colours of a colour list, by their usual names.
const struct {
    const char *name;
    QRgb rgb;
} kColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000},   {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},    {"Lime", 0x00FF00},    {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},   {"White", 0xFFFFFF},
};

// Draws a 16 by 12 icon of the colour with a one-pixel black frame; width-1 and height-1 keep the
// frame inside the pixmap.
QIcon swatch(const QColor &colour)
{
    QPixmap p(16, 12);
    p.fill(colour);
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, p.width() - 1, p.height() - 1);
    return QIcon(p);
}

QLabel *buddyLabel(const char *text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    // The buddy lets the & accelerator in the label text move focus to the control.
    label->setBuddy(buddy);
    return label;
}

} // namespace

// CustomizeWindowHint with only the title and close hints gives a frame without other title-bar
// buttons.
TfrmTable::TfrmTable(int measureUnit, double defaultWidth, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_unit(measureUnit)
{
    setObjectName(QStringLiteral("frmTable"));
    setWindowTitle(QStringLiteral("Insert Table"));

    m_rows = new QSpinBox(this);
    m_rows->setObjectName(QStringLiteral("seRows"));
    m_rows->setRange(1, 500);
    m_rows->setValue(4);
    m_columns = new QSpinBox(this);
    m_columns->setObjectName(QStringLiteral("seColumns"));
    m_columns->setRange(1, 100);
    m_columns->setValue(5);
    m_width = new QDoubleSpinBox(this);
    m_width->setObjectName(QStringLiteral("seTableWidth"));
    m_width->setDecimals(2);
    m_width->setRange(0.1, 100);
    m_width->setSingleStep(0.1);
    // Unit 1 shows the inch sign as two apostrophes; any other unit shows cm.
    m_width->setSuffix(measureUnit == 1 ? QStringLiteral("''") : QStringLiteral(" cm"));
    // An out-of-range default is clamped, so 150 becomes 100 and 0 becomes 0.1.
    m_width->setValue(qBound(0.1, defaultWidth, 100.0));

    auto *size = new QGroupBox(QStringLiteral("Size"), this);
    auto *s = new QGridLayout(size);
    s->addWidget(buddyLabel("&Rows:", m_rows, size), 0, 0);
    s->addWidget(m_rows, 0, 1);
    s->addWidget(buddyLabel("&Columns:", m_columns, size), 1, 0);
    s->addWidget(m_columns, 1, 1);
    s->addWidget(buddyLabel("&Width:", m_width, size), 2, 0);
    s->addWidget(m_width, 2, 1);

    m_fill = colourList(this, "cmbFillColor", Qt::white);
    m_noFill = new QCheckBox(QStringLiteral("Tr&ansparent cells"), this);
    m_noFill->setObjectName(QStringLiteral("chkNoFill"));
    auto *fill = new QGroupBox(QStringLiteral("Fill"), this);
    auto *f = new QGridLayout(fill);
    m_fillLabel = buddyLabel("Fill c&olor:", m_fill, fill);
    f->addWidget(m_fillLabel, 0, 0);
    f->addWidget(m_fill, 0, 1);
    f->addWidget(m_noFill, 1, 0, 1, 2);

    m_borderWidth = new QDoubleSpinBox(this);
    m_borderWidth->setObjectName(QStringLiteral("seBorderWidth"));
    m_borderWidth->setDecimals(2);
    m_borderWidth->setRange(0.25, 7);
    m_borderWidth->setSingleStep(0.25);
    m_borderWidth->setSuffix(QStringLiteral(" pt"));
    m_borderWidth->setValue(1);
    m_border = colourList(this, "cmbBorderColor", Qt::black);
    m_noBorder = new QCheckBox(QStringLiteral("I&nvisible border"), this);
    m_noBorder->setObjectName(QStringLiteral("chkNoBorder"));
    auto *border = new QGroupBox(QStringLiteral("Border"), this);
    auto *b = new QGridLayout(border);
    m_borderWidthLabel = buddyLabel("Wi&dth:", m_borderWidth, border);
    m_borderColorLabel = buddyLabel("Color:", m_border, border);
    b->addWidget(m_borderWidthLabel, 0, 0);
    b->addWidget(m_borderWidth, 0, 1);
    b->addWidget(m_borderColorLabel, 1, 0);
    b->addWidget(m_border, 1, 1);
    b->addWidget(m_noBorder, 2, 0, 1, 2);

    // Ticking Transparent cells greys the label and list and blanks the list; unticking re-enables
    // both and restores the kept colour.
    connect(m_noFill, &QCheckBox::toggled, this, [this](bool on) {
        m_fillLabel->setEnabled(!on);
        m_fill->setEnabled(!on);
        putAside(m_fill, on, m_keptFill);
    });
    connect(m_noBorder, &QCheckBox::toggled, this, [this](bool on) {
        // The casts give the braced list one element type, QWidget*, so the range loop can walk
        // labels and boxes together.
        for (QWidget *w : {static_cast<QWidget *>(m_borderWidthLabel), static_cast<QWidget *>(m_borderWidth),
                           static_cast<QWidget *>(m_borderColorLabel), static_cast<QWidget *>(m_border)})
            w->setEnabled(!on);
        putAside(m_border, on, m_keptBorder);
    });
    // This is set after the connections so the handler runs: the fill list starts blank with White
    // kept in m_keptFill, and unticking brings White back.
    m_noFill->setChecked(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmTable::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmTable::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(size);
    auto *colours = new QHBoxLayout;
    colours->addWidget(fill);
    colours->addWidget(border);
    layout->addLayout(colours);
    layout->addWidget(buttons);
    // Rows gets focus with its text selected, so typing replaces the 4.
    m_rows->setFocus();
    m_rows->selectAll();
}

QComboBox *TfrmTable::colourList(QWidget *parent, const char *name, const QColor &chosen)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    for (const auto &c : kColours) {
        const QColor colour = QColor::fromRgb(c.rgb);
        list->addItem(swatch(colour), QString::fromLatin1(c.name), colour);
        // A chosen colour not among the sixteen leaves Black, the first item added, current.
        if (colour == chosen)
            list->setCurrentIndex(list->count() - 1);
    }
    return list;
}

void TfrmTable::putAside(QComboBox *list, bool aside, int &kept)
{
    if (aside) {
        // Only a real choice is remembered, so a list that is already blank does not overwrite
        // kept with -1.
        if (list->currentIndex() >= 0)
            kept = list->currentIndex();
        list->setCurrentIndex(-1);
    } else {
        // If nothing was kept, kept is still -1 and the list stays blank.
        list->setCurrentIndex(kept);
    }
}

TTableRequest TfrmTable::request() const
{
    TTableRequest r;
    r.rows = m_rows->value();
    r.columns = m_columns->value();
    r.width = tablertf::twipsFromShown(m_width->value(), m_unit);
    // Fill and border are set only when their box is unticked and their list has a choice;
    // otherwise r keeps TTableRequest's own values for them.
    if (!m_noFill->isChecked() && m_fill->currentIndex() >= 0)
        r.fill = m_fill->currentData().value<QColor>().rgb();
    if (!m_noBorder->isChecked() && m_border->currentIndex() >= 0) {
        r.border = m_border->currentData().value<QColor>().rgb();
        // The border width is taken only together with a border colour.
        r.borderWidth = tablertf::borderTwips(m_borderWidth->value());
    }
    return r;
}
