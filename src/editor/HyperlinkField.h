#pragma once

#include <QByteArray>
#include <QString>

// What Insert Hyperlink puts into a document: a HYPERLINK field whose result
// is the link text in blue, as RTF to stream in at the selection, and the
// address a chosen local file becomes.
namespace hyperlinkfield {

// "{\rtf1{\colortbl ;\red0\green0\blue255;}{\field{\*\fldinst{HYPERLINK "
// "\"location\" }}{\fldrslt{\cf1 text}}}}". The text and the location come
// out as typed: "\", "{" and "}" are escaped for RTF, a quote and a
// backslash of the location also for the field's argument, and characters
// outside ASCII are written as \u escapes.
QByteArray rtf(const QString &text, const QString &location);

// A local file as a link location: "file://" before the path, every "\"
// turned into "/" and every space into "%20" ("file:///home/me/my%20notes.txt").
QString fileLocation(const QString &path);

} // namespace hyperlinkfield
