// Small program that reads or writes one profile value, so tests can run it as another user.
#include "Profile.h"

#include <QCoreApplication>
#include <QLockFile>

#include <cstdio>
#include <cstring>

// profile_probe get <section> <entry> <default>   prints the value read
// profile_probe put <section> <entry> <value>     prints "ok" or "failed"
// profile_probe tell <section> <entry> <value>    prints "ok" or why the write failed
// profile_probe add <section> <entry> <times>     adds one to the stored value that many times, each
//                                                 under the profile lock; prints "ok" or "failed"
// profile_probe lock <wait ms>                    takes the profile lock; prints "locked", "busy"
//                                                 (another holder kept it) or "failed"
// profile_probe hold                              holds the profile lock and the settings library's
//                                                 own lock file, as a copy stopped in the middle of a
//                                                 write would; prints "held", lets go at the end of
//                                                 its standard input
// profile_probe file                              prints the profile's file name
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SetRegistryKey(QStringLiteral("Vessamor"));
    if (argc == 2 && std::strcmp(argv[1], "file") == 0) {
        std::printf("%s\n", qPrintable(GetProfileFileName()));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "hold") == 0) {
        const CProfileLock lock(0);
        QLockFile settingsLock(GetProfileFileName() + QStringLiteral(".lock"));
        if (!lock.IsLocked() || !settingsLock.tryLock(0))
            return 1;
        std::printf("held\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "lock") == 0) {
        const CProfileLock lock(QString::fromLocal8Bit(argv[2]).toInt());
        std::printf("%s\n", lock.IsLocked() ? "locked" : lock.IsHeldElsewhere() ? "busy" : "failed");
        return 0;
    }
    if (argc != 5)
        return 2;
    const QString strSection = QString::fromLocal8Bit(argv[2]);
    const QString strEntry = QString::fromLocal8Bit(argv[3]);
    const int nArg = QString::fromLocal8Bit(argv[4]).toInt();
    if (std::strcmp(argv[1], "get") == 0) {
        std::printf("%u\n", GetProfileInt(strSection, strEntry, nArg));
        return 0;
    }
    if (std::strcmp(argv[1], "put") == 0) {
        std::printf("%s\n", WriteProfileInt(strSection, strEntry, nArg) ? "ok" : "failed");
        return 0;
    }
    if (std::strcmp(argv[1], "tell") == 0) {
        const bool bOk = WriteProfileInt(strSection, strEntry, nArg);
        std::printf("%s\n", bOk ? "ok" : qPrintable(GetProfileWriteError()));
        return 0;
    }
    if (std::strcmp(argv[1], "add") == 0) {
        bool bOk = true;
        for (int i = 0; i < nArg && bOk; ++i) {
            const CProfileLock lock;
            if (!lock.IsLocked())
                bOk = false;
            const auto n = static_cast<int>(GetProfileInt(strSection, strEntry, 0));
            bOk = bOk && WriteProfileInt(strSection, strEntry, n + 1);
        }
        std::printf("%s\n", bOk ? "ok" : "failed");
        return 0;
    }
    return 2;
}
