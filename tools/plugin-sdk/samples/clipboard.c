/* Kind 1: works on the clipboard, where the program has put the selection.
   This one leaves the clipboard as it is and notes the call. */
#include "../quillora_plugin.h"
#include "sample_record.h"

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
    *caption = "Clip&board Check";
    *hint = "Clipboard Check|Look at the selection on the clipboard";
    *kind = QUILLORA_KIND_CLIPBOARD;
}

intptr_t PluginRun(intptr_t argument)
{
    sample_record("clipboard", (const char *)argument);
    return 0;
}
