/*
 * The Font dialog edits a TFontAttributes in which every field is optional; an unset field stands
 * for text that mixes values and is to be left as it is. The constructor fills two pages from the
 * shown attributes, with a blank field, no selection or a third check state meaning unset. It also
 * wires the controls: typing in a field selects the matching list entry, a list choice fills the
 * field, and the sample is redrawn after each change. accept runs read, which fills m_chosen only
 * when every field is valid.
 */
#include "FrmFontDlg.h"

#include "FormatBar.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The colour list: the automatic colour, the sixteen named colours, and a
// last entry that asks for any other.
struct NamedColor
{
    const char *name;
    QRgb rgb;
};
// Each entry is added with its QColor as item data, so findData can match a shown colour to its
// named entry.
const NamedColor kColors[] = {
    {"Black", 0x000000},   {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},    {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},  {"Red", 0xFF0000},    {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},    {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};

QIcon swatch(const QColor &color)
{
    // An invalid colour is drawn black. The rectangle is 1 px smaller so its outline stays inside
    // the 16×12 picture.
    QPixmap picture(16, 12);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.setBrush(color.isValid() ? color : QColor(Qt::black));
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return QIcon(picture);
}

QCheckBox *styleBox(const QString &caption, const char *name, std::optional<bool> value, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    // A third state only where the text mixes: it means "leave as it is".
    box->setTristate(!value.has_value());
    box->setCheckState(!value ? Qt::PartiallyChecked : *value ? Qt::Checked : Qt::Unchecked);
    return box;
}

std::optional<bool> stateOf(const QCheckBox *box)
{
    // The reverse of styleBox: the partial state turns back into nullopt.
    if (box->checkState() == Qt::PartiallyChecked)
        return std::nullopt;
    return box->checkState() == Qt::Checked;
}

QString pointsText(std::optional<int> value)
{
    return value ? QString::number(*value) : QString();
}

// Normal, Expanded/Upper, Compressed/Lower by the sign of the points.
int kindOf(int points)
{
    // e.g. 3 gives 1, -2 gives 2 and 0 gives 0; these are the indexes of the kind lists on the
    // Spacing page.
    return points == 0 ? 0 : points > 0 ? 1 : 2;
}

} // namespace

