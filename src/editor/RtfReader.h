#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

class QTextCursor;
class QTextDocument;

// Reads RTF into a QTextDocument: fonts and code pages, colours, character and
// paragraph formatting, tab stops, lists in both forms, tables with nesting,
// pictures (metafiles kept as data), hyperlink fields, breaks and the
// typographic symbols. Unknown control words and \* destinations are
// skipped; malformed input is recovered from and never stops the read.
class RtfReader
{
public:
    // Receives the bytes read so far and the total.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    RtfReader();
    ~RtfReader();

    // True when the data starts as RTF does ("{\rtf", after blanks).
    static bool looksLikeRtf(QByteArrayView data);

    // The ANSI code page to use when the document names none.
    void setDefaultCodePage(int codePage);
    void setProgress(Progress progress);

    // Inserts the RTF at the cursor, replacing its selection, and leaves the
    // cursor after what was inserted. Returns false only when the data is not
    // RTF at all (the caller may then read it as plain text).
    // The paragraph the cursor stands in keeps its own formatting for what
    // follows the piece's last paragraph mark (that part of it is still the
    // host's paragraph); paragraphs the piece closes bring theirs.
    bool insert(QByteArrayView rtf, QTextCursor &cursor);

    // For pasting: the piece's last paragraph mark, when nothing of the piece
    // follows it, is left out, so its last paragraph joins the host's.
    void setDropLastParagraphMark(bool drop);

    // Replaces the whole document.
    bool read(QByteArrayView rtf, QTextDocument &document);

    // Whether the last read ran out of data before the document's outermost
    // group closed: a file cut short, of which only a part was read.
    bool endedEarly() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};
