/*
 * Builds the format bar's font name and size boxes and binds the character and paragraph
 * formatting actions, with drop-down menus for colours, line spacing, numbering and underline.
 * Edits go through changeCharacters or changeParagraphs. These act on the active document's
 * editor, refuse while that document is updating its controls, and emit formattingChanged. refresh
 * works the other way: it reads the attributes at the caret into check states and boxes while
 * holding the document's controls. The recent-fonts list in the settings feeds the font name box,
 * which fillFontNames rebuilds whenever rememberFont changes the list.
 */
#include "FormatBar.h"

#include "app/docking/DockableForm.h"
#include "DocumentSet.h"
#include "commands/ActionList.h"
#include "commands/SmallCommands.h"
#include "editor/RichEditPro.h"
#include "editor/TextProperties.h"
#include "editor/anlRuler.h"
#include "settings/Settings.h"
#include "textops/NumberingRules.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QGridLayout>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Paints each font name in its own font, followed by a sample, when the
// "FontPreview" setting is on.
class TFontNameDelegate : public QStyledItemDelegate
{
public:
    // sample is called on every paint, so the preview follows the current selection without the
    // delegate knowing about documents.
    TFontNameDelegate(const TSettings &settings, std::function<QString()> sample, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_settings(settings)
        , m_sample(std::move(sample))
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString family = index.data().toString();
        // With preview off, or for a row with no text, the default painting is used.
        if (!m_settings.FontPreview || family.isEmpty())
            return QStyledItemDelegate::paint(painter, option, index);
        // The base class paints the background, selection and focus with the text removed, so only
        // the family name drawn below appears.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        QStyledItemDelegate::paint(painter, plain, index);
        QFont font(family);
        // Names are drawn 15% larger than the list's font, e.g. a 9 pt list shows them at 10.35
        // pt.
        font.setPointSizeF(option.font.pointSizeF() * 1.15);
        painter->save();
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : option.palette.text().color());
        // The name is drawn at the left and the sample at the right of the same rectangle, 4 px in
        // from each side.
        const QRect r = option.rect.adjusted(4, 0, -4, 0);
        painter->setFont(font);
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, family);
        const QString sample = m_sample();
        painter->setPen(option.palette.placeholderText().color());
        // The sample is drawn in the family's own font and the placeholder colour. It gets at most
        // half the row's width and is cut with an ellipsis.
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignRight,
                          QFontMetrics(font).elidedText(sample, Qt::ElideRight, r.width() / 2));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // With preview on, rows are at least one and a half times the font height, e.g. 16 px text
        // gives 24 px rows.
        if (m_settings.FontPreview)
            size.setHeight(qMax(size.height(), QFontMetrics(option.font).height() * 3 / 2));
        // At least 360 px wide, leaving room for both the name and the sample.
        size.setWidth(qMax(size.width(), 360));
        return size;
    }

private:
    const TSettings &m_settings;
    std::function<QString()> m_sample;
};

// The size box is filled for the chosen font each time it opens.
class TFontSizeBox : public QComboBox
{
public:
    // Called just before the list opens; the format bar sets it to refill the sizes.
    std::function<void()> beforePopup;
    using QComboBox::QComboBox;
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// Paints a 20×4 px bar of the colour along the bottom of a 22×22 copy of the icon. A null pixmap
// is replaced by a transparent one, which then shows only the bar.
QIcon colorBarIcon(const QIcon &base, const QColor &bar)
{
    QPixmap pm = base.pixmap(22, 22);
    if (pm.isNull()) {
        pm = QPixmap(22, 22);
        pm.fill(Qt::transparent);
    }
    QPainter p(&pm);
    p.fillRect(QRect(1, 18, 20, 4), bar);
    return QIcon(pm);
}

// Twenty colours, which colorMenu lays out five to a row, i.e. in four rows.
const QList<QColor> kPalette = {
    Qt::black, Qt::darkGray, Qt::gray, Qt::lightGray, Qt::white, Qt::darkRed, Qt::red, QColor(255, 128, 0),
    Qt::yellow, Qt::darkYellow, Qt::darkGreen, Qt::green, Qt::darkCyan, Qt::cyan, Qt::darkBlue, Qt::blue,
    Qt::darkMagenta, Qt::magenta, QColor(128, 64, 0), QColor(255, 192, 203),
};

} // namespace

