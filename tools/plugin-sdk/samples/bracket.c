/* Kind 0: puts the selection in brackets, "[...]" (an empty selection gives
   "[]" at the caret). CAPTION chooses the menu caption, so that the build can
   make several of it; Ctrl+Alt+B runs the first. */
#include "../quillora_plugin.h"

#include <stdlib.h>
#include <string.h>

#ifndef CAPTION
#define CAPTION "&Brackets"
#endif
#ifndef SHORTCUT
#define SHORTCUT 0
#endif

static char *result;

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
    *caption = CAPTION;
    *hint = "Brackets|Put the selection in brackets";
    *kind = QUILLORA_KIND_SELECTION;
}

intptr_t PluginRun(intptr_t argument)
{
    const char *text = (const char *)argument;
    size_t n = strlen(text);
    free(result);
    result = malloc(n + 3);
    if (!result)
        return 0;
    result[0] = '[';
    memcpy(result + 1, text, n);
    result[n + 1] = ']';
    result[n + 2] = 0;
    return (intptr_t)result;
}

uint16_t PluginShortCut(void)
{
    return SHORTCUT;
}
