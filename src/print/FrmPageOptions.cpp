/*
 * Builds a three-tab dialog over a TPrintSettings reference: the constructor copies the settings
 * into widgets, the widgets hold every edit while the dialog runs, and apply writes them all back
 * in one pass. Header and footer texts travel as "|"-joined strings of three parts, which are
 * split into the six rows of the location list and joined again by apply. The editable format box
 * always edits the text of the current row, kept in step by two signal connections. Chosen fonts
 * live only on the two sample labels until apply stores them, and the borders picture is redrawn
 * whenever a border box is toggled.
 */
#include "FrmPageOptions.h"

#include "PrintMacros.h"
#include "RichPrinter.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Turns stored font settings into a QFont for a sample label; a stored size below 1 is raised to
// 1, so setPointSize never gets zero or a negative value.
QFont screenFont(const TPrintFontSettings &f)
{
    QFont font(f.Name);
    font.setPointSize(qMax(1, f.Size));
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    return font;
}

void storeFont(const QFont &font, TPrintFontSettings &f)
{
    f.Name = font.family();
    // pointSize is -1 for a font sized in pixels, so the stored size is then kept rather than
    // overwritten.
    f.Size = font.pointSize() > 0 ? font.pointSize() : f.Size;
    f.Bold = font.bold();
    f.Italic = font.italic();
    f.Underline = font.underline();
    f.StrikeOut = font.strikeOut();
}

// Always yields exactly three parts: a line with fewer "|" separators is padded with empty strings
// and parts past the third are dropped, e.g. "a|b" gives a, b, "" and "a|b|c|d" gives a, b, c, so
// apply writes back only three.
QStringList threeParts(const QString &line)
{
    QStringList parts = line.split(QLatin1Char('|'));
    while (parts.size() < 3)
        parts << QString();
    return parts.mid(0, 3);
}

} // namespace

// The order of these codes is the order of cbDate's items; the constructor and apply map between
// item index and code through this list, so the two must stay in the same order.
const QStringList &TfrmPageOptions::dateCodes()
{
    static const QStringList codes = {QStringLiteral("ddddd"), QStringLiteral("dddddd"), QStringLiteral("yyyy-mm-dd")};
    return codes;
}

// Same index-to-code rule as dateCodes, for cbTime's items.
const QStringList &TfrmPageOptions::timeCodes()
{
    static const QStringList codes = {QStringLiteral("t"), QStringLiteral("tt")};
    return codes;
}

