#pragma once

#include <QByteArray>
#include <QString>

// How a plain-text file is stored on disk: its encoding, whether a UTF-8
// file starts with the byte-order mark, and its line ends. A text document
// remembers what it was read in, so that saving it gives back the same bytes.
namespace textfile {

enum class LineEnd { Lf, CrLf, Cr };

struct Format
{
    int encoding = 4;              // plaintext::Encoding: Ansi, Oem, Unicode or Utf8
    bool bom = false;              // UTF-8 behind EF BB BF (UTF-16 always has its mark)
    LineEnd lineEnd = LineEnd::Lf; // new text files on this system end their lines with LF
    bool operator==(const Format &) const = default;
};

// What a new text file is written in under the "Encoding" setting (Ask
// resolved beforehand): that encoding, no UTF-8 mark, LF line ends.
Format forNewFile(int encoding);

// The format of existing bytes read under the "Encoding" setting. A UTF-8
// or UTF-16 little-endian byte-order mark decides whatever the setting says.
// Under "UTF-8" (and "Unicode" without a mark) bytes that are not valid
// UTF-8 are in the ANSI code page: an old Windows file is never read with
// replacement characters. The line end is the file's first one (LF when
// there is none).
Format detect(const QByteArray &bytes, int settingEncoding);

// The bytes as text in the format, the byte-order mark left out; line ends
// as they are.
QString decode(const QByteArray &bytes, const Format &format);
// Text whose lines end in CR LF (as documents export it) as the file's bytes,
// the byte-order mark first where the format has one.
QByteArray encode(const QString &crlfText, const Format &format);

// Whether every character of the text exists in the encoding (always true
// for the Unicode encodings).
bool fits(const QString &text, int encoding);

// "ANSI (Windows-1252)", "OEM (IBM437)", "UTF-8", "UTF-16": for messages.
QString encodingName(int encoding);

} // namespace textfile
