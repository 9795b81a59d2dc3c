/*
 * Maps the image indexes of the command table and the document tab images to freedesktop icon
 * names; a caller turns the returned name into a themed icon. The map is a function-local static
 * hash built once on the first call, and several indexes share one name. Any index without an
 * entry, such as 87 to 97, gives an empty string.
 */
#include "IconTable.h"

#include <QHash>

namespace icons {

QString nameFor(int imageIndex)
{
    // The keys are the image numbers the commands use. The two tab images take their keys from the
    // header's constants, so their entries follow those values rather than fixed numbers written
    // here.
    static const QHash<int, const char *> names = {
        {0, "document-new"}, {1, "document-open"}, {2, "window-new"}, {3, "document-save"},
        {4, "document-save-as"}, {5, "edit-paste-in-place"}, {6, "document-save-all"}, {7, "document-close"},
        {8, "edit-clear-all"}, {9, "document-properties"}, {10, "document-print"}, {11, "document-print-preview"},
        {12, "games-config-custom"}, {13, "application-exit"}, {14, "edit-delete"}, {15, "view-refresh"},
        {16, "go-next"}, {17, "go-previous"}, {18, "help-contents"}, {19, "internet-web-browser"},
        {20, "edit-undo"}, {21, "edit-redo"}, {22, "edit-cut"}, {23, "edit-copy"}, {24, "edit-paste"},
        {25, "edit-clear"}, {26, "edit-select-all"}, {27, "edit-find"}, {28, "folder-open"},
        {29, "edit-find-replace"}, {30, "preferences-other"}, {31, "format-fill-color"}, {32, "view-fullscreen"},
        {33, "format-text-symbol"}, {34, "zoom-original"}, {35, "zoom-in"}, {36, "accessories-character-map"},
        {37, "zoom-out"}, {38, "transform-browse"}, {39, "text-wrap"}, {40, "view-split-left-right"},
        {41, "view-calendar-day"}, {42, "document-edit-sign"}, {43, "text-x-generic"}, {44, "insert-image"},
        {45, "applications-other"}, {46, "mail-attachment"}, {47, "insert-table"},
        {48, "edit-table-insert-column-right"}, {49, "insert-link"}, {50, "insert-page-break"},
        {51, "format-indent-more"}, {52, "format-text-superscript"}, {53, "format-text-color"},
        {54, "format-text-bold"}, {55, "format-text-italic"}, {56, "edit-paste-style"},
        {57, "format-text-underline"}, {58, "format-text-strikethrough"}, {59, "format-text-color"},
        {60, "draw-highlight"}, {61, "format-justify-left"}, {62, "format-justify-center"},
        {63, "format-justify-right"}, {64, "format-justify-fill"}, {65, "format-line-spacing-normal"},
        {66, "format-indent-less"}, {67, "format-indent-more"}, {68, "format-list-unordered"},
        {69, "text-html"}, {70, "tools-check-spelling"}, {71, "system-run"}, {72, "mail-attachment"},
        {73, "mail-send"}, {74, "office-address-book"}, {75, "document-encrypt"}, {76, "document-edit"},
        {77, "view-list-text"}, {78, "view-sort-ascending"}, {79, "text-html"}, {80, "plugins"},
        {81, "document-new-from-template"}, {82, "bookmarks"}, {83, "code-context"}, {84, "document-import"},
        {85, "document-export"}, {86, "bookmark-new"}, {98, "view-preview"}, {103, "insert-text"}, {104, "x-office-document"},
        {kDocument, "text-x-generic"}, {kModifiedDocument, "document-edit"},
    };
    // Asking for a null default tells a missing key apart from a present one. For example, index
    // 90 gives null and so an empty QString, which callers read as no picture; -1, from a command
    // without a picture, gives the same.
    const char *name = names.value(imageIndex, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

} // namespace icons
