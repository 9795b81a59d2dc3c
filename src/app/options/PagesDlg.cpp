/*
 * Builds the options dialog: one page per table entry, a tree of the table's nodes beside a stack
 * of pages, a banner and a button box. Each page sits at the index of its page number in m_pages
 * and the stack, and tree items carry that number as UserRole data. The constructor fills every
 * control from the settings; OK and Apply run applyOptions, which writes the table's controls,
 * then each page's apply with File Types last. OK and Cancel close only when every page's mayClose
 * agrees.
 */
#include "PagesDlg.h"

#include "BackupPage.h"
#include "BoundControls.h"
#include "DefaultFontPage.h"
#include "FileTypesPage.h"
#include "HighlightPage.h"
#include "IconsPage.h"
#include "SecurityPage.h"
#include "SignaturePage.h"
#include "ThemesPage.h"
#include "ToolbarsPage.h"
#include "ViewPage.h"

#include "common/DesktopOpen.h"
#include "common/Messages.h"
#include "common/Version.h"
#include "settings/OptionsTable.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel *noteLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TPagesDlg::TPagesDlg(TOptionsContext context, QWidget *parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_tree(new QTreeWidget(this))
    , m_banner(new QLabel(this))
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("PagesDlg"));
    setWindowTitle(QStringLiteral("Options"));
    const TSettings &s = m_context.settings;
    // Seeds the font sample shared by the View and Default Font pages from the saved font and
    // colours.
    m_sample.font = QFont(s.FontName, s.FontSize);
    m_sample.font.setBold(s.FontBold);
    m_sample.font.setItalic(s.FontItalic);
    m_sample.font.setUnderline(s.FontUnderline);
    m_sample.fontColor = s.FontColor;
    m_sample.background = s.Background;

    m_tree->setObjectName(QStringLiteral("tvPages"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setFixedWidth(170);
    m_banner->setObjectName(QStringLiteral("lblBanner"));
    QFont bannerFont = m_banner->font();
    bannerFont.setBold(true);
    // The banner text is bold and a quarter larger than the default font.
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.25);
    m_banner->setFont(bannerFont);
    m_banner->setAutoFillBackground(true);
    m_banner->setBackgroundRole(QPalette::Highlight);
    m_banner->setForegroundRole(QPalette::HighlightedText);
    m_banner->setContentsMargins(8, 4, 8, 4);

    // View, Icons and File Types are made before the loop because File Types is given the Icons
    // page; the loop then stores each at its own index.
    auto *view = new TViewPage(m_context, m_sample);
    auto *icons = new TIconsPage(m_context);
    auto *fileTypes = new TFileTypesPage(m_context, icons);
    // The switch keeps m_pages in page-number order; a page without its own class is a plain
    // TOptionsPage holding only its table controls.
    for (int i = 0; i < options::PageCount; ++i) {
        TOptionsPage *page = nullptr;
        switch (i) {
        case options::View: page = view; break;
        case options::Toolbars: page = new TToolbarsPage(m_context); break;
        case options::Themes: page = new TThemesPage(m_context); break;
        case options::Signature: page = new TSignaturePage(m_context); break;
        case options::Security: page = new TSecurityPage(m_context); break;
        case options::FileTypes: page = fileTypes; break;
        case options::Icons: page = icons; break;
        case options::BackupAutosave: page = new TBackupPage(m_context); break;
        case options::SyntaxHighlighting: page = new THighlightPage(m_context); break;
        case options::DefaultFont: page = new TDefaultFontPage(m_context, m_sample); break;
        default: page = new TOptionsPage(i, m_context); break;
        }
        page->setObjectName(QStringLiteral("Page%1").arg(i));
        m_pages << page;
    }
    // The few words some pages add to their table's controls.
    {
        auto *row = new QHBoxLayout;
        // Adds a disabled Port field after the Mail page's host field, located through the host
        // field's object name and its parent's layout.
        auto *label = new QLabel(QStringLiteral("&Port:"), m_pages[options::Mail]);
        auto *port = new QLineEdit(QStringLiteral("25"), m_pages[options::Mail]);
        port->setObjectName(QStringLiteral("edPort"));
        port->setEnabled(false);
        label->setEnabled(false);
        label->setBuddy(port);
        port->setMaximumWidth(60);
        row->addWidget(label);
        row->addWidget(port);
        row->addStretch(1);
        if (auto *connection = m_pages[options::Mail]->findChild<QLineEdit *>(QStringLiteral("edHost")))
            if (QWidget *box = connection->parentWidget(); box && box->layout())
                static_cast<QVBoxLayout *>(box->layout())->addLayout(row);
    }
    m_pages[options::Folders]->content()->addWidget(
        noteLabel(QStringLiteral("It is recommended that you restart Quillora after changing these settings"),
                  m_pages[options::Folders]));
    // Inserted at 0, so the note sits above that page's table controls.
    m_pages[options::ZoredeRidiz]->content()->insertWidget(
        0, noteLabel(QStringLiteral("ZoredeRidiz by FlashPeak offers words as you type them: when it is enabled, "
                                    "Quillora talks to the ZoredeRidiz server found at the location below."),
                     m_pages[options::ZoredeRidiz]));

    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < options::PageCount; ++i) {
        const options::PageNode &node = options::pages()[i];
        // A child's parent index must be lower than its own, since nodes[node.parent] is read
        // while the list is still being built.
        auto *item = node.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(nodes[node.parent]);
        item->setText(0, QLatin1String(node.text));
        item->setData(0, Qt::UserRole, i);
        nodes << item;
        // The trailing stretch keeps each page's controls at the top.
        m_pages[i]->content()->addStretch(1);
        m_stack->addWidget(m_pages[i]);
    }
    m_tree->expandAll();
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            showPage(item->data(0, Qt::UserRole).toInt());
    });

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *apply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::ApplyRole);
    QPushButton *help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    apply->setObjectName(QStringLiteral("btnApply"));
    help->setObjectName(QStringLiteral("btnHelp"));
    ok->setDefault(true);
    // OK goes to okClick rather than accept, so settings are applied and pages asked before
    // closing.
    connect(ok, &QPushButton::clicked, this, &TPagesDlg::okClick);
    connect(cancel, &QPushButton::clicked, this, &TPagesDlg::reject);
    connect(apply, &QPushButton::clicked, this, &TPagesDlg::applyClick);
    // Opens the help file beside the executable when it exists, otherwise the project's website.
    connect(help, &QPushButton::clicked, this, [] {
        const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/Quillora.chm");
        desktop::open(QFileInfo::exists(file) ? QUrl::fromLocalFile(file) : QUrl(QStringLiteral("https://quillora.org/")));
    });

    auto *right = new QVBoxLayout;
    right->addWidget(m_banner);
    right->addWidget(m_stack, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_tree);
    top->addLayout(right, 1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(buttons);
    resize(640, 470);

    // Filling waits until every page exists; selecting the first node then shows page 0 through
    // currentItemChanged.
    fillOptions();
    m_tree->setCurrentItem(nodes.first());
}

