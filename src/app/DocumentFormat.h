#pragma once

#include <QString>

enum class DocumentFormat { RTF = 0, TXT = 1, ETF = 2, DOC = 3 };

// ".rtf", ".etf" and ".doc" (ignoring case) name their formats; anything else
// is plain text.
DocumentFormat FormatFromExtension(const QString &fileName);
