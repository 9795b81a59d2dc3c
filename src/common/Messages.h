#pragma once

#include <QString>

// The program's string table. A text about a file puts the path first, then
// CR LF and the sentence; callers fill %1 with QString::arg.
namespace msg {

inline QString cannotSaveDocument() { return QStringLiteral("%1\r\nCannot save the document!"); }
inline QString unsupportedFileFormat() { return QStringLiteral("%1\r\nUnsupported file format!"); }
inline QString invalidPassphrase() { return QStringLiteral("Invalid passphrase! Access denied!"); }
inline QString enterPassphraseToOpen() { return QStringLiteral("Enter the passphrase to open the document!"); }
inline QString passphrasesDoNotMatch() { return QStringLiteral("The passphrases you entered do not match. Please try again."); }
inline QString bzipError() { return QStringLiteral("error %1"); }
inline QString fileNotFound() { return QStringLiteral("%1\r\nFile not found!"); }
inline QString cannotSaveFile() { return QStringLiteral("%1\r\nCannot save the file!"); }
inline QString fileConverted() { return QStringLiteral("%1\r\n%2\r\nFile has been converted successfully!"); }

// Fills the path (or paths) into a message of the table.
inline QString withPath(const QString &pattern, const QString &path) { return pattern.arg(path); }

} // namespace msg
