#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextCharFormat>

#include <memory>

class QTextDocument;

// Writes a QTextDocument, or a range of it, as RTF that Word, WordPad-era
// readers and LibreOffice read: font and colour tables, paragraphs, lists,
// tables (nested ones too), pictures (metafiles with their original bytes),
// hyperlink fields and page breaks. Characters the code page cannot hold are
// written as \uN with an ANSI fallback.
class RtfWriter
{
public:
    RtfWriter();
    ~RtfWriter();

    // The ANSI code page named in the header and used for \'hh escapes.
    void setCodePage(int codePage);

    QByteArray write(const QTextDocument &document);
    // The characters [from, to) only; paragraphs cut by the range keep their
    // formatting, and a table touched by the range is written whole.
    QByteArray write(const QTextDocument &document, int from, int to);

    // Character formats merged over [start, end) of a plain text.
    struct Span
    {
        int start, end;
        QTextCharFormat format;
    };
    // The document that setPlainText(text) makes in `shape` (an empty
    // document of the same defaults), with the spans' formats merged over
    // it, written exactly as write() writes it once built; for large plain
    // sources, which need not be built. The text's paragraphs are split at
    // '\n' only: a text holding other paragraph or line separators, frame
    // marks, objects or no-break spaces is refused (empty result).
    QByteArray writePlainText(const QTextDocument &shape, const QString &text, const QList<Span> &spans);
    static bool plainTextWritable(const QString &text);

private:
    class Private;
    std::unique_ptr<Private> d;
};