TFormatBar::TFormatBar(QWidget *window, TActionList *actions, TDocumentSet *documents, TSettings &settings)
    : QObject(window)
    , m_window(window)
    , m_actions(actions)
    , m_documents(documents)
    , m_settings(settings)
    , m_fontName(new QComboBox(window))
    , m_fontSize(new TFontSizeBox(window))
{
    m_fontName->setObjectName(QStringLiteral("cmbFontName"));
    m_fontName->setToolTip(QStringLiteral("Font"));
    m_fontName->setEditable(true);
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    // Sizes below are given for 96 dpi and scaled by the window's logical dpi, e.g. 144 dpi gives
    // a scale of 1.5.
    const qreal scale = window->logicalDpiX() / 96.0;
    // For any positive scale the qMin picks the 143 px width, e.g. 215 px at scale 1.5. The popup
    // list is at least 195 px scaled.
    m_fontName->setFixedWidth(qMin(qRound(143 * scale), qRound(158 * scale)));
    m_fontName->view()->setMinimumWidth(qRound(195 * scale));
    // The sample is the trimmed selection, or else the word at the caret. Line breaks become
    // spaces so it stays on one row. With no document or no text it falls back to a fixed sample.
    m_fontName->setItemDelegate(new TFontNameDelegate(
        settings,
        [this] {
            TDockableForm *doc = active();
            QString sample = doc ? doc->Editor->selText().trimmed() : QString();
            if (sample.isEmpty() && doc)
                sample = doc->Editor->wordAtCaret();
            sample.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            return sample.isEmpty() ? QStringLiteral("AaBbYyZz") : sample;
        },
        m_fontName));
    // fillFontNames blocks the box's signals and runs before the connect, so filling never applies
    // a font.
    fillFontNames();
    // textActivated comes from the user choosing an entry or pressing Enter, not from
    // setCurrentText in refresh.
    connect(m_fontName, &QComboBox::textActivated, this, &TFormatBar::setFontName);

    m_fontSize->setObjectName(QStringLiteral("cmbFontSize"));
    m_fontSize->setToolTip(QStringLiteral("Font Size"));
    m_fontSize->setEditable(true);
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    // 47 px scaled plus a fixed 16 px, e.g. 86 px at scale 1.5.
    m_fontSize->setFixedWidth(qRound(47 * scale) + 16);
    // m_fontSize was created as a TFontSizeBox in the initialiser list, which is what this cast
    // relies on.
    static_cast<TFontSizeBox *>(m_fontSize)->beforePopup = [this] {
        // The shown size is kept across the refill and put back afterwards. Signals are blocked so
        // the refill does not apply a size. An empty name box falls back to Arial's sizes.
        const QString text = m_fontSize->currentText();
        QSignalBlocker quiet(m_fontSize);
        m_fontSize->clear();
        const QString family = m_fontName->currentText().isEmpty() ? QStringLiteral("Arial") : m_fontName->currentText();
        for (int size : sizesFor(family))
            m_fontSize->addItem(QString::number(size));
        m_fontSize->setCurrentText(text);
    };
    connect(m_fontSize, &QComboBox::textActivated, this, [this](const QString &text) { setFontSizeText(text); });

    const struct {
        const char *name;
        int flag;
    } styles[] = {{"EditBold", TCharAttributes::Bold},
                  {"EditItalic", TCharAttributes::Italic},
                  {"EditUnderLine", TCharAttributes::Underline},
                  {"EditStrikeOut", TCharAttributes::StrikeOut}};
    // The name and flag are copied into each lambda, because the table is local to the
    // constructor.
    for (const auto &s : styles) {
        const QString name = QLatin1String(s.name);
        const int flag = s.flag;
        actions->bind(name, [this, name, flag] { setStyleFlag(flag, m_actions->action(name)->isChecked()); });
    }
    // A QActionGroup is exclusive by default, so checking one alignment action unchecks the other
    // three.
    auto *alignGroup = new QActionGroup(this);
    const struct {
        const char *name;
        TParaAlignment alignment;
    } aligns[] = {{"EditAlignLeft", TParaAlignment::Left},
                  {"EditCenter", TParaAlignment::Centre},
                  {"EditAlignRight", TParaAlignment::Right},
                  {"EditJustify", TParaAlignment::Justify}};
    for (const auto &a : aligns) {
        const TParaAlignment alignment = a.alignment;
        alignGroup->addAction(actions->bind(QLatin1String(a.name), [this, alignment] { setAlignment(alignment); }));
    }
    // The Bullets button switches only between bullets and no numbering; the other styles come
    // from the numbering menu.
    actions->bind(QStringLiteral("EditBullets"), [this] {
        setNumbering(m_actions->action("EditBullets")->isChecked() ? TNumberingStyle::Bullet : TNumberingStyle::None);
    });
    actions->bind(QStringLiteral("EditIncrease"), [this] { stepIndent(true); });
    actions->bind(QStringLiteral("EditDecrease"), [this] { stepIndent(false); });
    // Sub- and superscript toggle: back to normal when the text already is so.
    const struct {
        const char *name;
        int vertical;
        QTextCharFormat::VerticalAlignment alignment;
    } verticals[] = {{"FormatSubscript", 1, QTextCharFormat::AlignSubScript},
                     {"FormatSuperscript", 2, QTextCharFormat::AlignSuperScript}};
    for (const auto &v : verticals) {
        const int vertical = v.vertical;
        const auto alignment = v.alignment;
        actions->bind(QLatin1String(v.name), [this, vertical, alignment] {
            TDockableForm *doc = active();
            if (!doc)
                return;
            // Pressing Subscript on subscript text sets it back to normal. Pressing it on
            // superscript text switches it to subscript.
            const bool already = TCharAttributes::from(doc->Editor->currentAttributes()).vertical == vertical;
            QTextCharFormat f;
            f.setVerticalAlignment(already ? QTextCharFormat::AlignNormal : alignment);
            changeCharacters(f);
        });
    }
    // Protected text refuses typing; commands still change it.
    actions->bind(QStringLiteral("EditProtected"), [this] {
        TDockableForm *doc = active();
        if (!doc)
            return;
        QTextCharFormat f;
        // The flag is the opposite of the protection in the current attributes.
        f.setProperty(textprop::Protected, !TCharAttributes::from(doc->Editor->currentAttributes()).isProtected);
        changeCharacters(f);
    });
    // The sub- and superscript check marks are set only as the Format menu opens; refresh does not
    // touch them.
    if (QMenu *format = actions->menu(QStringLiteral("FormatMenu")))
        connect(format, &QMenu::aboutToShow, this, [this] {
            TDockableForm *doc = active();
            const int vertical = doc ? TCharAttributes::from(doc->Editor->currentAttributes()).vertical : 0;
            m_actions->action("FormatSubscript")->setChecked(vertical == 1);
            m_actions->action("FormatSuperscript")->setChecked(vertical == 2);
        });

    m_fontColors = colorMenu(false);
    m_markColors = colorMenu(true);
    // Both font colour commands reapply the last colour chosen. That colour starts as an invalid
    // QColor, i.e. the automatic colour.
    actions->bind(QStringLiteral("EditFontColor"), [this] { setTextColor(m_textColor); });
    actions->bind(QStringLiteral("EditFontColor2"), [this] { setTextColor(m_textColor); });
    actions->bind(QStringLiteral("EditMark"), [this] { setMarkColor(m_markColor); });
    // The mark colour starts as yellow, and its button shows that from the start.
    m_markColor = Qt::yellow;
    m_actions->action("EditMark")->setIcon(colorBarIcon(m_actions->action("EditMark")->icon(), m_markColor));

    m_spacing = new QMenu(window);
    const struct {
        const char *text;
        TLineSpacingRule rule;
    } spacings[] = {{"1.0", TLineSpacingRule::Single},
                    {"1.5", TLineSpacingRule::OneAndHalf},
                    {"2.0", TLineSpacingRule::Double}};
    for (const auto &sp : spacings) {
        const TLineSpacingRule rule = sp.rule;
        // Each entry sets its rule and sets lineSpacing to 0.
        QAction *entry = m_spacing->addAction(QString::fromLatin1(sp.text), this, [this, rule] {
            changeParagraphs([rule](TParaAttributes &p) {
                p.lineSpacingRule = rule;
                p.lineSpacing = 0;
            });
        });
        entry->setCheckable(true);
        // The entry stores partNumber(rule) so the aboutToShow handler can match it against the
        // paragraph's rule.
        entry->setData(partNumber(rule));
    }
    m_spacing->addAction(QStringLiteral("More..."), this, [this] { m_actions->action("EditParagraph")->trigger(); });
    // The entry of the paragraph's rule is marked; none for at least, exactly and multiple.
    connect(m_spacing, &QMenu::aboutToShow, this, [this] {
        TDockableForm *doc = active();
        // -1, used when there is no document, matches no entry, so nothing is checked.
        const int rule = doc ? partNumber(doc->Editor->paraAttributes().lineSpacingRule) : -1;
        for (QAction *a : m_spacing->actions())
            if (a->isCheckable())
                a->setChecked(a->data().toInt() == rule);
    });
    // The button itself: pressed one and a half lines, released single.
    actions->bind(QStringLiteral("EditLineSpacing"), [this] {
        const bool pressed = m_actions->action("EditLineSpacing")->isChecked();
        changeParagraphs([pressed](TParaAttributes &p) {
            p.lineSpacingRule = pressed ? TLineSpacingRule::OneAndHalf : TLineSpacingRule::Single;
            p.lineSpacing = 0;
        });
    });

    m_numbering = new QMenu(window);
    const struct {
        const char *text;
        TNumberingStyle numbering;
    } numberings[] = {{"&None", TNumberingStyle::None},
                      {"&Bullets", TNumberingStyle::Bullet},
                      {"&Arabic Numbers", TNumberingStyle::Arabic},
                      {"&Letters", TNumberingStyle::LowerLetters},
                      {"&Roman Numerals", TNumberingStyle::LowerRoman}};
    for (const auto &n : numberings) {
        const TNumberingStyle numbering = n.numbering;
        QAction *entry = m_numbering->addAction(QString::fromLatin1(n.text), this, [this, numbering] {
            changeParagraphs([numbering](TParaAttributes &p) { numbering::choose(p, numbering); });
        });
        entry->setCheckable(true);
        entry->setData(partNumber(numbering));
    }
    // "More Styles..." only emits a signal; whoever owns the bar opens the styles dialog.
    m_numbering->addAction(QStringLiteral("More Styles..."), this, &TFormatBar::numberingStylesRequested);

    m_underline = new QMenu(window);
    const struct {
        const char *text;
        TUnderlineStyle style;
    } underlines[] = {{"&None", TUnderlineStyle::None},
                      {"&Regular", TUnderlineStyle::Single},
                      {"&Bold", TUnderlineStyle::Thick},
                      {"&Dotted", TUnderlineStyle::Dotted},
                      {"&Wave", TUnderlineStyle::Wave}};
    for (const auto &u : underlines) {
        const auto style = u.style;
        QAction *entry = m_underline->addAction(QString::fromLatin1(u.text), this, [this, style] {
            QTextCharFormat f;
            // formatqt::setUnderline fills in the chosen style, and changeCharacters merges it
            // into the text.
            formatqt::setUnderline(f, style);
            changeCharacters(f);
        });
        entry->setCheckable(true);
        entry->setData(partNumber(style));
    }
    // The entry of what the text has now is marked as a menu opens.
    auto markNumbering = [this] {
        TDockableForm *doc = active();
        // The paragraph's numbering is mapped through submenuEntry before matching, because only
        // the five listed styles have entries.
        const TNumberingStyle now =
            numbering::submenuEntry(doc ? doc->Editor->paraAttributes().numbering : TNumberingStyle::None);
        for (QAction *a : m_numbering->actions())
            if (a->isCheckable())
                a->setChecked(a->data().toInt() == partNumber(now));
    };
    auto markUnderline = [this] {
        TDockableForm *doc = active();
        const TUnderlineStyle now = doc ? formatqt::underlineOf(doc->Editor->currentAttributes()) : TUnderlineStyle::None;
        // Every underline entry is checkable, so unlike the numbering menu no isCheckable test is
        // needed.
        for (QAction *a : m_underline->actions())
            a->setChecked(a->data().toInt() == partNumber(now));
    };
    connect(m_numbering, &QMenu::aboutToShow, this, markNumbering);
    connect(m_underline, &QMenu::aboutToShow, this, markUnderline);
    if (QMenu *sub = actions->menu(QStringLiteral("FormatNumberingMenu"))) {
        // The same QAction objects go into the Format submenus, so the drop-downs and the menus
        // share entries and check states. Each menu marks them as it opens.
        sub->addActions(m_numbering->actions());
        connect(sub, &QMenu::aboutToShow, this, markNumbering);
    }
    if (QMenu *sub = actions->menu(QStringLiteral("FormatUnderlineMenu"))) {
        sub->addActions(m_underline->actions());
        connect(sub, &QMenu::aboutToShow, this, markUnderline);
    }
}

