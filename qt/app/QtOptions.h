// Qt's own command-line options: Qt reads them from the same command line and removes them from the
// arguments it hands on, so the program passes over them.
#pragma once

#include "CommandLineInfo.h"

inline constexpr HOST_OPTION QT_OPTION_TABLE[] = {
    {"platform", HOST_OPTION_VALUE},
    {"platformpluginpath", HOST_OPTION_VALUE},
    {"platformtheme", HOST_OPTION_VALUE},
    {"plugin", HOST_OPTION_VALUE},
    {"qwindowgeometry", HOST_OPTION_VALUE},
    {"qwindowicon", HOST_OPTION_VALUE},
    {"qwindowtitle", HOST_OPTION_VALUE},
    {"session", HOST_OPTION_VALUE},
    {"display", HOST_OPTION_VALUE},
    {"geometry", HOST_OPTION_VALUE},
    {"style", HOST_OPTION_VALUE},
    {"stylesheet", HOST_OPTION_VALUE},
    {"name", HOST_OPTION_VALUE},
    {"title", HOST_OPTION_VALUE},
    {"visual", HOST_OPTION_VALUE},
    {"ncols", HOST_OPTION_VALUE},
    {"reverse", HOST_OPTION_FLAG},
    {"widgetcount", HOST_OPTION_FLAG},
    {"nograb", HOST_OPTION_FLAG},
    {"dograb", HOST_OPTION_FLAG},
    {"sync", HOST_OPTION_FLAG},
    {"testability", HOST_OPTION_FLAG},
    {"cmap", HOST_OPTION_FLAG},
    {"style=", HOST_OPTION_JOINED},
    {"stylesheet=", HOST_OPTION_JOINED},
    {"qmljsdebugger=", HOST_OPTION_JOINED},
    {"dialogs=", HOST_OPTION_JOINED},
    {"fontengine=", HOST_OPTION_JOINED},
    {"darkmode=", HOST_OPTION_JOINED},
};

inline constexpr HOST_OPTIONS QT_OPTIONS{
    QT_OPTION_TABLE, "Qt's own options, such as -platform offscreen or -style fusion, are passed to Qt."};
