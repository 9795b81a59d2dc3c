#pragma once

#include <QByteArray>
#include <QString>

class QTextBlock;
class QTextDocument;

// Plain text in and out. Encodings follow the "Encoding" setting: 0 the ANSI
// code page, 1 the OEM code page, 2 Unicode (UTF-16 little-endian behind the
// FF FE mark), 4 UTF-8. A file that starts with the UTF-8 byte-order mark is
// read as UTF-8 whatever the setting.
namespace plaintext {

enum Encoding { Ansi = 0, Oem = 1, Unicode = 2, Ask = 3, Utf8 = 4 };

QString decode(const QByteArray &bytes, int encoding);
QByteArray encode(const QString &text, int encoding);

// The document as the text a .txt file gets: paragraphs end with CR LF, line
// breaks inside paragraphs become CR LF too, table cells stand on their own
// lines, and list items keep their labels ("1.", a bullet) before the text.
QString exportText(const QTextDocument &document);

// The document's text as the editor hands it to text operations: paragraphs
// end with CR LF, a line break inside a paragraph is a vertical tab, no labels.
QString documentText(const QTextDocument &document);

// The label of a list item: "3.", "c.", "iv." or a bullet, numbered from
// the list's start.
QString listLabel(const QTextBlock &block);

// Replaces the document with plain text, one paragraph per line (CR LF, LF
// or CR end a line).
void importText(QTextDocument &document, const QString &text);
// The text importText puts in a document: every line end made a LF.
QString importedText(const QString &text);

} // namespace plaintext
