// The dialog templates of 12Pommlet: controls, texts, positions, sizes, styles, in creation order.
#include "DialogTemplates.h"

#include "Resource.h"
#include "Version.h"

namespace {

// Holds the layouts of four dialogs as constant data and hands them out by id. The style constants
// and HowToLine shorten the entries of one table, which Templates builds on the first lookup and
// keeps from then on. FindDialogTemplate is the way in from outside: it walks that table and
// returns a pointer into it, so callers share one read-only copy and own nothing.
constexpr uint32_t CTL = WS_CHILD | WS_VISIBLE;
// Carries no WS_VISIBLE, unlike CTL. The board form does not use it: that one is a WS_CHILD
// without caption or frame.
constexpr uint32_t MODAL_DIALOG = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// SS_CENTER (1) and SS_ICON (3) are values of one field, not separate flags: STATIC_CENTER |
// SS_ICON would give 3 and lose the centring. The icon item therefore starts from CTL.
constexpr uint32_t STATIC_CENTER = CTL | SS_CENTER;

// Fixes column, width and height so that the lines of the how-to text differ only in y and text.
// pszText must not be null, since it initialises a std::string.
CDialogItemTemplate HowToLine(int y, const char* pszText)
{
    // x runs from 33 to 33 + 165 = 198, inside the group box, which spans 8 to 228. The lowest
    // line, y 253, ends at 261, above the box's bottom edge at 56 + 218 = 274.
    return {IDC_STATIC, KIND_STATIC, STATIC_CENTER, 0, pszText, 33, y, 165, 8};
}

// Built on first use, so nothing depends on the order of static initialisation.
const std::vector<CDialogTemplate>& Templates()
{
    // The values are matched to the struct fields by position, so a field added or moved in the
    // header shifts each entry here. The flag after the point size is bExtended, true only for
    // Results. Moving an item within its list also changes the tab order.
    static const std::vector<CDialogTemplate> s_templates = {
        {IDD_HOW_TO_PLAY,
         "About 12Pommlet",
         MODAL_DIALOG,
         "MS Sans Serif",
         8,
         false,
         0,
         0,
         235,
         281,
         {
             {IDC_STATIC, KIND_ICON, CTL | SS_ICON, 0, "", 14, 17, 21, 20},
             {IDC_STATIC, KIND_STATIC, CTL | SS_CENTER | SS_NOPREFIX, 0, "12 Pommlet Puzzle Ver. 1.0", 43, 17, 115, 8},
             {IDOK, KIND_DEFPUSHBUTTON, CTL | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, "OK", 178, 25, 50, 14},
             {IDC_STATIC, KIND_STATIC, STATIC_CENTER, 0, VERSION_LEGAL_COPYRIGHT, 42, 33, 126, 8},
             {IDC_STATIC, KIND_GROUPBOX, CTL | BS_GROUPBOX | BS_CENTER, 0, "How to play the game.", 8, 56, 220, 218},
             HowToLine(75, "There are three stacks of \"Pommlet\":  3, 4, and 5."),
             HowToLine(89, "You can go first, or let the computer start the game."),
             HowToLine(103, "Take turns removing \"Pommlet\"s from the stack."),
             HowToLine(117, "Left click to select, and right click to remove."),
             HowToLine(131, "Remove any number, but from the only one stack."),
             HowToLine(145, "The one who takes the last \"Pommlet\" loses."),
             HowToLine(165, "Enjoy!"),
             HowToLine(185, "\"Pommlet\" is a creature who lives deep down"),
             HowToLine(198, "in the Silicon Valley.  Please visit the following link"),
             HowToLine(211, "https://vessamor.example/12pommlet"),
             HowToLine(224, "for more details."),
             HowToLine(242, "Tell me what you think"),
             HowToLine(253, "feedback@vessamor.example"),
         }},
        {IDD_BOARD_FORM,
         "",
         WS_CHILD | DS_SETFONT,
         "MS Sans Serif",
         8,
         false,
         0,
         0,
         320,
         241,
         {
             {IDC_COMPUTER_START, KIND_PUSHBUTTON, CTL | BS_PUSHBUTTON | WS_TABSTOP, 0, "Computer start", 221, 178, 81,
              18},
             {IDC_GIVE_UP, KIND_PUSHBUTTON, CTL | BS_PUSHBUTTON | WS_TABSTOP, 0, "Give up!", 221, 207, 81, 18},
             {IDC_REMOVE, KIND_PUSHBUTTON, CTL | BS_PUSHBUTTON | WS_TABSTOP, 0, "Remove", 21, 178, 81, 18},
         }},
        {IDD_OPTION,
         "Option",
         MODAL_DIALOG,
         "MS Sans Serif",
         8,
         false,
         0,
         0,
         162,
         86,
         {
             {IDOK, KIND_DEFPUSHBUTTON, CTL | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, "OK", 100, 35, 50, 14},
             {IDCANCEL, KIND_PUSHBUTTON, CTL | BS_PUSHBUTTON | WS_TABSTOP, 0, "Cancel", 100, 55, 50, 14},
             {IDC_STATIC, KIND_GROUPBOX, CTL | BS_GROUPBOX, 0, "Speed", 10, 10, 70, 61},
             {IDC_SPEED_SLOW, KIND_AUTORADIO, CTL | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, "Slow", 22, 23, 51,
              10},
             {IDC_SPEED_NORMAL, KIND_AUTORADIO, CTL | BS_AUTORADIOBUTTON, 0, "Normal", 22, 39, 51, 10},
             {IDC_SPEED_FAST, KIND_AUTORADIO, CTL | BS_AUTORADIOBUTTON | WS_TABSTOP, 0, "Fast", 22, 55, 51, 10},
         }},
        {IDD_RESULTS,
         "Results",
         MODAL_DIALOG,
         "MS Sans Serif",
         8,
         true,
         0,
         0,
         162,
         101,
         {
             {IDOK, KIND_DEFPUSHBUTTON, CTL | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, "OK", 100, 50, 50, 14},
             {IDCANCEL, KIND_PUSHBUTTON, CTL | BS_PUSHBUTTON | WS_TABSTOP, 0, "Cancel", 100, 70, 50, 14},
             {IDC_CLEAR_RESULTS, KIND_PUSHBUTTON, CTL | BS_PUSHBUTTON | WS_TABSTOP, 0, "Clear Results", 100, 15, 50,
              14},
             {IDC_STATIC, KIND_GROUPBOX, CTL | BS_GROUPBOX, 0, "Computer Wins", 10, 5, 70, 35},
             {IDC_STATIC, KIND_GROUPBOX, CTL | BS_GROUPBOX, 0, "Human Wins", 10, 50, 70, 35},
             // Read-only tallies without a border, right-aligned.
             {IDC_COMPUTER_WINS, KIND_EDIT, CTL | ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_RIGHT, "", 25, 20,
              40, 14},
             {IDC_HUMAN_WINS, KIND_EDIT, CTL | ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_RIGHT, "", 26, 63, 40,
              14},
         }},
    };
    // The table is const and static, so references and pointers into it stay valid until static
    // objects are destroyed at exit.
    return s_templates;
}

} // namespace

// A linear search in table order; the first call also pays for building the table.
const CDialogTemplate* FindDialogTemplate(int nId)
{
    // Must stay a reference: with a copy, the returned address would point to a loop variable that
    // is already gone.
    for (const CDialogTemplate& tmpl : Templates()) {
        // The first match wins, so a second entry with the same id would never be found.
        // IDD_OPTION (132) passes over 100 and 101 and stops at the third entry.
        if (tmpl.nId == nId)
            return &tmpl;
    }
    // Reached for ids of other resources too, such as IDB_PIECE (130), so the result needs a null
    // check when the id is not known to be a template's.
    return nullptr;
}
