// Small program that reads or writes one profile value, so tests can run it as another user.
#include "Profile.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

// profile_probe get <section> <entry> <default>   prints the value read
// profile_probe put <section> <entry> <value>     prints "ok" or "failed"
// profile_probe tell <section> <entry> <value>    prints "ok" or why the write failed
// profile_probe add <section> <entry> <times>     adds one to the stored value that many times, each
//                                                 under the profile lock; prints "ok" or "failed"
// profile_probe file                              prints the profile's file name
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SetRegistryKey(QStringLiteral("Vessamor"));
    if (argc == 2 && std::strcmp(argv[1], "file") == 0) {
        std::printf("%s\n", qPrintable(GetProfileFileName()));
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
            const auto n = static_cast<int>(GetProfileInt(strSection, strEntry, 0));
            bOk = WriteProfileInt(strSection, strEntry, n + 1);
        }
        std::printf("%s\n", bOk ? "ok" : "failed");
        return 0;
    }
    return 2;
}
