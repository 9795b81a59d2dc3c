/* A faulty plug-in: PluginRun never returns. */
#include "../quillora_plugin.h"

#include <unistd.h>

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
    *caption = "&Hang";
    *hint = "Hang|Never comes back";
    *kind = QUILLORA_KIND_COMMAND;
}

/* pause only returns after a caught signal's handler runs, so this loop sleeps again and never
   returns. */
intptr_t PluginRun(intptr_t argument)
{
    (void)argument;
    for (;;)
        pause();
    return 0;
}
