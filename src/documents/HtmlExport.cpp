#include "HtmlExport.h"

#include "common/CodePage.h"
#include "editor/TextFormatting.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace htmlexport {

namespace {

const char *const kPalette[PaletteSize] = {
    "000000", "800000", "008000", "808000", "000080", "800080", "008080", "C0C0C0",
    "808080", "FF0000", "00FF00", "FFFF00", "0000FF", "FF00FF", "00FFFF", "FFFFFF",
};

const QLatin1StringView kCrLf("\r\n");

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// What may follow a scheme's "://": per cent, ampersand, hyphen, full stop,
// slash, digits, equals sign, question mark, letters, underscore, tilde.
bool inAddress(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || QStringView(u"%&-./=?_~").contains(c);
}

// A bare FTP host's characters: those of an address without & = ?.
bool inFtpHost(QChar c)
{
    return inAddress(c) && c != u'&' && c != u'=' && c != u'?';
}

bool inMailAddress(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || QStringView(u"-.@_").contains(c);
}

// The end of the span that starts at `from` and runs over `accepts`; a final
// full stop belongs to the sentence, not to the address.
template<typename Accepts>
qsizetype spanEnd(const QString &s, qsizetype from, Accepts accepts)
{
    qsizetype end = from;
    while (end < s.size() && accepts(s.at(end)))
        ++end;
    if (end > from && s.at(end - 1) == u'.')
        --end;
    return end;
}

// One pass of the link maker: copies the text and links what `find` finds.
// `find` gets the text, where the search goes on and where the text of the
// last link made ends, and returns the next span to link (start < 0: none).
struct Span
{
    qsizetype start = -1, end = -1;
};

template<typename Find>
QString linkPass(const QString &s, QLatin1StringView prefix, Find find)
{
    QString out;
    qsizetype copied = 0;
    for (;;) {
        const Span span = find(s, copied, copied);
        if (span.start < 0)
            break;
        const QStringView text = QStringView(s).mid(span.start, span.end - span.start);
        out += QStringView(s).mid(copied, span.start - copied);
        out += QLatin1String("<A HREF=\"");
        out += prefix;
        out += text;
        out += QLatin1String("\">");
        out += text;
        out += QLatin1String("</A>");
        copied = span.end;
    }
    if (copied == 0)
        return s;
    out += QStringView(s).mid(copied);
    return out;
}

const QStringList &schemes()
{
    static const QStringList list = {
        QStringLiteral("http"),   QStringLiteral("https"), QStringLiteral("ftp"),      QStringLiteral("file"),
        QStringLiteral("gopher"), QStringLiteral("nntp"),  QStringLiteral("prospero"), QStringLiteral("telnet"),
        QStringLiteral("news"),   QStringLiteral("wais"),
    };
    return list;
}

// The scheme is the run of letters right before "://"; a link made just
// before ends in ">", so the run never reaches into one.
Span findScheme(const QString &s, qsizetype from, qsizetype linked)
{
    for (;;) {
        const qsizetype mark = s.indexOf(QLatin1String("://"), from);
        if (mark < 0)
            return {};
        qsizetype start = mark;
        while (start > linked && isAsciiLetter(s.at(start - 1)))
            --start;
        if (start < mark && schemes().contains(s.mid(start, mark - start), Qt::CaseInsensitive))
            return {start, spanEnd(s, mark + 3, inAddress)};
        from = mark + 3;
    }
}

Span findMail(const QString &s, qsizetype from, qsizetype)
{
    const qsizetype start = s.indexOf(QLatin1String("mailto:"), from, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    return {start, spanEnd(s, start + 7, inMailAddress)};
}

// "ftp." and "www." hosts without a scheme: not when a letter, digit or
// slash comes before them, which is how the links of the scheme pass are
// left alone. Right after a link made in this pass stands its "</A>".
template<typename Accepts>
Span findBareHost(const QString &s, qsizetype from, qsizetype linked, QLatin1StringView host, Accepts accepts)
{
    for (;;) {
        const qsizetype start = s.indexOf(host, from, Qt::CaseInsensitive);
        if (start < 0)
            return {};
        if (start > 0 && start != linked) {
            const QChar before = s.at(start - 1);
            if (isAsciiLetter(before) || isAsciiDigit(before) || before == u'/') {
                from = start + host.size();
                continue;
            }
        }
        return {start, spanEnd(s, start + host.size(), accepts)};
    }
}

QString fontTag(const TCharAttributes &a)
{
    return QLatin1String("<FONT FACE=\"") + a.name + QLatin1String("\" SIZE=")
           + QString::number(qRound(a.size) - 8) + QLatin1Char('>');
}

// The text of a paragraph as the editor hands it out: no pictures, a line
// break inside the paragraph as a vertical tab.
QString paragraphText(const QTextBlock &block)
{
    QString t = block.text();
    t.remove(QChar::ObjectReplacementCharacter);
    t.replace(QChar::LineSeparator, u'\v');
    return t;
}

void appendFormatted(QString &out, const QTextDocument &document, bool links)
{
    // The document is only read; the cursor stands where the editor's caret
    // would be placed, at each paragraph's start.
    TTextFormatting formatting(const_cast<QTextDocument *>(&document));
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextCursor at(block);
        TCharAttributes chars = formatting.selAttributes(at);
        if (chars.name.isEmpty())
            chars.name = defaultFont.family();
        if (chars.size <= 0)
            chars.size = defaultFont.pointSizeF();
        const TParaAttributes para = formatting.paraAttributes(at);
        QString text = paragraphText(block);

        QString open, close;
        if (para.numbering != TNumberingStyle::None)
            out += QLatin1String("<LI>");
        if (chars.style & TCharAttributes::Italic) {
            open.prepend(QLatin1String("<I>"));
            close.append(QLatin1String("</I>"));
        }
        if (chars.style & TCharAttributes::Bold) {
            open.prepend(QLatin1String("<B>"));
            close.append(QLatin1String("</B>"));
        }
        if (!text.isEmpty()) {
            open.prepend(fontTag(chars));
            close.append(QLatin1String("</FONT>"));
        }
        switch (para.alignment) {
        case TParaAlignment::Right:
            open.prepend(QLatin1String("<DIV align=\"right\">"));
            close.append(QLatin1String("</DIV>"));
            break;
        case TParaAlignment::Centre:
            open.prepend(QLatin1String("<DIV align=\"center\">"));
            close.append(QLatin1String("</DIV>"));
            break;
        case TParaAlignment::Justify:
            open.prepend(QLatin1String("<DIV align=\"justify\">"));
            close.append(QLatin1String("</DIV>"));
            break;
        default:
            close.append(QLatin1String("<BR>"));
            break;
        }
        if (links)
            text = makeLinks(text);
        text.replace(QLatin1String("  "), QLatin1String("&nbsp;&nbsp;"));
        text.replace(u'\t', QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"));
        // A line break inside a paragraph breaks the page's line too; a
        // vertical tab would be lost on the way.
        text.replace(u'\v', QLatin1String("<BR>"));
        out += open + text + close + kCrLf;
    }
}

} // namespace

QString paletteColour(int index)
{
    return QLatin1String(kPalette[qBound(0, index, PaletteSize - 1)]);
}

QString makeLinks(const QString &text)
{
    const QLatin1StringView none;
    QString s = linkPass(text, none, findScheme);
    s = linkPass(s, none, findMail);
    s = linkPass(s, QLatin1String("ftp://"), [](const QString &t, qsizetype from, qsizetype linked) {
        return findBareHost(t, from, linked, QLatin1String("ftp."), inFtpHost);
    });
    return linkPass(s, QLatin1String("http://"), [](const QString &t, qsizetype from, qsizetype linked) {
        return findBareHost(t, from, linked, QLatin1String("www."), inAddress);
    });
}

QStringList paragraphLines(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += paragraphText(block).split(u'\v');
    return lines;
}

QString page(const QTextDocument &document, const QStringList &lines, const Options &options)
{
    QString out;
    out.reserve(document.characterCount() * 11 / 10 + 512);
    auto line = [&out](QStringView s = {}) {
        out += s;
        out += kCrLf;
    };
    line(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">");
    line();
    line(u"<HTML>");
    line();
    line(u"<HEAD>");
    line();
    line(QString(QLatin1String("<TITLE>") + options.title + QLatin1String("</TITLE>")));
    line(u"<META NAME=\"GENERATOR\" CONTENT=\"Quillora\">");
    line(u"<META NAME=\"FORMATTER\" CONTENT=\"Quillora\">");
    line();
    line(u"</HEAD>");
    line();
    line(QString(QLatin1String("<BODY BGCOLOR=\"#") + paletteColour(options.backgroundColour)
                 + QLatin1String("\" TEXT=\"#") + paletteColour(options.textColour) + QLatin1String("\">")));
    line();
    if (options.formatted) {
        appendFormatted(out, document, options.links);
    } else {
        line(u"<PRE>");
        for (const QString &l : lines)
            line(options.links ? makeLinks(l) : l);
        line(u"</PRE>");
    }
    line();
    line(u"</BODY>");
    line();
    line(u"</HTML>");
    return out;
}

QByteArray pageBytes(const QTextDocument &document, const QStringList &lines, const Options &options)
{
    return codepage::toCodePageOrReferences(page(document, lines, options));
}

} // namespace htmlexport
