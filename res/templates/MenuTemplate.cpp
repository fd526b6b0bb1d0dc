// The menu, accelerators and string table of IDR_MAINFRAME.
#include "MenuTemplate.h"

#include "Resource.h"
#include "Strings.h"

// Keeps the main window's menu, shortcuts and strings in constant tables and looks up single
// strings by id. Each table is a function-local static, built on its first call and handed out by
// const reference, so callers share one copy. Command ids tie the tables together: every menu item
// that is not a separator also has an entry in the string table, which GetCommandPrompt reaches
// through GetResourceString.
const std::vector<CMenuPopupTemplate>& GetMainMenu()
{
    static const std::vector<CMenuPopupTemplate> s_menu = {
        {"&File",
         {{ID_GAME_GIVE_UP, "&Give up"},
          {0, ""},
          {ID_GAME_OPTION, "&Option..."},
          {ID_GAME_RESULTS, "&Results..."},
          {0, ""},
          {ID_APP_EXIT, "E&xit"}}},
        {"&Help", {{ID_APP_ABOUT, "&How to play the game..."}}},
    };
    return s_menu;
}

const std::vector<CAccelTemplate>& GetAccelerators()
{
    // Several keys have no handler anywhere: they are taken and do nothing.
    constexpr uint8_t CTRL = ACCEL_VIRTKEY | ACCEL_CONTROL;
    constexpr uint8_t SHIFT = ACCEL_VIRTKEY | ACCEL_SHIFT;
    constexpr uint8_t ALT = ACCEL_VIRTKEY | ACCEL_ALT;
    // Each row is flags, key, command. CTRL is 0x01 | 0x08 = 0x09; because every row carries
    // ACCEL_VIRTKEY, a letter is a virtual-key code and must be a capital. Two rows may share a
    // command, as Ctrl+Z and Alt+Backspace do for undo.
    static const std::vector<CAccelTemplate> s_accelerators = {
        {CTRL, 'N', ID_FILE_NEW},
        {CTRL, 'O', ID_FILE_OPEN},
        {CTRL, 'S', ID_FILE_SAVE},
        {CTRL, 'P', ID_FILE_PRINT},
        {CTRL, 'Z', ID_EDIT_UNDO},
        {CTRL, 'X', ID_EDIT_CUT},
        {CTRL, 'C', ID_EDIT_COPY},
        {CTRL, 'V', ID_EDIT_PASTE},
        {ALT, ACCEL_KEY_BACK, ID_EDIT_UNDO},
        {SHIFT, ACCEL_KEY_DELETE, ID_EDIT_CUT},
        {CTRL, ACCEL_KEY_INSERT, ID_EDIT_COPY},
        {SHIFT, ACCEL_KEY_INSERT, ID_EDIT_PASTE},
        {ACCEL_VIRTKEY, ACCEL_KEY_F6, ID_NEXT_PANE},
        {SHIFT, ACCEL_KEY_F6, ID_PREV_PANE},
    };
    return s_accelerators;
}

const std::vector<CStringTemplate>& GetStringTable()
{
    static const std::vector<CStringTemplate> s_strings = {
        {IDR_MAINFRAME, STR_DOCUMENT},
        {ID_GAME_GIVE_UP, STR_PROMPT_GIVE_UP},
        {ID_GAME_OPTION, STR_PROMPT_OPTION},
        {ID_GAME_RESULTS, STR_PROMPT_RESULTS},
        {AFX_IDS_APP_TITLE, STR_APP_TITLE},
        {AFX_IDS_IDLEMESSAGE, STR_IDLE_MESSAGE},
        {ID_APP_ABOUT, STR_PROMPT_ABOUT},
        {ID_APP_EXIT, STR_PROMPT_EXIT},
        {ID_INDICATOR_CAPS, STR_INDICATOR_CAPS},
        {ID_INDICATOR_NUM, STR_INDICATOR_NUM},
        {ID_INDICATOR_SCRL, STR_INDICATOR_SCRL},
        {AFX_IDS_SCSIZE, STR_PROMPT_SC_SIZE},
        {AFX_IDS_SCMOVE, STR_PROMPT_SC_MOVE},
        {AFX_IDS_SCMINIMIZE, STR_PROMPT_SC_MINIMIZE},
        {AFX_IDS_SCMAXIMIZE, STR_PROMPT_SC_MAXIMIZE},
        {AFX_IDS_SCNEXTWINDOW, STR_PROMPT_SC_NEXTWINDOW},
        {AFX_IDS_SCPREVWINDOW, STR_PROMPT_SC_PREVWINDOW},
        {AFX_IDS_SCCLOSE, STR_PROMPT_SC_CLOSE},
        {AFX_IDS_SCRESTORE, STR_PROMPT_SC_RESTORE},
        {AFX_IDS_SCTASKLIST, STR_PROMPT_SC_TASKLIST},
    };
    return s_strings;
}

std::string GetResourceString(int nId)
{
    // Linear scan in table order: were an id entered twice, the first entry would win.
    for (const CStringTemplate& str : GetStringTable())
        if (str.nId == nId)
            return str.pszText;
    return {};
}

std::string GetCommandPrompt(int nId)
{
    const std::string str = GetResourceString(nId);
    // Without a line feed find() gives npos, so substr() keeps the whole string; an empty string
    // stays empty.
    return str.substr(0, str.find('\n'));
}
