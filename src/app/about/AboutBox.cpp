/*
 * Builds the About dialog in its constructor. It shows the program icon, the product name and
 * version, a home-page link, an operating-system line and two memory figures read from the system.
 * The labels carry object names so they can be found by name. A fixed-size layout makes the dialog
 * take the size of its contents, and it cannot be resized. The only button is OK, which accepts
 * the dialog.
 */
#include "AboutBox.h"

#include "common/DesktopOpen.h"
#include "common/SystemInfo.h"
#include "common/Version.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// Static, so the address can be had without building the dialog.
QString TAboutBox::homePage()
{
    return QStringLiteral("https://quillora.org/");
}

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Quillora"));
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    // The application's window icon is preferred. The theme's editor icon is used only when no
    // window icon is set.
    const QIcon program = qApp->windowIcon().isNull() ? QIcon::fromTheme(QStringLiteral("accessories-text-editor"))
                                                      : qApp->windowIcon();
    icon->setPixmap(program.pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    QLabel *product = label(QStringLiteral("ProductName"), QStringLiteral(QUILLORA_NAME " " QUILLORA_VERSION));
    QFont big = product->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    product->setFont(big);
    QLabel *maker = label(QStringLiteral("Copyright"), QStringLiteral("Velloran · a word processor and text editor"));
    QLabel *link = label(QStringLiteral("HomePage"), QStringLiteral("<a href=\"%1\">Internet Quillora Home Page</a>").arg(homePage()));
    link->setToolTip(QStringLiteral("Click here for product news"));
    link->setCursor(Qt::PointingHandCursor);
    // The link reacts to mouse and keyboard, but the label's text cannot be selected.
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Opened through the desktop, as every link of the program is.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, [](const QString &url) { desktop::open(QUrl(url)); });
    QLabel *os = label(QStringLiteral("OSVersion"),
                       systeminfo::osLine(systeminfo::readOsRelease(), systeminfo::kernelRelease()));
    // The memory information is read once, so both figures come from the same snapshot.
    const QByteArray meminfo = systeminfo::readMeminfo();
    QLabel *memory = label(QStringLiteral("PhysMem"), systeminfo::physicalMemory(meminfo));
    QLabel *inUse = label(QStringLiteral("MemInUse"), systeminfo::memoryInUse(meminfo));

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *figures = new QGridLayout;
    // Captions go in the left column and figures, right-aligned, in the right, one row per figure.
    figures->addWidget(new QLabel(QStringLiteral("Physical Memory Available to Linux:"), this), 0, 0);
    figures->addWidget(memory, 0, 1, Qt::AlignRight);
    figures->addWidget(new QLabel(QStringLiteral("Memory in Use:"), this), 1, 0);
    figures->addWidget(inUse, 1, 1, Qt::AlignRight);

    auto *text = new QVBoxLayout;
    text->addWidget(product);
    text->addWidget(maker);
    text->addWidget(link);
    text->addSpacing(6);
    text->addWidget(os);
    text->addWidget(line);
    text->addLayout(figures);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(text, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the dialog grows or shrinks with
    // the length of the system lines.
    all->setSizeConstraint(QLayout::SetFixedSize);
}
