#include "ClipboardView.h"

namespace clipview {

namespace {

const QLatin1String kText("Text");
const QLatin1String kRichText("Rich Text Format");
const QLatin1String kBitmap("Bitmap");

} // namespace

QString formatName(const QString &mime)
{
    const QString type = mime.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (type == QLatin1String("text/plain"))
        return kText;
    if (type == QLatin1String("text/rtf") || type == QLatin1String("application/rtf")
        || type == QLatin1String("text/richtext"))
        return kRichText;
    // Qt's own picture format (what QClipboard::setImage offers) and any image type.
    if (type.startsWith(QLatin1String("image/")) || type == QLatin1String("application/x-qt-image"))
        return kBitmap;
    if (type == QLatin1String("text/html"))
        return QStringLiteral("HTML Format");
    return mime;
}

TClipboardViewFormat chooseView(const QStringList &formats)
{
    if (formats.isEmpty())
        return TClipboardViewFormat::cvEmpty;
    QStringList names;
    for (const QString &mime : formats)
        names << formatName(mime);

    // The first kind of content the platform carries, text before pictures.
    TClipboardViewFormat chosen = TClipboardViewFormat::cvUnknown;
    QString chosenName;
    if (names.contains(kText)) {
        chosen = TClipboardViewFormat::cvText;
        chosenName = kText;
    } else if (names.contains(kBitmap)) {
        chosen = TClipboardViewFormat::cvBitmap;
        chosenName = kBitmap;
    }

    // Rich text wins when the source offered it before the chosen format;
    // "Text" is found inside "Rich Text Format" itself.
    auto firstContaining = [&names](const QString &part) -> qsizetype {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].contains(part))
                return i;
        return -1;
    };
    const qsizetype rich = firstContaining(kRichText);
    if (rich >= 0 && !chosenName.isEmpty() && firstContaining(chosenName) >= rich)
        return TClipboardViewFormat::cvRichText;
    return chosen;
}

QString emptyText()
{
    return QStringLiteral("Clipboard is empty");
}

QString unknownText()
{
    return QStringLiteral("Cannot display. Data in Clipboard is in an unknown format.");
}

} // namespace clipview
