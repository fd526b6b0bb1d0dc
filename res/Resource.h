// Resource and command ids of 12Pommlet, shared by every layer.
#pragma once

// Shared resources: document string, menu, accelerators and icon.
constexpr int IDR_MAINFRAME = 128;

// Dialog templates.
constexpr int IDD_HOW_TO_PLAY = 100;
constexpr int IDD_BOARD_FORM = 101;
constexpr int IDD_OPTION = 132;
constexpr int IDD_RESULTS = 133;

// Piece pictures.
constexpr int IDB_PIECE = 130;
constexpr int IDB_PIECE_SELECTED = 131;

// Standard dialog buttons: the system's on Windows, where <windows.h> defines them with these values.
#ifdef _WIN32
#include "WinSystem.h"
static_assert(IDOK == 1 && IDCANCEL == 2);
#else
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
#endif

// Controls.
constexpr int IDC_STATIC = -1;
constexpr int IDC_COMPUTER_START = 1000;
constexpr int IDC_GIVE_UP = 1001;
constexpr int IDC_REMOVE = 1002;
constexpr int IDC_SPEED_SLOW = 1004;
constexpr int IDC_SPEED_NORMAL = 1005;
constexpr int IDC_SPEED_FAST = 1006;
constexpr int IDC_CLEAR_RESULTS = 1007;
constexpr int IDC_COMPUTER_WINS = 1008;
constexpr int IDC_HUMAN_WINS = 1009;

// Game commands.
constexpr int ID_GAME_GIVE_UP = 32771;
constexpr int ID_GAME_OPTION = 32772;
constexpr int ID_GAME_RESULTS = 32773;

// Standard commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;

// Status bar.
constexpr int ID_SEPARATOR = 0;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;
constexpr int AFX_IDW_STATUS_BAR = 59393;

// Strings.
constexpr int AFX_IDS_APP_TITLE = 57344;
constexpr int AFX_IDS_IDLEMESSAGE = 57345;
// Prompts of the window's system menu.
constexpr int AFX_IDS_SCSIZE = 61184;
constexpr int AFX_IDS_SCMOVE = 61185;
constexpr int AFX_IDS_SCMINIMIZE = 61186;
constexpr int AFX_IDS_SCMAXIMIZE = 61187;
constexpr int AFX_IDS_SCNEXTWINDOW = 61188;
constexpr int AFX_IDS_SCPREVWINDOW = 61189;
constexpr int AFX_IDS_SCCLOSE = 61190;
constexpr int AFX_IDS_SCRESTORE = 61202;
constexpr int AFX_IDS_SCTASKLIST = 61203;
