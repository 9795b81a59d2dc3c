#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code pages the program speaks: the ANSI code page of the user's
// locale (Windows-1252 for western languages) and the matching OEM code page.
namespace codepage {

// Windows code page number of the ANSI code page for the current locale.
int ansiCodePage();
// Windows code page number of the OEM code page for the current locale.
int oemCodePage();
// ICU/IANA name for a Windows code page number ("windows-1252", "IBM437" ...).
QByteArray codecName(int codePage);

// RTF and Windows character sets (\fcharset) and the code pages they mean.
// Charset 0 is Western (1252) whatever the document says; 1 is the
// document's own page; 2 (symbol fonts) gives 0, for glyph numbers.
int codePageForCharset(int charset, int documentCodePage);
int charsetForCodePage(int codePage);

QByteArray toCodePage(const QString &text, int codePage);
QString fromCodePage(const QByteArray &bytes, int codePage);

// 8-bit text of unknown origin: UTF-8 when the bytes are valid UTF-8 (text
// in an 8-bit page with accents seldom is), else the ANSI code page.
QString utf8OrAnsi(const QByteArray &bytes);

// Passphrase bytes: each character in the ANSI code page, so passphrases
// typed on the Windows program open the same files. A character the code page
// cannot hold contributes its UTF-8 bytes instead of a shared substitute byte,
// which would make different passphrases derive the same key.
QByteArray passphraseBytes(const QString &passphrase, int codePage = ansiCodePage());

// Text for a web page in an 8-bit code page: a character the page cannot
// hold becomes a numeric character reference ("&#1046;") rather than a
// substitute byte that loses it.
QByteArray toCodePageOrReferences(const QString &text, int codePage = ansiCodePage());

} // namespace codepage
