// Test entry for the sprite tests: a GUI application object, so that image plugins (the icon) are at hand,
// and the desktop's pictures from its compiled-in resources.
#include "GdiQt.h"
#include "SpriteBitmap.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetPictureLoader(LoadBitmapResource);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