TfrmPageOptions::TfrmPageOptions(TPrintSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmPageOptions"));
    setWindowTitle(QStringLiteral("Page"));
    auto *tabs = new QTabWidget(this);

    // Header and footer.
    auto *texts = new QWidget(tabs);
    auto *tl = new QGridLayout(texts);
    lvLocations = new QTreeWidget(texts);
    lvLocations->setObjectName(QStringLiteral("lvLocations"));
    lvLocations->setHeaderLabels({QStringLiteral("Location"), QStringLiteral("Format")});
    lvLocations->setRootIsDecorated(false);
    lvLocations->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    const QStringList header = threeParts(settings.Header), footer = threeParts(settings.Footer);
    const char *const places[] = {"Left ", "Middle ", "Right "};
    // Rows 0 to 2 are the header's left, middle and right parts and rows 3 to 5 the footer's;
    // apply reads the rows back by the same indices, so this row order is fixed.
    for (int i = 0; i < 6; ++i) {
        auto *row = new QTreeWidgetItem(lvLocations);
        row->setText(0, QLatin1String(places[i % 3]) + QLatin1String(i < 3 ? "header" : "footer"));
        row->setText(1, i < 3 ? header.at(i) : footer.at(i - 3));
    }
    cbFormat = new QComboBox(texts);
    cbFormat->setObjectName(QStringLiteral("cbFormat"));
    // Editable so any format text can be typed; NoInsert keeps typed texts out of the preset list.
    cbFormat->setEditable(true);
    cbFormat->setInsertPolicy(QComboBox::NoInsert);
    cbFormat->addItems({QStringLiteral("{$TITLE}"), QStringLiteral("{$PAGE}"), QStringLiteral("{$DATE}"),
                        QStringLiteral("{$TIME}"), QStringLiteral("{$DATE} {$TIME}"), QStringLiteral("Page {$PAGE}"),
                        QStringLiteral("Date: {$DATE}"), QStringLiteral("Time: {$TIME}"),
                        QStringLiteral("File: {$TITLE}")});
    auto *formatLabel = new QLabel(QStringLiteral("F&ormat:"), texts);
    formatLabel->setBuddy(cbFormat);
    lblHeaderSample = new QLabel(QStringLiteral("AaBbYyZz"), texts);
    lblFooterSample = new QLabel(QStringLiteral("AaBbYyZz"), texts);
    lblHeaderSample->setFont(screenFont(settings.HeaderFont));
    lblFooterSample->setFont(screenFont(settings.FooterFont));
    auto *headerFont = new QPushButton(QStringLiteral("&Header Font..."), texts);
    auto *footerFont = new QPushButton(QStringLiteral("&Footer Font..."), texts);
    chkSuppressHeader = new QCheckBox(QStringLiteral("Suppress hea&der on first page"), texts);
    chkSuppressFooter = new QCheckBox(QStringLiteral("Suppress foot&er on first page"), texts);
    // The settings store whether the first page shows a header or footer, while the boxes show the
    // opposite, suppression, hence the negation here and in apply.
    chkSuppressHeader->setChecked(!settings.FirstPageHeader);
    chkSuppressFooter->setChecked(!settings.FirstPageFooter);
    tl->addWidget(lvLocations, 0, 0, 1, 3);
    tl->addWidget(formatLabel, 1, 0);
    tl->addWidget(cbFormat, 1, 1, 1, 2);
    tl->addWidget(headerFont, 2, 0);
    tl->addWidget(lblHeaderSample, 2, 1);
    tl->addWidget(chkSuppressHeader, 2, 2);
    tl->addWidget(footerFont, 3, 0);
    tl->addWidget(lblFooterSample, 3, 1);
    tl->addWidget(chkSuppressFooter, 3, 2);
    tabs->addTab(texts, QStringLiteral("Header && Footer"));

    // Formats of the macros.
    auto *formats = new QWidget(tabs);
    auto *fl = new QGridLayout(formats);
    // Every sample is rendered from this one fixed moment, so each item shows the shape of its
    // code rather than the current date or time.
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    cbDate = new QComboBox(formats);
    cbTime = new QComboBox(formats);
    cbPageNumbers = new QComboBox(formats);
    cbDate->setObjectName(QStringLiteral("cbDate"));
    cbTime->setObjectName(QStringLiteral("cbTime"));
    cbPageNumbers->setObjectName(QStringLiteral("cbPageNumbers"));
    for (const QString &code : dateCodes())
        cbDate->addItem(printmacros::dateText(zero, code));
    for (const QString &code : timeCodes())
        cbTime->addItem(printmacros::timeText(zero, code));
    // indexOf gives -1 for a stored code not in the list, which leaves the box with no current
    // item; apply then keeps the stored code.
    cbDate->setCurrentIndex(int(dateCodes().indexOf(settings.DateFormat)));
    cbTime->setCurrentIndex(int(timeCodes().indexOf(settings.TimeFormat)));
    cbPageNumbers->addItems({QStringLiteral("1, 2, 3, 4, 5, 6, 7, ..."), QStringLiteral("a, b, c, d, e, f, g, ..."),
                             QStringLiteral("A, B, C, D, E, F, G, ..."), QStringLiteral("i, ii, iii, iv, v, vi, vii, ..."),
                             QStringLiteral("I, II, III, IV, V, VI, VII, ...")});
    // Clamped to 0 to 4, the indices of the five styles, so an out-of-range stored value selects
    // the first or last style.
    cbPageNumbers->setCurrentIndex(qBound(0, settings.PageNumberFormat, 4));
    edStartNumber = new QSpinBox(formats);
    edStartNumber->setObjectName(QStringLiteral("edStartNumber"));
    edStartNumber->setRange(-999999, 999999);
    // PageNumberOffset is stored as the start number minus one: an offset of 0 shows 1 here, and
    // apply subtracts the 1 again.
    edStartNumber->setValue(settings.PageNumberOffset + 1);
    // Each label's access key takes the focus to its field.
    const std::pair<const char *, QWidget *> fields[] = {{"&Date:", cbDate},
                                                         {"&Time:", cbTime},
                                                         {"&Page numbers:", cbPageNumbers},
                                                         {"&Start page numbering from:", edStartNumber}};
    int row = 0;
    // Labels go in column 0 and their fields in column 1, one row each, in the order of the fields
    // array.
    for (const auto &[caption, field] : fields) {
        auto *label = new QLabel(QString::fromLatin1(caption), formats);
        label->setBuddy(field);
        fl->addWidget(label, row, 0);
        fl->addWidget(field, row, 1);
        ++row;
    }
    // Row 4, below the four fields, takes all spare height so the fields stay packed at the top.
    fl->setRowStretch(4, 1);
    tabs->addTab(formats, QStringLiteral("Formats"));

    // Borders.
    auto *borders = new QWidget(tabs);
    auto *bl = new QGridLayout(borders);
    chkLeft = new QCheckBox(QStringLiteral("&Left"), borders);
    chkRight = new QCheckBox(QStringLiteral("&Right"), borders);
    chkTop = new QCheckBox(QStringLiteral("&Top"), borders);
    chkBottom = new QCheckBox(QStringLiteral("&Bottom"), borders);
    chkLeft->setChecked(settings.BorderLeft);
    chkRight->setChecked(settings.BorderRight);
    chkTop->setChecked(settings.BorderTop);
    chkBottom->setChecked(settings.BorderBottom);
    imgBorders = new QLabel(borders);
    // drawBorders sizes its pixmap from this label, so the picture's proportions follow this fixed
    // size.
    imgBorders->setFixedSize(90, 120);
    bl->addWidget(chkTop, 0, 1, Qt::AlignHCenter);
    bl->addWidget(chkLeft, 1, 0);
    bl->addWidget(imgBorders, 1, 1, Qt::AlignCenter);
    bl->addWidget(chkRight, 1, 2);
    bl->addWidget(chkBottom, 2, 1, Qt::AlignHCenter);
    tabs->addTab(borders, QStringLiteral("Borders"));
    // Each toggle redraws the picture; the direct call below draws it once before any toggle
    // happens.
    for (QCheckBox *box : {chkLeft, chkRight, chkTop, chkBottom})
        connect(box, &QCheckBox::toggled, this, &TfrmPageOptions::drawBorders);
    drawBorders();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    // The blocker keeps editTextChanged from firing while a row's text is loaded, so loading does
    // not run the write-back handler below.
    connect(lvLocations, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item) {
            const QSignalBlocker block(cbFormat);
            cbFormat->setEditText(item->text(1));
        }
    });
    // Every keystroke or pick in the box goes straight into the current row, so nothing is lost
    // when another row is selected.
    connect(cbFormat, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (QTreeWidgetItem *item = lvLocations->currentItem())
            item->setText(1, text);
    });
    connect(headerFont, &QPushButton::clicked, this, [this] { pickFont(lblHeaderSample); });
    connect(footerFont, &QPushButton::clicked, this, [this] { pickFont(lblFooterSample); });
    // Selecting the first row fires currentItemChanged, already connected above, which loads that
    // row's text into the format box.
    lvLocations->setCurrentItem(lvLocations->topLevelItem(0));
    lvLocations->setFocus();
}

