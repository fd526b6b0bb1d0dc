// A slow disk for tests, preloaded (LD_PRELOAD) into a program: every rename() and renameat() waits
// POMMLET_RENAME_DELAY_MS milliseconds before it is done, as a settings file replaced on a slow or busy
// disk does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

void Delay()
{
    const char* pszDelay = std::getenv("POMMLET_RENAME_DELAY_MS");
    const long nMs = pszDelay != nullptr ? std::strtol(pszDelay, nullptr, 10) : 0;
    if (nMs <= 0)
        return;
    timespec left{nMs / 1000, (nMs % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

template <typename FUNCTION>
FUNCTION Next(const char* pszName)
{
    return reinterpret_cast<FUNCTION>(::dlsym(RTLD_NEXT, pszName));
}

} // namespace

extern "C" int rename(const char* pszOld, const char* pszNew)
{
    using RENAME = int (*)(const char*, const char*);
    static const RENAME pNext = Next<RENAME>("rename");
    Delay();
    return pNext(pszOld, pszNew);
}

extern "C" int renameat(int fdOld, const char* pszOld, int fdNew, const char* pszNew)
{
    using RENAMEAT = int (*)(int, const char*, int, const char*);
    static const RENAMEAT pNext = Next<RENAMEAT>("renameat");
    Delay();
    return pNext(fdOld, pszOld, fdNew, pszNew);
}
