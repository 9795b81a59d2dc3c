/* A faulty plug-in: PluginRun writes through a null pointer. */
#include "../quillora_plugin.h"

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
    *caption = "&Crash";
    *hint = "Crash|Writes through a null pointer";
    *kind = QUILLORA_KIND_COMMAND;
}

intptr_t PluginRun(intptr_t argument)
{
    volatile int *nowhere = (volatile int *)0;
    *nowhere = (int)argument;
    return 0;
}
