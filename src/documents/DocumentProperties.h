#pragma once

#include "DocumentFormat.h"

#include <QList>
#include <QPair>
#include <QString>

class QTextDocument;

// The Document Properties list: the file's facts and the text's statistics,
// as rows of property and value.
namespace docprops {

struct Facts
{
    QString path;     // "Untitled" (no folder) until saved
    DocumentFormat format = DocumentFormat::RTF;
    quint8 etfMode = 1;
    bool modified = false;
    int lines = 0;    // the editor's display lines
    int pages = 0;    // entries of the page starts
    int textEncoding = 4;
};

using Rows = QList<QPair<QString, QString>>;

Rows rows(const QTextDocument &document, const Facts &facts);

// The text for a path or a time of a document that has no file.
QString notSaved();

} // namespace docprops
