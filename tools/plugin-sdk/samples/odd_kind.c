/* A kind the program does not know: listed in the manager, no menu item. */
#include "../quillora_plugin.h"

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
    *caption = "&Odd";
    *hint = "Odd|A kind of its own";
    *kind = 42;
}
