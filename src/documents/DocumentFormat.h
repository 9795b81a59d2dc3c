#pragma once

#include <QString>
#include <QStringList>

enum class DocumentFormat { RTF = 0, TXT = 1, ETF = 2, DOC = 3 };

// ".rtf", ".etf" and ".doc" (ignoring case) name their formats; anything else
// is plain text.
DocumentFormat FormatFromExtension(const QString &fileName);

// The open and save dialogs' filters, written as "text|patterns|text|patterns".
// Filter indices (from 1) are what the Open and Save As commands decide by.
extern const QString kOpenFilter;
extern const QString kSaveFilter;

// A "text|patterns" filter as a file dialog's list, one entry per pair. Each
// entry carries its patterns in parentheses, blank-separated; "*.*" becomes
// "*" so that names without an extension are listed under "All Files" too.
QStringList dialogFilters(const QString &pipeFilter);
