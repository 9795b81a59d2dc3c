/* Kind 5: appends a line to the document's file; the program reads the
   file again afterwards. */
#include "../quillora_plugin.h"
#include "sample_record.h"

#include <stdio.h>

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
    *caption = "&Stamp File";
    *hint = "Stamp File|Add a line to the document's file";
    *kind = QUILLORA_KIND_FILE;
}

intptr_t PluginRun(intptr_t argument)
{
    const char *name = (const char *)argument;
    sample_record("file", name);
    FILE *f = fopen(name, "a");
    if (f) {
        fputs("Stamped\n", f);
        fclose(f);
    }
    return 0;
}