TfrmFontDlg::TfrmFontDlg(const TFontAttributes &shown, const QStringList &recentFonts, QWidget *parent)
    : QDialog(parent)
    , m_shown(shown)
{
    setWindowTitle(QStringLiteral("Font"));
    setObjectName(QStringLiteral("frmFontDlg"));
    m_pages = new QTabWidget(this);

    // ---- Font page
    auto *fontPage = new QWidget(m_pages);
    auto *grid = new QGridLayout(fontPage);
    // An unset name leaves the field empty.
    m_name = new QLineEdit(shown.name.value_or(QString()), fontPage);
    m_name->setObjectName(QStringLiteral("edFontName"));
    m_names = new QListWidget(fontPage);
    m_names->setObjectName(QStringLiteral("lstFontName"));
    // Recent fonts come first, skipping empty names and repeats, then the installed families
    // sorted without regard to case. Families already listed are left out, so each name appears
    // once.
    QStringList names;
    for (const QString &recent : recentFonts)
        if (!recent.isEmpty() && !names.contains(recent))
            names << recent;
    QStringList installed = QFontDatabase::families();
    installed.sort(Qt::CaseInsensitive);
    for (const QString &family : std::as_const(installed))
        if (!names.contains(family))
            names << family;
    m_names->addItems(names);
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), fontPage);
    nameLabel->setBuddy(m_name);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(m_names, 2, 0, 3, 1);

    m_size = new QLineEdit(shown.size ? QString::number(*shown.size) : QString(), fontPage);
    m_size->setObjectName(QStringLiteral("edFontSize"));
    m_sizes = new QListWidget(fontPage);
    m_sizes->setObjectName(QStringLiteral("lstFontSize"));
    // Wide enough for five digits plus 40 px.
    m_sizes->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);
    m_size->setMaximumWidth(m_sizes->maximumWidth());
    auto *sizeLabel = new QLabel(QStringLiteral("&Size:"), fontPage);
    sizeLabel->setBuddy(m_size);
    grid->addWidget(sizeLabel, 0, 1);
    grid->addWidget(m_size, 1, 1);
    grid->addWidget(m_sizes, 2, 1, 3, 1);

    auto *style = new QGroupBox(QStringLiteral("Style"), fontPage);
    auto *styleLayout = new QVBoxLayout(style);
    m_bold = styleBox(QStringLiteral("&Bold"), "chkBold", shown.bold, style);
    m_italic = styleBox(QStringLiteral("&Italic"), "chkItalic", shown.italic, style);
    m_underline = styleBox(QStringLiteral("&Underline"), "chkUnderline", shown.underline, style);
    m_strikeOut = styleBox(QStringLiteral("Strikeout"), "chkStrikeout", shown.strikeOut, style);
    for (QCheckBox *b : {m_bold, m_italic, m_underline, m_strikeOut})
        styleLayout->addWidget(b);
    grid->addWidget(style, 0, 2, 3, 1);

    auto *effects = new QGroupBox(QStringLiteral("Effects"), fontPage);
    auto *effectsLayout = new QVBoxLayout(effects);
    // With a known vertical position both boxes are two-state, one checked at most. An unknown
    // position makes both partial.
    const auto vertical = shown.vertical;
    m_superscript = styleBox(QStringLiteral("Superscript"), "chkSuperscript",
                             vertical ? std::optional(*vertical == TFontAttributes::Superscript) : std::nullopt, effects);
    m_subscript = styleBox(QStringLiteral("Subscript"), "chkSubscript",
                           vertical ? std::optional(*vertical == TFontAttributes::Subscript) : std::nullopt, effects);
    effectsLayout->addWidget(m_superscript);
    effectsLayout->addWidget(m_subscript);
    grid->addWidget(effects, 3, 2);

    m_color = new QComboBox(fontPage);
    m_color->setObjectName(QStringLiteral("cmbColor"));
    m_color->addItem(swatch(QColor()), QStringLiteral("Automatic"), QColor());
    for (const NamedColor &c : kColors)
        m_color->addItem(swatch(QColor(c.rgb)), QLatin1String(c.name), QColor(c.rgb));
    // A shown colour that is none of the named ones gets its own entry, named by its hex value,
    // placed before "Custom...".
    if (shown.color && shown.color->isValid() && m_color->findData(*shown.color) < 0)
        m_color->addItem(swatch(*shown.color), shown.color->name(QColor::HexRgb).toUpper(), *shown.color);
    m_color->addItem(QStringLiteral("Custom..."));
    // An unset colour selects no entry, which read takes as leaving the colour as it is.
    m_color->setCurrentIndex(shown.color ? m_color->findData(*shown.color) : -1);
    auto *colorLabel = new QLabel(QStringLiteral("&Color:"), fontPage);
    colorLabel->setBuddy(m_color);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_color, 1);
    grid->addLayout(colorRow, 5, 0);

    auto *sampleFrame = new QGroupBox(QStringLiteral("Sample"), fontPage);
    auto *sampleLayout = new QVBoxLayout(sampleFrame);
    m_sample = new QLabel(QStringLiteral("AaBbYyZz"), sampleFrame);
    m_sample->setObjectName(QStringLiteral("lblSample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setFixedHeight(72);
    m_sample->setMinimumWidth(220);
    m_sample->setAutoFillBackground(true);
    m_sample->setBackgroundRole(QPalette::Base);
    sampleLayout->addWidget(m_sample);
    grid->addWidget(sampleFrame, 4, 2, 2, 1);
    grid->setColumnStretch(0, 1);
    m_pages->addTab(fontPage, QStringLiteral("Font"));

    // ---- Spacing page
    auto *spacingPage = new QWidget(m_pages);
    auto *spacingGrid = new QGridLayout(spacingPage);
    // Builds one row: a kind list set from the sign of the value, and a points field holding the
    // value. An unset value leaves both blank.
    auto makeRow = [&](int row, const QString &caption, const QString &listName, const QStringList &kinds,
                       const QString &fieldName, std::optional<int> value, QComboBox **list, QLineEdit **field) {
        *list = new QComboBox(spacingPage);
        (*list)->setObjectName(listName);
        (*list)->addItems(kinds);
        (*list)->setCurrentIndex(value ? kindOf(*value) : -1);
        *field = new QLineEdit(pointsText(value), spacingPage);
        (*field)->setObjectName(fieldName);
        auto *label = new QLabel(caption, spacingPage);
        label->setBuddy(*list);
        auto *by = new QLabel(QStringLiteral("&by"), spacingPage);
        by->setBuddy(*field);
        spacingGrid->addWidget(label, row, 0);
        spacingGrid->addWidget(*list, row, 1);
        spacingGrid->addWidget(by, row, 2);
        spacingGrid->addWidget(*field, row, 3);
        spacingGrid->addWidget(new QLabel(QStringLiteral("points"), spacingPage), row, 4);
    };
    makeRow(0, QStringLiteral("&Spacing:"), QStringLiteral("cmbSpacing"),
            {QStringLiteral("Normal"), QStringLiteral("Expanded"), QStringLiteral("Compressed")},
            QStringLiteral("edSpacing"), shown.spacing, &m_spacingKind, &m_spacing);
    makeRow(1, QStringLiteral("&Location:"), QStringLiteral("cmbLocation"),
            {QStringLiteral("Normal"), QStringLiteral("Upper"), QStringLiteral("Lower")}, QStringLiteral("edLocation"),
            shown.position, &m_locationKind, &m_location);
    spacingGrid->setRowStretch(2, 1);
    spacingGrid->setColumnStretch(5, 1);
    m_pages->addTab(spacingPage, QStringLiteral("Spacing"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    // ---- behaviour
    connect(m_name, &QLineEdit::textEdited, this, &TfrmFontDlg::nameTyped);
    connect(m_names, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        // The guard leaves the field alone while the user is typing in it.
        if (name.isEmpty() || m_name->hasFocus())
            return;
        m_name->setText(name);
        // A new name refills the sizes, because a font that is not scalable has its own sizes.
        fillSizes();
        updateSample();
    });
    connect(m_size, &QLineEdit::textEdited, this, &TfrmFontDlg::sizeTyped);
    connect(m_sizes, &QListWidget::currentTextChanged, this, [this](const QString &size) {
        if (size.isEmpty() || m_size->hasFocus())
            return;
        m_size->setText(size);
        updateSample();
    });
    for (QCheckBox *b : {m_bold, m_italic, m_underline, m_strikeOut})
        connect(b, &QCheckBox::stateChanged, this, &TfrmFontDlg::updateSample);
    // Superscript and subscript exclude each other.
    connect(m_superscript, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::Checked)
            m_subscript->setCheckState(Qt::Unchecked);
    });
    connect(m_subscript, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::Checked)
            m_superscript->setCheckState(Qt::Unchecked);
    });
    connect(m_color, &QComboBox::activated, this, [this](int index) {
        // The last entry is "Custom...". Cancelling the colour dialog leaves no entry selected, so
        // the colour stays unset.
        if (index == m_color->count() - 1) {
            const QColor start = m_color->itemData(0).value<QColor>();
            const QColor picked = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::black), this);
            if (!picked.isValid()) {
                m_color->setCurrentIndex(-1);
            } else {
                int at = m_color->findData(picked);
                if (at < 0) {
                    // A new colour is inserted just before "Custom...", so afterwards it sits at
                    // count() - 2.
                    m_color->insertItem(m_color->count() - 1, swatch(picked), picked.name(QColor::HexRgb).toUpper(), picked);
                    at = m_color->count() - 2;
                }
                m_color->setCurrentIndex(at);
            }
        }
        updateSample();
    });
    // Choosing a kind writes its default amount: spacing 0, 1 and -1, location 0, 3 and -3, for
    // Normal, Expanded/Upper and Compressed/Lower.
    const int kindPoints[2][3] = {{0, 1, -1}, {0, 3, -3}};
    connect(m_spacingKind, &QComboBox::activated, this, [this, kindPoints](int kind) {
        m_spacing->setText(QString::number(kindPoints[0][kind]));
    });
    connect(m_locationKind, &QComboBox::activated, this, [this, kindPoints](int kind) {
        m_location->setText(QString::number(kindPoints[1][kind]));
    });
    // Typing an amount moves the kind list to match its sign; text that is not a number selects no
    // kind.
    connect(m_spacing, &QLineEdit::textEdited, this,
            [this](const QString &text) { spacingTyped(m_spacing, m_spacingKind, text); });
    connect(m_location, &QLineEdit::textEdited, this,
            [this](const QString &text) { spacingTyped(m_location, m_locationKind, text); });

    if (shown.name) {
        // MatchFixedString ignores case. Signals are blocked, so the field keeps the shown
        // spelling and is not overwritten by the list's.
        const QList<QListWidgetItem *> found = m_names->findItems(*shown.name, Qt::MatchFixedString);
        if (!found.isEmpty()) {
            QSignalBlocker quiet(m_names);
            m_names->setCurrentItem(found.first());
        }
    }
    // Sizes are filled after the name is selected, because the size list depends on the font.
    fillSizes();
    updateSample();
    m_name->setFocus();
    m_name->selectAll();
}

