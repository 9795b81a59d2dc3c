#pragma once

#include <QByteArray>
#include <QString>

// The Convert menu's transformations. Each is a pure function on the
// selected text as 8-bit bytes in a code page (paragraph ends as single CRs);
// the QString forms do the same on Unicode text, so characters no 8-bit code
// page holds come through untouched.
namespace textconv {

// Case, character by character: the length never changes.
QByteArray toUpper(const QByteArray &text, int codePage);
QByteArray toLower(const QByteArray &text, int codePage);
QByteArray toTitle(const QByteArray &text, int codePage);
QString toUpper(const QString &text);
QString toLower(const QString &text);
QString toTitle(const QString &text);

QByteArray rot13(const QByteArray &text);
QString rot13(const QString &text);

QByteArray tabsToSpaces(const QByteArray &text);
QByteArray spacesToTabs(const QByteArray &text);
QByteArray linesToParagraph(const QByteArray &text);
// Breaks after the last space at or before column `width`; width < 1 does nothing.
QByteArray paragraphToLines(const QByteArray &text, int width);
QByteArray joinParagraphs(const QByteArray &text);
QByteArray clearHtml(const QByteArray &text);
QString tabsToSpaces(const QString &text);
QString spacesToTabs(const QString &text);
QString linesToParagraph(const QString &text);
QString paragraphToLines(const QString &text, int width);
QString joinParagraphs(const QString &text);
QString clearHtml(const QString &text);

// Without leading and trailing characters of code 32 and below (blanks,
// control characters, line ends).
QByteArray trimLow(const QByteArray &text);
QString trimLow(const QString &text);

// The byte tables of the Cyrillic code pages; unmapped bytes stay as they are.
QByteArray koi8ToWin1251(const QByteArray &text);
QByteArray win1251ToKoi8(const QByteArray &text);
uchar koi8ToWin1251(uchar byte);
uchar win1251ToKoi8(uchar byte);

// OEM (DOS) and ANSI code pages, byte for byte.
QByteArray oemToAnsi(const QByteArray &text, int oemCodePage, int ansiCodePage);
QByteArray ansiToOem(const QByteArray &text, int ansiCodePage, int oemCodePage);

// A byte map applied to Unicode text: each character the `from` code page
// holds in one byte is mapped and read back in the `to` code page; any other
// character is left alone.
QString mapThroughCodePages(const QString &text, int fromCodePage, int toCodePage, uchar (*map)(uchar));
QString recode(const QString &text, int fromCodePage, int toCodePage);

} // namespace textconv
