#pragma once

#include <QByteArray>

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

private:
    class Private;
    std::unique_ptr<Private> d;
};