TDockableForm *TFormatBar::active() const
{
    // Null when no document is active.
    return m_documents->ActiveDocument();
}

QMenu *TFormatBar::dropDownFor(const QString &command) const
{
    // Both font colour commands share one menu. An unknown command gets nullptr, i.e. no
    // drop-down.
    if (command == QLatin1String("EditFontColor") || command == QLatin1String("EditFontColor2"))
        return m_fontColors;
    if (command == QLatin1String("EditMark"))
        return m_markColors;
    if (command == QLatin1String("EditLineSpacing"))
        return m_spacing;
    if (command == QLatin1String("EditBullets"))
        return m_numbering;
    if (command == QLatin1String("EditUnderLine"))
        return m_underline;
    return nullptr;
}

QMenu *TFormatBar::colorMenu(bool mark)
{
    auto *menu = new QMenu(m_window);
    // The first entry applies the invalid colour: automatic for text, none for the mark.
    menu->addAction(mark ? QStringLiteral("None") : QStringLiteral("Default Color"), this,
                    [this, mark] { mark ? setMarkColor(QColor()) : setTextColor(QColor()); });
    auto *grid = new QWidget(menu);
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < kPalette.size(); ++i) {
        auto *swatch = new QToolButton(grid);
        const QColor color = kPalette[i];
        swatch->setFixedSize(18, 18);
        swatch->setAutoRaise(true);
        swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid palette(mid); }")
                                  .arg(color.name()));
        swatch->setToolTip(color.name());
        // The menu is closed by hand, since a click on a widget inside a QWidgetAction does not
        // close the menu.
        connect(swatch, &QToolButton::clicked, this, [this, mark, color, menu] {
            menu->close();
            mark ? setMarkColor(color) : setTextColor(color);
        });
        // Five swatches to a row, e.g. swatch 7 goes to row 1, column 2.
        layout->addWidget(swatch, i / 5, i % 5);
    }
    auto *holder = new QWidgetAction(menu);
    holder->setDefaultWidget(grid);
    menu->addAction(holder);
    menu->addSeparator();
    menu->addAction(QStringLiteral("More Colors..."), this, [this, mark] {
        // The dialog starts from the current colour of its kind. Cancel returns an invalid colour,
        // which is ignored here rather than taken as automatic.
        const QColor chosen = QColorDialog::getColor(mark ? m_markColor : m_textColor, m_window);
        if (chosen.isValid())
            mark ? setMarkColor(chosen) : setTextColor(chosen);
    });
    return menu;
}

