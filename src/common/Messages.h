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

inline QString unfitCharacters()
{
    return QStringLiteral("%1\r\nThe document holds characters that its encoding, %2, cannot store.\r\n"
                          "Save it as UTF-8 instead? (No writes them as question marks.)");
}
inline QString documentNotFound() { return QStringLiteral("%1\r\nDocument not found!"); }
// A file that is there but cannot be read, or written: %2 the system's reason.
inline QString cannotReadDocument() { return QStringLiteral("%1\r\nCannot read the document: %2"); }
inline QString becauseOf() { return QStringLiteral("%1\r\n%2"); }
inline QString noProgramToOpen() { return QStringLiteral("%1\r\nNo program to open this file was found."); }
inline QString revertToSaved() { return QStringLiteral("%1\r\nDo you want to revert to the saved copy?"); }
inline QString failedToLoadStream() { return QStringLiteral("Failed to Load Stream"); }
// %1 the file, %2 the limit in megabytes.
inline QString documentTooLarge()
{
    return QStringLiteral("%1\r\nThe document unpacks to more than %2 MB, more than any real document holds. It was not "
                          "opened.");
}
inline QString documentEndsEarly()
{
    return QStringLiteral("%1\r\nThe file ends before the document does: only part of it could be read.");
}
inline QString documentOpenedInPart()
{
    return documentEndsEarly() + QStringLiteral("\r\nSave it under another name to keep the original file.");
}
inline QString confirmDelete() { return QStringLiteral("Are you sure you want to delete %1?"); }
inline QString deletedFileText() { return QStringLiteral("This file has been deleted!"); }
inline QString converterError()
{
    return QStringLiteral("Converter Error!\r\n\r\nPossible reasons include:\r\n1) Converter Pack is not installed\r\n"
                          "2) The file format is not correct (or format is not supported)\r\n3) The version of this "
                          "converter is not correct\r\n4) The document is in use and cannot be accessed\r\n");
}
// Find and Replace: the searched text in quotes; the count of a Replace All.
inline QString cannotFind() { return QStringLiteral("Cannot find \"%1\""); }
inline QString searchComplete() { return QStringLiteral("Search complete. Replaced %1 occurrences."); }
inline QString wordNotFound() { return QStringLiteral("Microsoft Word not found!"); }

// Fills the path (or paths) into a message of the table.
inline QString withPath(const QString &pattern, const QString &path) { return pattern.arg(path); }
// A message followed by the system's reason, when there is one.
inline QString withReason(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : becauseOf().arg(message, reason);
}

// Plug-ins.
inline QString converterNotFound() { return QStringLiteral("Converter not found!"); }
inline QString pluginStopped() { return QStringLiteral("The plug-in \"%1\" stopped working."); }
// %1 the plug-in, %2 the seconds it has been running.
inline QString pluginNotReturning()
{
    return QStringLiteral("The plug-in \"%1\" has not finished after %2 seconds.\r\nStop it? (Its command stays off "
                          "until the next start.)");
}
inline QString removePlugin() { return QStringLiteral("Are you sure you want to remove %1?"); }
inline QString offerZoredeRidizDownload()
{
    return QStringLiteral("ZoredeRidiz Autocompletion Server is not installed or not enabled (via "
                          "Options|Advanced|ZoredeRidiz)!\r\nDo you wish to download it now?");
}
inline QString restartNeeded() { return QStringLiteral("You must restart Quillora before the new settings will take effect."); }

} // namespace msg
