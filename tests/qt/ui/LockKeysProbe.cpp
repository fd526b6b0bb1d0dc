// Prints the Caps Lock and Num Lock states as the status bar would read them, for the X11 test.
#include "LockKeys.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    std::printf("%d %d\n", GetLockKeyState(LOCK_CAPS), GetLockKeyState(LOCK_NUM));
    return 0;
}