void TFormatBar::fillFontNames()
{
    // The current text is restored after the box is cleared, with signals blocked so no font is
    // applied.
    const QString current = m_fontName->currentText();
    QSignalBlocker quiet(m_fontName);
    m_fontName->clear();
    for (const QString &name : std::as_const(m_settings.MRUFonts))
        m_fontName->addItem(name);
    // The separator is added only when there are recent fonts. A recent font appears both above it
    // and again among all families.
    if (!m_settings.MRUFonts.isEmpty())
        m_fontName->insertSeparator(m_fontName->count());
    m_fontName->addItems(QFontDatabase::families());
    m_fontName->setCurrentText(current);
}

void TFormatBar::rememberFont(const QString &name)
{
    // removeAll and then prepend move a font already in the list to the front instead of listing
    // it twice. The list is then trimmed from the end, dropping the oldest.
    m_settings.MRUFonts.removeAll(name);
    m_settings.MRUFonts.prepend(name);
    while (m_settings.MRUFonts.size() > settings::MaxMRUFonts)
        m_settings.MRUFonts.removeLast();
    fillFontNames();
}

QList<int> TFormatBar::sizesFor(const QString &family)
{
    // Scalable fonts get the standard list. Other fonts get their own sizes, sorted and without
    // repeats, or the standard list when the database gives none.
    if (QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isScalable(family))
        return smallcmd::scalableFontSizes();
    QList<int> sizes = QFontDatabase::pointSizes(family);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes.isEmpty() ? smallcmd::scalableFontSizes() : sizes;
}

