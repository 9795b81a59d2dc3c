#pragma once

#include <QByteArray>
#include <QString>

// The file the browser preview shows: a document's text as it stands,
// beside the document so that its relative links and pictures resolve.
namespace previewfile {

inline constexpr char kName[] = "iepreview~.htm";

// The document's folder followed by the name, or `tempFolder` (the
// program's private temporary folder) for a document never saved.
QString pathFor(const QString &documentPath, bool untitled, const QString &tempFolder);

// The page as the preview shows it: the text with CR LF line breaks and one
// space after it.
QString page(const QString &plainText);
// The page as the file holds it: 8-bit text in the ANSI code page, a
// character the page cannot hold as a numeric character reference.
QByteArray bytes(const QString &plainText);

// Whether a location the web view shows is the preview (by its file name).
bool isPreview(const QString &location);

} // namespace previewfile
