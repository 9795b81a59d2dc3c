/* Kinds 3 and 4 (KIND): writes what it is given to the sample file. */
#include "../quillora_plugin.h"
#include "sample_record.h"

void PluginInfo(const char **caption, const char **hint, int32_t *kind)
{
#if KIND == 4
    *caption = "As &RTF...";
    *hint = "As RTF|Export the document as RTF";
#else
    *caption = "As &Text...";
    *hint = "As Text|Export the text";
#endif
    *kind = KIND;
}

intptr_t PluginRun(intptr_t argument)
{
    sample_record(KIND == 4 ? "rtf" : "text", (const char *)argument);
    return 0;
}