void TfrmFontDlg::fillSizes()
{
    // Signals are blocked so the refill does not write into the size field. The entry equal to the
    // field's text is then selected, if there is one.
    QSignalBlocker quiet(m_sizes);
    m_sizes->clear();
    for (int size : TFormatBar::sizesFor(m_name->text()))
        m_sizes->addItem(QString::number(size));
    const QList<QListWidgetItem *> found = m_sizes->findItems(m_size->text().trimmed(), Qt::MatchExactly);
    if (!found.isEmpty())
        m_sizes->setCurrentItem(found.first());
}

void TfrmFontDlg::nameTyped(const QString &text)
{
    // The first name the typed text begins, as a list box finds it.
    for (int i = 0; i < m_names->count(); ++i) {
        if (m_names->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
            QSignalBlocker quiet(m_names);
            m_names->setCurrentRow(i);
            m_names->scrollToItem(m_names->item(i));
            break;
        }
    }
    // The sizes follow the typed text even when it names no font.
    fillSizes();
    updateSample();
}

void TfrmFontDlg::sizeTyped(const QString &text)
{
    // A size that is not in the list clears the selection; signals are blocked so the typed text
    // stays.
    const QList<QListWidgetItem *> found = m_sizes->findItems(text.trimmed(), Qt::MatchExactly);
    QSignalBlocker quiet(m_sizes);
    if (found.isEmpty())
        m_sizes->clearSelection();
    else
        m_sizes->setCurrentItem(found.first());
    updateSample();
}