void TFormatBar::refresh(TDockableForm *doc)
{
    if (!doc)
        return;
    // hold keeps the document's updatingControls() true until this function returns. Any
    // changeCharacters or changeParagraphs reached from the updates below therefore does nothing.
    const auto hold = doc->holdControls();
    const TCharAttributes a = TCharAttributes::from(doc->Editor->currentAttributes());
    m_actions->action("EditBold")->setChecked(a.style & TCharAttributes::Bold);
    m_actions->action("EditItalic")->setChecked(a.style & TCharAttributes::Italic);
    m_actions->action("EditUnderLine")->setChecked(a.style & TCharAttributes::Underline);
    m_actions->action("EditStrikeOut")->setChecked(a.style & TCharAttributes::StrikeOut);
    const TParaAttributes p = doc->Editor->paraAttributes();
    const char *const alignNames[] = {"EditAlignLeft", "EditAlignRight", "EditCenter", "EditJustify"};
    static_assert(std::size(alignNames) == size_t(TParaAlignment::Count));
    // The alignment value indexes alignNames, whose length the static_assert ties to
    // TParaAlignment::Count.
    m_actions->action(QLatin1String(alignNames[size_t(p.alignment)]))->setChecked(true);
    m_actions->action("EditBullets")->setChecked(p.numbering != TNumberingStyle::None);
    m_actions->action("EditLineSpacing")->setChecked(p.lineSpacingRule == TLineSpacingRule::OneAndHalf);
    {
        // Signals are blocked so setting the boxes' text does not apply a font or size.
        QSignalBlocker quietName(m_fontName), quietSize(m_fontSize);
        // Text without a font of its own shows in the document's default one.
        const QFont base = doc->Editor->document()->defaultFont();
        // Asked after every keystroke: the name box holds every installed
        // font, so it is only told when the name really changed.
        const QString name = a.name.isEmpty() ? base.family() : a.name;
        if (m_fontName->currentText() != name)
            m_fontName->setCurrentText(name);
        // A size of 0 or less means the text sets none, so the default font's size is shown. If
        // that is also unknown (pointSizeF is -1 for a pixel-sized font), the box is emptied.
        const double size = a.size > 0 ? a.size : base.pointSizeF();
        const QString sizeText = size > 0 ? QString::number(size) : QString();
        if (m_fontSize->currentText() != sizeText)
            m_fontSize->setCurrentText(sizeText);
    }
}

