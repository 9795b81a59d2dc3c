#pragma once

// Which plug-in files and folders may be loaded. A library runs with the
// user's rights, so one that someone else could have put there or changed
// is never loaded. Plain C++ with no Qt: the host process checks the file it
// opened with the same rule the program checked its name with.

#include <sys/stat.h>
#include <sys/types.h>

namespace plugins {

// Why a file or folder with these attributes is not to be trusted, or
// nullptr when it is: it must belong to the user (uid) and must not be
// writable by its group or by others.
inline const char *untrustedReason(const struct stat &st, uid_t uid)
{
    if (st.st_uid != uid)
        return "it belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "its group or other users can write to it";
    return nullptr;
}

} // namespace plugins
