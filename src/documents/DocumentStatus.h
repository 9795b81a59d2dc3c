#pragma once

#include "DocumentFormat.h"

#include <QString>

// The texts a document window writes into the main window: status panels,
// Undo/Redo captions, and the save format a new document starts with.
namespace docstatus {

// Panel 1: "Line: %3d   Col: %3d", both 1-based and right-aligned in three.
QString lineAndColumn(int line, int column);

// Panel 1 while a file loads: "Complete 42%"; empty for a total of 0.
QString loadProgress(qint64 read, qint64 total);

// "None", "typing", "delete", "drag and drop", "cut", "paste" by undo kind
// (0..5); an unknown kind reads as "None".
QString undoName(int kind);
QString undoCaption(int kind); // "&Undo typing"
QString redoCaption(int kind); // "&Redo typing"

QString insertPanel(bool insertMode);  // "Insert" / "Overwrite"
QString modifiedPanel(bool modified); // "Modified" / empty

// The tab image of a document: 105 as saved, 106 once modified.
int documentTabImage(bool modified);

// "DefaultExt" compared in upper case; anything unknown saves as plain text.
DocumentFormat formatFromDefaultExt(const QString &defaultExt);

} // namespace docstatus
