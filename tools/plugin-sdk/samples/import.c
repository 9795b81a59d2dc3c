/* Kind 2: a new document with a little rich text; built with EMPTY it
   returns nothing, and no document is made. */
#include "../quillora_plugin.h"

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
#ifdef EMPTY
    *caption = "&Nothing to Import";
#else
    *caption = "&Greeting";
#endif
    *hint = "Greeting|A new document with a greeting";
    *kind = QUILLORA_KIND_IMPORT;
}

intptr_t PluginRun(intptr_t argument)
{
    (void)argument;
#ifdef EMPTY
    return (intptr_t) "";
#else
    return (intptr_t) "{\\rtf1\\ansi Hello from a {\\b plug-in}\\par}";
#endif
}
