#pragma once

#include <QString>
#include <QStringList>

// Which view the clipboard manager shows for what is on the clipboard, from
// the clipboard's formats (MIME types) in the order the source offered them.
enum class TClipboardViewFormat {
    cvDefault,
    cvEmpty,
    cvUnknown,
    cvText,
    cvRichText,
    cvBitmap,
    cvMetafile,
    cvEnhMetafile,
    cvPalette,
    cvOemText,
    cvPicture,
    cvComponent,
    cvIcon,
};

namespace clipview {

// The name a format is compared by: "Text", "Rich Text Format", "Bitmap",
// "HTML Format", or the MIME type itself for anything else.
QString formatName(const QString &mime);

// The view for these formats: empty, the first known kind (text before
// pictures), rich text when the source offered it first, unknown otherwise.
TClipboardViewFormat chooseView(const QStringList &formats);

// What a text view says when there is no text to show.
QString emptyText();   // "Clipboard is empty"
QString unknownText(); // "Cannot display. Data in Clipboard is in an unknown format."

} // namespace clipview
