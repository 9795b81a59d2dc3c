/* A plug-in without PluginRun: its command says "Converter not found!". */
#include "../quillora_plugin.h"

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
    *caption = "&Half Made";
    *hint = "Half Made|A plug-in without PluginRun";
    *kind = QUILLORA_KIND_COMMAND;
}
