/* What the samples do that a user could not see otherwise (exports, calls
   with no result) goes to the file named by QUILLORA_SAMPLE_OUT, or to
   standard error: one line "what: text" per call. */
#ifndef SAMPLE_RECORD_H
#define SAMPLE_RECORD_H

#include <stdio.h>
#include <stdlib.h>

static void sample_record(const char *what, const char *text)
{
    const char *name = getenv("QUILLORA_SAMPLE_OUT");
    FILE *out = name && *name ? fopen(name, "a") : stderr;
    if (!out)
        return;
    fprintf(out, "%s: %s\n", what, text ? text : "");
    if (out != stderr)
        fclose(out);
}

#endif