// The sample label's font is the dialog's working copy of the font; a cancelled font dialog leaves
// it unchanged.
void TfrmPageOptions::pickFont(QLabel *sample)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, sample->font(), this);
    if (ok)
        sample->setFont(font);
}

// Paints a small page into a pixmap of the label's size: a white sheet inset 8 pixels at the sides
// and 4 at top and bottom, grey lines standing for text, and a 2-pixel black line for each checked
// border.
void TfrmPageOptions::drawBorders()
{
    QPixmap page(imgBorders->size());
    page.fill(Qt::transparent);
    QPainter p(&page);
    const QRect sheet = page.rect().adjusted(8, 4, -8, -4);
    p.fillRect(sheet, Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(sheet.adjusted(0, 0, -1, -1));
    // With the 90 by 120 label the sheet spans y 4 to 115, so grey lines are drawn at y 20, 26 and
    // so on up to 98, from x 22 to 67.
    for (int y = sheet.top() + 16; y < sheet.bottom() - 14; y += 6)
        p.drawLine(sheet.left() + 14, y, sheet.right() - 14, y);
    p.setPen(QPen(Qt::black, 2));
    // The border lines sit 9 pixels inside the sheet's edge, around the grey text lines.
    const QRect box = sheet.adjusted(9, 9, -9, -9);
    if (chkTop->isChecked())
        p.drawLine(box.topLeft(), box.topRight());
    if (chkBottom->isChecked())
        p.drawLine(box.bottomLeft(), box.bottomRight());
    if (chkLeft->isChecked())
        p.drawLine(box.topLeft(), box.bottomLeft());
    if (chkRight->isChecked())
        p.drawLine(box.topRight(), box.bottomRight());
    // Painting is ended before the pixmap is handed to the label.
    p.end();
    imgBorders->setPixmap(page);
}

// Settings change only in this method; until it runs, every edit lives in the widgets alone.
bool TfrmPageOptions::apply()
{
    QStringList parts;
    // Rows 0 to 2 become the header and rows 3 to 5 the footer, each joined with "|"; e.g. rows
    // "a", "", "b" give "a||b".
    for (int i = 0; i < 6; ++i)
        parts << lvLocations->topLevelItem(i)->text(1);
    m_settings.Header = parts.mid(0, 3).join(QLatin1Char('|'));
    m_settings.Footer = parts.mid(3, 3).join(QLatin1Char('|'));
    // The cell formats are reset to three full-width cells, left, centred and right, whatever
    // formats were stored before.
    m_settings.HeaderFormat = QStringLiteral("<|^|>");
    m_settings.FooterFormat = QStringLiteral("<|^|>");
    storeFont(lblHeaderSample->font(), m_settings.HeaderFont);
    storeFont(lblFooterSample->font(), m_settings.FooterFont);
    m_settings.FirstPageHeader = !chkSuppressHeader->isChecked();
    m_settings.FirstPageFooter = !chkSuppressFooter->isChecked();
    // A stored code that is not offered stays as it is unless another is chosen.
    if (cbDate->currentIndex() >= 0)
        m_settings.DateFormat = dateCodes().at(cbDate->currentIndex());
    if (cbTime->currentIndex() >= 0)
        m_settings.TimeFormat = timeCodes().at(cbTime->currentIndex());
    // Stored as the chosen style's index, 0 to 4.
    m_settings.PageNumberFormat = cbPageNumbers->currentIndex();
    m_settings.PageNumberOffset = edStartNumber->value() - 1;
    m_settings.BorderLeft = chkLeft->isChecked();
    m_settings.BorderRight = chkRight->isChecked();
    m_settings.BorderTop = chkTop->isChecked();
    m_settings.BorderBottom = chkBottom->isChecked();
    // No field is ever rejected, so the result is always true.
    return true;
}
