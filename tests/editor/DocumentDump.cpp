/*
 * Turns a QTextDocument into readable text, one line per paragraph, so tests can compare document
 * models. frameDump walks a frame's children in document order: tables go to tableDump, other
 * frames back to frameDump, and each block goes to blockDump. blockDump writes the paragraph
 * format as "P[...]", followed by one "{...}" group per fragment whose character tokens come from
 * charDump. Tables print a TABLE header and one CELL line per cell, with the cell's content
 * indented under it. Most tokens appear only when a property is set or non-zero, so an unformatted
 * paragraph prints as a bare "P[]".
 */
#include "DocumentDump.h"

#include "editor/FormatVocabulary.h"
#include "editor/PlainText.h"
#include "editor/RtfControlWords.h"
#include "editor/TextProperties.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <cmath>

namespace {

QString num(double v)
{
    return QString::number(std::round(v * 100) / 100);
}

QString charDump(const QTextCharFormat &f)
{
    QStringList p;
    // Only the first family is reported. An empty family list gives an empty string and no token.
    const QString family = f.fontFamilies().toStringList().value(0);
    if (!family.isEmpty())
        p << QStringLiteral("font=") + family;
    if (f.hasProperty(QTextFormat::FontPointSize))
        p << QStringLiteral("size=") + num(f.fontPointSize());
    // Any weight of DemiBold or heavier prints "b", so the dump does not tell DemiBold from Bold.
    if (f.fontWeight() >= QFont::DemiBold)
        p << QStringLiteral("b");
    if (f.fontItalic())
        p << QStringLiteral("i");
    // The token carries Qt's numeric underline style; a single underline, for example, prints
    // "u1".
    if (f.underlineStyle() != QTextCharFormat::NoUnderline)
        p << QStringLiteral("u%1").arg(int(f.underlineStyle()));
    // intProperty gives 0 when the property is absent, so only a positive editor underline kind
    // adds its vocabulary word.
    const int kind = f.intProperty(textprop::UnderlineKind);
    if (kind > 0)
        p << QString::fromLatin1(underlineWord(TUnderlineStyle(kind)));
    if (f.fontStrikeOut())
        p << QStringLiteral("strike");
    if (f.property(textprop::DoubleStrike).toBool())
        p << QStringLiteral("dstrike");
    // The brush must be set explicitly and must not be NoBrush. Only its colour name is printed,
    // not its style.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        p << QStringLiteral("fg=") + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        p << QStringLiteral("bg=") + f.background().color().name();
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p << QStringLiteral("sub");
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p << QStringLiteral("super");
    // A raise of zero is skipped. Any other value, negative ones included, is printed as stored.
    if (f.property(textprop::RaiseHalfPoints).toInt())
        p << QStringLiteral("raise=%1").arg(f.property(textprop::RaiseHalfPoints).toInt());
    if (f.hasProperty(QTextFormat::FontLetterSpacing) && f.fontLetterSpacing() != 0)
        p << QStringLiteral("spacing=") + num(f.fontLetterSpacing());
    if (f.property(textprop::Protected).toBool())
        p << QStringLiteral("protected");
    if (f.property(textprop::Hidden).toBool())
        p << QStringLiteral("hidden");
    if (f.fontCapitalization() == QFont::AllUppercase)
        p << QStringLiteral("caps");
    if (f.fontCapitalization() == QFont::SmallCaps)
        p << QStringLiteral("scaps");
    if (f.isAnchor())
        p << QStringLiteral("link=") + f.anchorHref();
    return p.join(u' ');
}

QString blockDump(const QTextBlock &b)
{
    const QTextBlockFormat f = b.blockFormat();
    QStringList p;
    // Only the horizontal bits are tested, with right checked first, so one word at most is
    // printed. Left alignment, the default, prints nothing.
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        p << QStringLiteral("right");
    else if (a & Qt::AlignHCenter)
        p << QStringLiteral("center");
    else if (a & Qt::AlignJustify)
        p << QStringLiteral("justify");
    // Zero margins and indents are left out; a left margin of 24 prints "left=24".
    if (f.leftMargin())
        p << QStringLiteral("left=") + num(f.leftMargin());
    if (f.rightMargin())
        p << QStringLiteral("right=") + num(f.rightMargin());
    if (f.textIndent())
        p << QStringLiteral("indent=") + num(f.textIndent());
    if (f.topMargin())
        p << QStringLiteral("before=") + num(f.topMargin());
    if (f.bottomMargin())
        p << QStringLiteral("after=") + num(f.bottomMargin());
    // Prints the line height as type:value. A fixed 24 px line, for example, gives "line=2:24",
    // since FixedHeight is 2.
    if (f.lineHeightType() != QTextBlockFormat::SingleHeight)
        p << QStringLiteral("line=%1:%2").arg(f.lineHeightType()).arg(num(f.lineHeight()));
    // Each tab stop prints its Qt tab type number and its position, in the format's order; a left
    // tab at 72 prints "tab=0@72".
    for (const QTextOption::Tab &t : f.tabPositions())
        p << QStringLiteral("tab=%1@%2").arg(int(t.type)).arg(num(t.position));
    // Leaders are read from a custom property holding a QList<int>. When the property is absent
    // the list is empty and no token is written.
    const QList<int> leaders = f.property(textprop::TabLeaders).value<QList<int>>();
    if (!leaders.isEmpty()) {
        QStringList l;
        for (int x : leaders)
            l << QString::number(x);
        p << QStringLiteral("leaders=") + l.join(u',');
    }
    if (f.nonBreakableLines())
        p << QStringLiteral("keep");
    if (f.property(textprop::KeepWithNext).toBool())
        p << QStringLiteral("keepnext");
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        p << QStringLiteral("pagebreak");
    // The label is whatever plaintext::listLabel computes for this block, quoted so that spaces in
    // it stay readable.
    if (b.textList())
        p << QStringLiteral("list=\"") + plaintext::listLabel(b) + u'"';
    QString out = QStringLiteral("P[") + p.join(u' ') + u']';
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat cf = frag.charFormat();
        // An image fragment prints its size, its PictureBlip property and the byte count of its
        // PictureData instead of its placeholder character.
        if (cf.isImageFormat()) {
            const QTextImageFormat img = cf.toImageFormat();
            out += QStringLiteral(" {image %1x%2 %3 %4 bytes}")
                       .arg(num(img.width()), num(img.height()), img.property(textprop::PictureBlip).toString())
                       .arg(img.property(textprop::PictureData).toByteArray().size());
            continue;
        }
        QString text = frag.text();
        // Line separators and tabs are written as visible markers, so each block stays on one
        // output line and its tabs can be seen.
        text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
        text.replace(u'\t', QStringLiteral("<tab>"));
        out += QStringLiteral(" {\"%1\" %2}").arg(text, charDump(cf));
    }
    return out;
}

