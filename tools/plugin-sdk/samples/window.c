/* Kind 8: receives the X11 window id of the editor's window. */
#include "../quillora_plugin.h"
#include "sample_record.h"

#include <stdio.h>

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
    *caption = "&Window";
    *hint = "Window|The editor's window";
    *kind = QUILLORA_KIND_WINDOW;
}

intptr_t PluginRun(intptr_t argument)
{
    char id[32];
    snprintf(id, sizeof id, "%ld", (long)argument);
    sample_record("window", id);
    return 0;
}
