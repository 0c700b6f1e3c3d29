/*
 * Disables core files and dumpability, attempting both steps, and returns true only if both
 * succeed.
 */
#include "common/process_hardening.h"

#include <sys/prctl.h>
#include <sys/resource.h>

bool hardenProcess()
{
    const rlimit noCore{0, 0};
    const bool coreOff = setrlimit(RLIMIT_CORE, &noCore) == 0;
    const bool notDumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return coreOff && notDumpable;
}
