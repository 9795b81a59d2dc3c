#pragma once

#include <QString>

class QTextDocument;

// A readable description of a document's model: paragraphs with their
// formatting, runs with theirs, lists, tables, pictures and links. Tests
// compare models through it rather than through bytes.
QString dumpDocument(const QTextDocument &document);