// Declared ahead because tableDump and frameDump call each other for nested content.
void frameDump(QString &out, QTextFrame *frame, int depth);

void tableDump(QString &out, QTextTable *t, int depth)
{
    const QString indent(depth * 2, u' ');
    out += indent + QStringLiteral("TABLE %1x%2\n").arg(t->rows()).arg(t->columns());
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // cellAt returns the spanning cell for every slot it covers, so only the cell's own
            // top-left slot prints it. A merged 2x2 cell therefore appears once, with "span=2x2".
            if (cell.row() != r || cell.column() != c)
                continue;
            QString line = indent + QStringLiteral(" CELL %1,%2").arg(r).arg(c);
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                line += QStringLiteral(" span=%1x%2").arg(cell.rowSpan()).arg(cell.columnSpan());
            const QTextCharFormat cf = cell.format();
            if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                line += QStringLiteral(" bg=") + cf.background().color().name();
            out += line + u'\n';
            // Nested tables and frames go two depth levels deeper. Blocks get the table's indent
            // plus two spaces, one level below the CELL line.
            for (QTextFrame::iterator ci = cell.begin(); !ci.atEnd(); ++ci) {
                if (QTextFrame *nested = ci.currentFrame()) {
                    if (auto *nt = qobject_cast<QTextTable *>(nested))
                        tableDump(out, nt, depth + 2);
                    else
                        frameDump(out, nested, depth + 2);
                    continue;
                }
                out += indent + QStringLiteral("  ") + blockDump(ci.currentBlock()) + u'\n';
            }
        }
}

void frameDump(QString &out, QTextFrame *frame, int depth)
{
    const QString indent(depth * 2, u' ');
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        // Child frames keep the same depth, so a frame that is not a table adds no indentation;
        // only tables indent their content.
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *t = qobject_cast<QTextTable *>(child))
                tableDump(out, t, depth);
            else
                frameDump(out, child, depth);
            continue;
        }
        out += indent + blockDump(it.currentBlock()) + u'\n';
    }
}

} // namespace

QString dumpDocument(const QTextDocument &document)
{
    QString out;
    // Starts at depth 0 from the root frame. An empty document still has one block, so it dumps as
    // a single "P[]" line.
    frameDump(out, document.rootFrame(), 0);
    return out;
}
