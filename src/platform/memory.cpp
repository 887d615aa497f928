/*
 * Reads the installed physical memory through each platform's own call, returning 0 wherever that
 * call fails.
 */
#include "memory.h"

#if defined(Q_OS_MACOS)
#include <cstdint>
#include <sys/sysctl.h>
#include <sys/types.h>
#elif defined(Q_OS_WIN)
#define NOMINMAX
#include <windows.h>
#else
#include <unistd.h>
#endif

qint64 Memory::physicalBytes()
{
#if defined(Q_OS_MACOS)
    std::uint64_t bytes = 0;
    size_t size = sizeof(bytes);
    return sysctlbyname("hw.memsize", &bytes, &size, nullptr, 0) == 0 ? qint64(bytes) : 0;
#elif defined(Q_OS_WIN)
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? qint64(status.ullTotalPhys) : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Both sysconf values must be positive, since it returns -1 when a value is unavailable.
    return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
#endif
}

qint64 Memory::gigabytes()
{
    // Integer division drops the remainder: 15.9 GiB gives 15.
    return physicalBytes() / (qint64(1) << 30);
}
