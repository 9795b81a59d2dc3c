/* Not a plug-in: no PluginInfo. It is neither listed nor in any menu. */
#include "../quillora_plugin.h"

intptr_t PluginRun(intptr_t argument)
{
    return argument;
}
