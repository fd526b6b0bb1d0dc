// The program's string table: window title, idle message, menu prompts and indicator texts.
#pragma once

// The application's name: window caption, message-box caption and profile name.
constexpr const char* STR_APP_TITLE = "12Pommlet";
// Document string: title, document name, new-type name, filter name, extension, file-type id and name.
constexpr const char* STR_DOCUMENT = "12Pommlet\n\n12Pommle\n\n\n12Pommlet.Document\n12Pommlet Document";
constexpr const char* STR_IDLE_MESSAGE = "Ready";

// Status-bar prompts; each is shown up to its first line feed.
constexpr const char* STR_PROMPT_GIVE_UP = "Do you really want to give up?";
constexpr const char* STR_PROMPT_OPTION = "Game Options to choose";
constexpr const char* STR_PROMPT_RESULTS = "Show Results dialog";
constexpr const char* STR_PROMPT_ABOUT = "Display program information, version number and copyright\nAbout";
constexpr const char* STR_PROMPT_EXIT = "Quit the application\nExit";

constexpr const char* STR_INDICATOR_CAPS = "CAP";
constexpr const char* STR_INDICATOR_NUM = "NUM";
constexpr const char* STR_INDICATOR_SCRL = "SCRL";

// Prompts of the window's system menu, where the windowing system lets us show them.
constexpr const char* STR_PROMPT_SC_SIZE = "Change the window size";
constexpr const char* STR_PROMPT_SC_MOVE = "Change the window position";
constexpr const char* STR_PROMPT_SC_MINIMIZE = "Reduce the window to an icon";
constexpr const char* STR_PROMPT_SC_MAXIMIZE = "Enlarge the window to full size";
constexpr const char* STR_PROMPT_SC_NEXTWINDOW = "Switch to the next document window";
constexpr const char* STR_PROMPT_SC_PREVWINDOW = "Switch to the previous document window";
constexpr const char* STR_PROMPT_SC_CLOSE = "Close the active window";
constexpr const char* STR_PROMPT_SC_RESTORE = "Restore the window to normal size";
constexpr const char* STR_PROMPT_SC_TASKLIST = "Activate Task List";
