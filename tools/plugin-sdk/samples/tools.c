/* Kind 6: a command that takes nothing, with About and Configure; its
   caption shows the access key and the dots the manager leaves out. */
#include "../quillora_plugin.h"
#include "sample_record.h"

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
    *caption = "&Tools...";
    *hint = "Tools|A command of a plug-in";
    *kind = QUILLORA_KIND_COMMAND;
}

intptr_t PluginRun(intptr_t argument)
{
    sample_record("tools", (const char *)argument);
    return 0;
}

void PluginAbout(void)
{
    sample_record("about", "Tools");
}

void PluginConfigure(void)
{
    sample_record("configure", "Tools");
}
