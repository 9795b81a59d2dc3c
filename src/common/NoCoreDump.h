#pragma once

// While at least one of these lives, the process writes no core dump and
// cannot be read by a debugger of the same user: the decrypted text and the
// passphrase of a sealed document must not end up in a dump file. When the
// last one goes, the process is as dumpable as it was before the first.
class TNoCoreDump
{
public:
    TNoCoreDump();
    ~TNoCoreDump();
    TNoCoreDump(const TNoCoreDump &) = delete;
    TNoCoreDump &operator=(const TNoCoreDump &) = delete;
};
