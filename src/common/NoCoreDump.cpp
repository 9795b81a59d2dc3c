#include "NoCoreDump.h"

#include <mutex>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

struct Saved
{
    std::mutex lock;
    int holders = 0;
    int dumpable = 1;
    rlimit core {};
    bool coreKnown = false;
};

Saved &saved()
{
    static Saved s;
    return s;
}

} // namespace

TNoCoreDump::TNoCoreDump()
{
    Saved &s = saved();
    const std::lock_guard guard(s.lock);
    if (s.holders++ > 0)
        return;
    const int dumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
    s.dumpable = dumpable < 0 ? 1 : dumpable;
    s.coreKnown = ::getrlimit(RLIMIT_CORE, &s.core) == 0;
    // Both: a non-dumpable process still dumps when the system's
    // suid_dumpable asks for it, and a zero limit alone does not stop a
    // core_pattern pipe to a crash collector.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    if (s.coreKnown) {
        rlimit none = s.core;
        none.rlim_cur = 0; // the hard limit stays, so the old value can come back
        ::setrlimit(RLIMIT_CORE, &none);
    }
}

TNoCoreDump::~TNoCoreDump()
{
    Saved &s = saved();
    const std::lock_guard guard(s.lock);
    if (--s.holders > 0)
        return;
    if (s.coreKnown)
        ::setrlimit(RLIMIT_CORE, &s.core);
    ::prctl(PR_SET_DUMPABLE, s.dumpable, 0, 0, 0);
}
