// Test entry for widget tests: a QApplication on the offscreen platform with a throw-away home and profile.
#include "Profile.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    // Never the user's own profile or files.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("12Pommlet"));
    SetRegistryKey(QStringLiteral("Vessamor"));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