void TPagesDlg::showPage(int page)
{
    // Out-of-range page numbers are ignored.
    if (page < 0 || page >= m_pages.size())
        return;
    m_stack->setCurrentIndex(page);
    m_banner->setText(QLatin1String(options::pages()[page].text));
    // The tree follows when the page is chosen another way.
    QTreeWidgetItemIterator it(m_tree);
    // The currentItem check stops setCurrentItem, which calls showPage again through
    // currentItemChanged, from recursing.
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == page && m_tree->currentItem() != *it)
            m_tree->setCurrentItem(*it);
}

int TPagesDlg::currentPage() const
{
    return m_stack->currentIndex();
}

void TPagesDlg::fillOptions()
{
    // Table-bound controls first, then each page's own extras.
    boundcontrols::fill(this, m_context.settings, m_context.print);
    for (TOptionsPage *page : m_pages)
        page->fill();
}

void TPagesDlg::applyOptions()
{
    TSettings &s = m_context.settings;
    // Unit and recent-file count are captured before apply so their changes can be detected
    // afterwards.
    const int unitBefore = m_context.print.MeasureUnit;
    const int recentBefore = s.RecentFiles;
    boundcontrols::apply(this, s, m_context.print);
    // measureUnitChanged is optional and runs only on a real change of unit.
    if (m_context.print.MeasureUnit != unitBefore && m_context.measureUnitChanged)
        m_context.measureUnitChanged(m_context.print.MeasureUnit);
    // The pages in the order their rules want; the file associations, which
    // touch the desktop's databases, near the end.
    for (TOptionsPage *page : m_pages)
        if (page->page() != options::FileTypes)
            page->apply();
    m_pages[options::FileTypes]->apply();
    // A changed recent-files count brings a restart notice once everything is applied.
    if (s.RecentFiles != recentBefore)
        QMessageBox::information(this, QStringLiteral(QUILLORA_NAME), msg::restartNeeded());
}

bool TPagesDlg::mayClose()
{
    // Pages are asked in order and the first refusal shows that page, so its message matches what
    // is visible; later pages are not asked.
    for (TOptionsPage *page : m_pages) {
        if (!page->mayClose()) {
            showPage(page->page());
            return false;
        }
    }
    return true;
}

void TPagesDlg::okClick()
{
    // Settings are written before mayClose, so a refusal keeps the dialog open with them already
    // applied.
    applyOptions();
    if (mayClose())
        accept();
}

void TPagesDlg::applyClick()
{
    // Apply also runs the applySettings callback, which OK leaves to the dialog's caller.
    applyOptions();
    if (m_context.applySettings)
        m_context.applySettings();
}

void TPagesDlg::reject()
{
    // Cancel and Escape both come here; a refusing page keeps the dialog open.
    if (mayClose())
        QDialog::reject();
}
