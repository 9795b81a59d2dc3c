/*
 * Shows a small page of three paragraphs in one QTextDocument built once: grey text, the sample
 * paragraph, grey text. Only the middle block takes the dialog's layout, through TTextFormatting
 * on the same document, and paragraph() reads it back from that block. paintEvent draws the
 * document at half size inside a white box with a border.
 */
#include "ParagraphPreview.h"

#include "editor/TextFormatting.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// A line of 6 inches at the document's 96 dots per inch, drawn at half its size.
constexpr double kPageWidth = 6 * 96.0;
// A 576-pixel line drawn at 0.5 takes 288 pixels; sizeHint adds 2 for the border, giving 290.
constexpr double kScale = 0.5;

// Block 1 is the sample paragraph; this relies on the constructor inserting exactly three blocks.
QTextCursor sampleAt(QTextDocument &page)
{
    return QTextCursor(page.findBlockByNumber(1));
}

} // namespace

TParagraphPreview::TParagraphPreview(const QString &sampleText, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ParagraphPreview"));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSizeF(10);
    m_page.setDefaultFont(font);
    m_page.setDocumentMargin(12);
    m_page.setTextWidth(kPageWidth);
    const QString grey = QStringLiteral(
        "Previous Paragraph Previous Paragraph Previous Paragraph Previous Paragraph Previous Paragraph "
        "Previous Paragraph Previous Paragraph");
    // simplified() joins the paragraph's lines and runs of spaces into single spaces, and the text
    // is cut to 300 characters.
    QString sample = sampleText.simplified().left(300);
    // Short text gets filler, so a 10-character paragraph becomes its text, a space, then the
    // repeated "Sample Text".
    if (sample.size() < 40)
        sample = (sample.isEmpty() ? QString() : sample + u' ')
                 + QStringLiteral("Sample Text Sample Text Sample Text Sample Text Sample Text Sample Text "
                                  "Sample Text Sample Text Sample Text Sample Text Sample Text Sample Text");
    QTextCharFormat light;
    light.setForeground(QColor(160, 160, 160));
    QTextCharFormat dark;
    dark.setForeground(Qt::black);
    QTextCursor c(&m_page);
    c.insertText(grey, light);
    // The sample block starts here with dark text; the block after it goes back to light.
    c.insertBlock(QTextBlockFormat(), dark);
    c.insertText(sample, dark);
    c.insertBlock(QTextBlockFormat(), light);
    // The following paragraph is the same grey text with "Previous" replaced.
    c.insertText(QString(grey).replace(QStringLiteral("Previous"), QStringLiteral("Following")), light);
    // The minimum size is the size hint, 290 by 150.
    setMinimumSize(sizeHint());
}

QSize TParagraphPreview::sizeHint() const
{
    return QSize(int(kPageWidth * kScale) + 2, 150);
}

void TParagraphPreview::showParagraph(const TParaAttributes &paragraph)
{
    // Only the middle block is laid out anew; update() schedules the repaint.
    TTextFormatting(&m_page).setParaLayout(sampleAt(m_page), paragraph);
    update();
}

TParaAttributes TParagraphPreview::paragraph() const
{
    return TTextFormatting(&m_page).paraAttributes(sampleAt(m_page));
}

void TParagraphPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Clipping inside the border keeps text past the 150-pixel height from covering it.
    p.setClipRect(rect().adjusted(1, 1, -1, -1));
    p.scale(kScale, kScale);
    QAbstractTextDocumentLayout::PaintContext context;
    // Black text whatever the widget palette, to match the white page.
    context.palette.setColor(QPalette::Text, Qt::black);
    m_page.documentLayout()->draw(&p, context);
}