bool TFormatBar::changeCharacters(const QTextCharFormat &format)
{
    TDockableForm *doc = active();
    // Callers pass a format holding only the properties to change.
    if (!doc || doc->updatingControls())
        return false;
    doc->Editor->mergeCurrentAttributes(format);
    emit formattingChanged();
    return true;
}

bool TFormatBar::changeParagraphs(const std::function<void(TParaAttributes &)> &change)
{
    TDockableForm *doc = active();
    if (!doc || doc->updatingControls())
        return false;
    // The paragraph attributes are read, changed in a copy by change, and set back whole.
    TParaAttributes p = doc->Editor->paraAttributes();
    change(p);
    doc->Editor->setParaAttributes(p);
    emit formattingChanged();
    return true;
}

// Underline here is plain on or off; the styled underlines come from the underline menu. An
// unknown flag returns without changing anything.
void TFormatBar::setStyleFlag(int flag, bool on)
{
    QTextCharFormat f;
    switch (flag) {
    case TCharAttributes::Bold: f.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case TCharAttributes::Italic: f.setFontItalic(on); break;
    case TCharAttributes::Underline: f.setFontUnderline(on); break;
    case TCharAttributes::StrikeOut: f.setFontStrikeOut(on); break;
    default: return;
    }
    changeCharacters(f);
}

