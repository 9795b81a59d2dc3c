/*
 * Quillora plug-in interface.
 *
 * A plug-in is an ELF shared object whose file name ends in ".plg", placed in
 * the plug-ins folder (Options > Directories > Plug-ins; by default
 * ~/.local/share/Velloran/Quillora/Plugins/). Quillora looks at it once per
 * start. It runs every plug-in in a process of its own
 * (quillora-plugin-host), so a plug-in that crashes or hangs cannot take the
 * documents with it; it is called from one thread, one call at a time.
 *
 * The five entry points are plain C functions, found by name. Only
 * PluginInfo is required; a plug-in without PluginRun is listed but its
 * command reports "Converter not found!".
 *
 * Strings are null-terminated UTF-8. Quillora copies every string it is given
 * at once, so a plug-in may return a pointer to a static buffer that it
 * reuses on the next call; the strings Quillora passes are valid only during
 * the call.
 *
 * The folder and the file must belong to the user running Quillora and must
 * not be writable by the group or by others; anything else is skipped (and the
 * skip is written to the program's log on stderr).
 *
 * Build:  cc -shared -fPIC -o myplugin.plg myplugin.c
 */
#ifndef QUILLORA_PLUGIN_H
#define QUILLORA_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUILLORA_EXPORT __attribute__((visibility("default")))

/* What the command does; the kind also decides where its menu item goes. */
enum QuilloraPluginKind {
    /* Plug-Ins menu. Argument: the selected text (empty when nothing is
       selected). Result: the text that replaces the selection. */
    QUILLORA_KIND_SELECTION = 0,
    /* Plug-Ins menu. The selection is copied to the clipboard before the call
       and the clipboard is pasted over the selection after it. Argument: an
       empty string. Result: ignored. */
    QUILLORA_KIND_CLIPBOARD = 1,
    /* Tools > Import. Argument: an empty string. Result: the text of a new
       document (RTF when it starts with "{\rtf", else plain text); an empty
       result makes no document. */
    QUILLORA_KIND_IMPORT = 2,
    /* Tools > Export. Argument: the whole text as plain text. Result: ignored. */
    QUILLORA_KIND_EXPORT_TEXT = 3,
    /* Tools > Export. Argument: the whole document as RTF. Result: ignored. */
    QUILLORA_KIND_EXPORT_RTF = 4,
    /* Plug-Ins menu. Argument: the document's full file name ("Untitled" for
       a document never saved; the user is offered a save first). The
       document is read again from its file afterwards. Result: ignored. */
    QUILLORA_KIND_FILE = 5,
    /* Plug-Ins menu. Argument: an empty string. Result: ignored. */
    QUILLORA_KIND_COMMAND = 6,
    /* Plug-Ins menu. Argument: the whole text as plain text. Result: the new
       whole text (formatting is lost). */
    QUILLORA_KIND_WHOLE_TEXT = 7,
    /* Plug-Ins menu. Argument: the X11 window id of the window that holds the
       editor (not a pointer), 0 where there is none (Wayland, no display).
       Result: ignored. */
    QUILLORA_KIND_WINDOW = 8
    /* Any other kind: listed in the Plug-in Manager, no menu item. */
};

/* PluginShortCut's encoding: a key code in the low byte plus modifier bits.
   Letters are their capital ASCII codes ('A'..'Z'), digits '0'..'9';
   F1..F12 are 0x70..0x7B; further codes: see QUILLORA_KEY_*. */
#define QUILLORA_SHIFT 0x2000
#define QUILLORA_CTRL 0x4000
#define QUILLORA_ALT 0x8000
#define QUILLORA_KEY_BACKSPACE 0x08
#define QUILLORA_KEY_TAB 0x09
#define QUILLORA_KEY_RETURN 0x0D
#define QUILLORA_KEY_ESCAPE 0x1B
#define QUILLORA_KEY_SPACE 0x20
#define QUILLORA_KEY_PAGEUP 0x21
#define QUILLORA_KEY_PAGEDOWN 0x22
#define QUILLORA_KEY_END 0x23
#define QUILLORA_KEY_HOME 0x24
#define QUILLORA_KEY_LEFT 0x25
#define QUILLORA_KEY_UP 0x26
#define QUILLORA_KEY_RIGHT 0x27
#define QUILLORA_KEY_DOWN 0x28
#define QUILLORA_KEY_INSERT 0x2D
#define QUILLORA_KEY_DELETE 0x2E
#define QUILLORA_KEY_F1 0x70 /* F2 is 0x71 ... F12 is 0x7B */
/* Ctrl+P: QUILLORA_CTRL | 'P' == 0x4050. */

/* Required. Called once right after loading: writes pointers to the menu
   caption ("&" marks the access key, "..." may end it), the hint ("tooltip|
   status text") and the kind. */
QUILLORA_EXPORT void PluginInfo(const char **caption, const char **hint, int32_t *kind);

/* Called each time the command is used. The argument and the result are
   pointers to strings cast to intptr_t, except kind 8's window id; see the
   kinds above. A null result counts as an empty string. */
QUILLORA_EXPORT intptr_t PluginRun(intptr_t argument);

/* Optional: "About Plug-in" in the Plug-in Manager. */
QUILLORA_EXPORT void PluginAbout(void);

/* Optional: "Configure" in the Plug-in Manager (without it, Configure acts
   as About). */
QUILLORA_EXPORT void PluginConfigure(void);

/* Optional: called once after loading; the command's shortcut in the
   encoding above, 0 for none. It works anywhere in the main window. */
QUILLORA_EXPORT uint16_t PluginShortCut(void);

#ifdef __cplusplus
}
#endif

#endif /* QUILLORA_PLUGIN_H */
