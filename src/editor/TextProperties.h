#pragma once

#include <QTextFormat>

// Properties of our documents that QTextFormat has no field for. They keep
// what the RTF said, so that writing the document gives it back, and they
// carry the editor's own notions (protected text).
namespace textprop {

enum : int {
    // Character formats
    UnderlineKind = QTextFormat::UserProperty + 1, // int: the TUnderlineStyle when Qt's style cannot tell it, else 0
    Protected,                                      // bool: typing into it is refused
    Hidden,                                         // bool: hidden text (\v)
    RaiseHalfPoints,                                // int: \up (positive) or \dn (negative)
    DoubleStrike,                                   // bool: \striked1
    FontCharset,                                    // int: the font's \fcharset
    FontFamilyKind,                                 // QString: "roman", "swiss" ... of the font table
    // Block formats
    TabLeaders = QTextFormat::UserProperty + 40, // QList<int>: the TTabLeader of each tab stop
    KeepWithNext,                                 // bool: \keepn
    TabBars,                                      // QList<int>: the tab stops that are bar tabs
    // List formats
    ListStart = QTextFormat::UserProperty + 50, // int: the first number of a numbered list
    ListTemplate,                               // QString: the level text; characters 0-8 stand for level numbers
    ListOverride,                               // int: the RTF \ls the list came from
    ListLevel,                                  // int: its \ilvl
    ListTab,                                    // double: the numbering tab in points (the level's hanging \fi)
    // Image formats
    PictureBlip = QTextFormat::UserProperty + 60, // QString: "png", "jpeg", "dib", "wmf", "emf", "pict"
    PictureData,                                  // QByteArray: the picture's original bytes
    PictureMetaMapping,                           // int: \wmetafileN mapping mode
    PictureSourceSize,                            // QSize: \picw \pich as the file stated them
};

// A list that names no numbering tab hangs its number a quarter inch before the text.
constexpr double kDefaultListTab = 18;
constexpr int kDefaultListTabTwips = 360;

// Twips and points to the document's layout units (pixels at 96 dpi).
constexpr double pxPerTwip = 96.0 / 1440.0;
constexpr double twipsPerPx = 1440.0 / 96.0;

} // namespace textprop