void TFormatBar::setAlignment(TParaAlignment alignment)
{
    changeParagraphs([alignment](TParaAttributes &p) { p.alignment = alignment; });
}

void TFormatBar::setNumbering(TNumberingStyle numbering)
{
    changeParagraphs([numbering](TParaAttributes &p) { p.numbering = numbering; });
}

void TFormatBar::setFontName(const QString &name)
{
    // An empty name, e.g. Enter on an empty box, is ignored.
    if (name.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({name});
    // The font is remembered only once it is applied. rememberFont refills the box, so the name is
    // set back afterwards.
    if (!changeCharacters(f))
        return;
    rememberFont(name);
    m_fontName->setCurrentText(name);
    // active() is not null here, because changeCharacters just succeeded.
    active()->Editor->setFocus();
}

bool TFormatBar::setFontSizeText(const QString &text)
{
    TDockableForm *doc = active();
    if (!doc || doc->updatingControls())
        return false;
    bool ok = false;
    // Only whole points pass: "10.5", 0 and negative numbers all get the error.
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size <= 0) {
        QMessageBox::critical(m_window, m_window->windowTitle(),
                              QStringLiteral("'%1' is not a valid integer value").arg(text));
        return false;
    }
    QTextCharFormat f;
    f.setFontPointSize(size);
    // Unlike a font name, a size is not remembered.
    changeCharacters(f);
    doc->Editor->setFocus();
    return true;
}

void TFormatBar::setTextColor(const QColor &color)
{
    // The colour and the button's icon change even with no document or while updating, so the
    // choice is kept for the next press.
    m_textColor = color;
    QAction *button = m_actions->action("EditFontColor");
    button->setIcon(colorBarIcon(QIcon::fromTheme(QStringLiteral("format-text-color")),
                                 color.isValid() ? color : m_window->palette().windowText().color()));
    TDockableForm *doc = active();
    if (!doc || doc->updatingControls())
        return;
    if (color.isValid()) {
        QTextCharFormat f;
        f.setForeground(color);
        changeCharacters(f);
        return;
    }
    // The automatic colour: the text's own colour is taken away.
    TCharAttributes a = doc->Editor->selAttributes();
    a.color = QColor();
    doc->Editor->setSelAttributes(a);
    emit formattingChanged();
}

void TFormatBar::setMarkColor(const QColor &color)
{
    // m_markColor and the icon change even when nothing is applied. "None" is sent as a NoBrush
    // background through changeCharacters.
    m_markColor = color;
    QAction *button = m_actions->action("EditMark");
    button->setIcon(colorBarIcon(QIcon::fromTheme(QStringLiteral("draw-highlight")),
                                 color.isValid() ? color : m_window->palette().base().color()));
    QTextCharFormat f;
    f.setBackground(color.isValid() ? QBrush(color) : QBrush(Qt::NoBrush));
    changeCharacters(f);
}

void TFormatBar::stepIndent(bool increase)
{
    TDockableForm *doc = active();
    // A pixelsPerPoint of 0 or less would make the division below meaningless, so nothing is
    // changed.
    if (!doc || doc->pixelsPerPoint() <= 0)
        return;
    // One step is the ruler distance turned from pixels into points, e.g. 48 px at 4/3 px per
    // point gives 36 pt.
    const double step = doc->Ruler->state().RulerDist / doc->pixelsPerPoint();
    TParaAttributes p = doc->Editor->paraAttributes();
    p.firstIndent = increase ? smallcmd::increasedIndent(p.firstIndent, step)
                             : smallcmd::decreasedIndent(p.firstIndent, p.leftIndent, step);
    doc->Editor->setParaAttributes(p);
    doc->selectionChanged();
    emit formattingChanged();
}