void TfrmFontDlg::spacingTyped(QLineEdit *field, QComboBox *list, const QString &text)
{
    bool ok = false;
    const int points = text.trimmed().toInt(&ok);
    list->setCurrentIndex(ok ? kindOf(points) : -1);
    Q_UNUSED(field);
}

void TfrmFontDlg::updateSample()
{
    // An emptied name field shows the sample in the shown name's font.
    QFont font(m_name->text().isEmpty() ? m_shown.name.value_or(QString()) : m_name->text());
    bool ok = false;
    const double size = m_size->text().trimmed().toDouble(&ok);
    // The sample box holds a big size only in part, as a sample does.
    font.setPointSizeF(ok && size > 0 ? qMin(size, 200.0) : 12.0);
    // Partial states show as off in the sample.
    font.setBold(m_bold->checkState() == Qt::Checked);
    font.setItalic(m_italic->checkState() == Qt::Checked);
    font.setUnderline(m_underline->checkState() == Qt::Checked);
    font.setStrikeOut(m_strikeOut->checkState() == Qt::Checked);
    m_sample->setFont(font);
    QPalette palette = m_sample->palette();
    const QColor color = m_color->currentData().value<QColor>();
    // Automatic, or no colour chosen, shows in the palette's text colour.
    palette.setColor(QPalette::WindowText, color.isValid() ? color : palette.color(QPalette::Text));
    m_sample->setPalette(palette);
}

