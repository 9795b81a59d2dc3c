/* Kind 7: the whole text in capitals (ASCII letters). */
#include "../quillora_plugin.h"

#include <stdlib.h>
#include <string.h>

/* Kept so the next call can free it; each result stays valid until PluginRun runs again. */
static char *result;

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
    *caption = "&Upper Case Everything";
    *hint = "Upper Case Everything|The whole text in capitals";
    *kind = QUILLORA_KIND_WHOLE_TEXT;
}

intptr_t PluginRun(intptr_t argument)
{
    const char *text = (const char *)argument;
    size_t n = strlen(text);
    free(result);
    result = malloc(n + 1);
    if (!result)
        return 0;
    /* Runs through i == n to copy the terminating zero; only bytes 'a' to 'z' change, so all other
       bytes pass through. */
    for (size_t i = 0; i <= n; ++i)
        result[i] = (text[i] >= 'a' && text[i] <= 'z') ? (char)(text[i] - 'a' + 'A') : text[i];
    return (intptr_t)result;
}
