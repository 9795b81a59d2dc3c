#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextDocument;

// A document as an HTML 3.2 page: either its lines inside a PRE element, or
// paragraph by paragraph with alignment, bullets, bold, italic, face and
// size. Nothing of the text is escaped: markup typed into a document is meant
// to take effect in the page. Lines end with CR LF.
namespace htmlexport {

// The sixteen colours of the dialog's grid, as six hexadecimal digits.
constexpr int PaletteSize = 16;
QString paletteColour(int index);

struct Options
{
    QString title = QStringLiteral("My Web Page");
    int textColour = 0;        // index into the palette
    int backgroundColour = 15; // index into the palette
    bool formatted = false;    // paragraphs with their formatting, or the lines in PRE
    bool links = false;        // web and mail addresses made links
};

// Web and mail addresses in the text made A elements: schemes followed by
// "://", "mailto:", and bare "ftp." and "www." hosts.
QString makeLinks(const QString &text);

// The line list a document has without a window to wrap it: each paragraph,
// split at its line breaks.
QStringList paragraphLines(const QTextDocument &document);

// The whole page. `lines` serve the preformatted mode (the editor's display
// lines, or paragraphLines); the formatted mode walks the document.
QString page(const QTextDocument &document, const QStringList &lines, const Options &options);

// The page's bytes: the ANSI code page, a character it cannot hold written as
// a numeric character reference.
QByteArray pageBytes(const QTextDocument &document, const QStringList &lines, const Options &options);

} // namespace htmlexport