bool TfrmFontDlg::read(TFontAttributes *into)
{
    TFontAttributes a;
    const QString name = m_name->text().trimmed();
    // An empty name stays unset, so the fonts are left as they are.
    if (!name.isEmpty())
        a.name = name;
    // Switches to the page with the bad field, reports the field's text, then focuses and selects
    // it. It always returns false.
    auto fail = [this](QWidget *page, QLineEdit *field, const QString &message) {
        m_pages->setCurrentWidget(page);
        QMessageBox::critical(this, windowTitle(), message.arg(field->text()));
        field->setFocus();
        field->selectAll();
        return false;
    };
    if (const QString size = m_size->text().trimmed(); !size.isEmpty()) {
        bool ok = false;
        const double points = size.toDouble(&ok);
        // A size must be above 0 and at most 1638 points, so 0, -4 and 2000 all fail.
        if (!ok || points <= 0 || points > 1638)
            return fail(m_pages->widget(0), m_size, QStringLiteral("'%1' is not a valid floating point value."));
        a.size = points;
    }
    a.bold = stateOf(m_bold);
    a.italic = stateOf(m_italic);
    a.underline = stateOf(m_underline);
    a.strikeOut = stateOf(m_strikeOut);
    // No selection (-1) and the "Custom..." entry leave the colour unset. Automatic sets an
    // invalid colour.
    if (m_color->currentIndex() >= 0 && m_color->currentIndex() < m_color->count() - 1)
        a.color = m_color->currentData().value<QColor>();
    const auto super = stateOf(m_superscript), sub = stateOf(m_subscript);
    // A checked box wins, and both unchecked means normal. A partial state with the other box
    // unchecked leaves the position unset.
    if (super == true)
        a.vertical = TFontAttributes::Superscript;
    else if (sub == true)
        a.vertical = TFontAttributes::Subscript;
    else if (super == false && sub == false)
        a.vertical = TFontAttributes::Normal;
    // An empty field leaves its value unset. Otherwise only whole numbers from -1584 to 1584 pass.
    auto points = [&](QLineEdit *field, std::optional<int> *value) {
        const QString text = field->text().trimmed();
        if (text.isEmpty())
            return true;
        bool ok = false;
        const int n = text.toInt(&ok);
        // RTF keeps these in twips and half-points: a sane range of each.
        if (!ok || n < -1584 || n > 1584)
            return fail(m_pages->widget(1), field, QStringLiteral("'%1' is not a valid integer value."));
        *value = n;
        return true;
    };
    // Spacing is checked before location, so only the first bad field is reported, and into is
    // left untouched.
    if (!points(m_spacing, &a.spacing) || !points(m_location, &a.position))
        return false;
    *into = a;
    return true;
}

void TfrmFontDlg::accept()
{
    // Everything is checked before anything is set, so a bad field leaves
    // the text as it was and the dialog open to mend it.
    if (read(&m_chosen))
        QDialog::accept();
}
