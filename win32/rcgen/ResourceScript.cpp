// Writes the Windows resource script of 12Pommlet from the program's own sources: the document string,
// the menu and accelerators, the string table and the dialog templates (in dialog units). Built and run on
// the build machine, since the resource compiler cannot read our C++ headers.
//   pommlet_rcgen OUTPUT.rc PICTURES_DIR MANIFEST
#include "DialogTemplates.h"
#include "Menu.h"
#include "Resource.h"
#include "Strings.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// A string as the resource compiler reads it: quotes doubled, line feeds and backslashes escaped.
std::string Quoted(const std::string& str)
{
    std::string out = "\"";
    for (const char c : str) {
        if (c == '"')
            out += "\"\"";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out + "\"";
}

std::string Hex(uint32_t n)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "0x%08X", n);
    return sz;
}

// The system menu's commands (SC_SIZE 0xF000 ...) have their prompts at 0xEF00 + (command - 0xF000) / 16.
constexpr int ScPrompt(int nCommand)
{
    return 0xEF00 + (nCommand - 0xF000) / 16;
}

struct STRING_ENTRY {
    int nId;
    const char* pszText;
};

const STRING_ENTRY STRINGS[] = {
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
    {ScPrompt(0xF000), STR_PROMPT_SC_SIZE},
    {ScPrompt(0xF010), STR_PROMPT_SC_MOVE},
    {ScPrompt(0xF020), STR_PROMPT_SC_MINIMIZE},
    {ScPrompt(0xF030), STR_PROMPT_SC_MAXIMIZE},
    {ScPrompt(0xF040), STR_PROMPT_SC_NEXTWINDOW},
    {ScPrompt(0xF050), STR_PROMPT_SC_PREVWINDOW},
    {ScPrompt(0xF060), STR_PROMPT_SC_CLOSE},
    {ScPrompt(0xF120), STR_PROMPT_SC_RESTORE},
    {ScPrompt(0xF130), STR_PROMPT_SC_TASKLIST},
};

const char* ClassOf(int nKind)
{
    switch (nKind) {
    case KIND_EDIT:
        return "Edit";
    case KIND_STATIC:
    case KIND_ICON:
        return "Static";
    default:
        return "Button";
    }
}

void WriteDialog(std::ostream& out, const CDialogTemplate& tmpl)
{
    out << tmpl.nId << (tmpl.bExtended ? " DIALOGEX " : " DIALOG ") << tmpl.x << ", " << tmpl.y << ", " << tmpl.cx
        << ", " << tmpl.cy << "\n";
    out << "STYLE " << Hex(tmpl.dwStyle) << "\n";
    if (!tmpl.strCaption.empty())
        out << "CAPTION " << Quoted(tmpl.strCaption) << "\n";
    if (tmpl.bExtended)
        out << "FONT " << tmpl.nPointSize << ", " << Quoted(tmpl.strFont) << ", 400, 0, 0x1\n";
    else
        out << "FONT " << tmpl.nPointSize << ", " << Quoted(tmpl.strFont) << "\n";
    out << "BEGIN\n";
    for (const CDialogItemTemplate& item : tmpl.items) {
        // The icon control names its icon by number; every other control carries its text.
        const std::string strText = item.nKind == KIND_ICON ? std::to_string(IDR_MAINFRAME) : Quoted(item.strText);
        out << "    CONTROL " << strText << ", " << item.nId << ", " << Quoted(ClassOf(item.nKind)) << ", "
            << Hex(item.dwStyle) << ", " << item.x << ", " << item.y << ", " << item.cx << ", " << item.cy;
        if (tmpl.bExtended && item.dwExStyle != 0)
            out << ", " << Hex(item.dwExStyle);
        out << "\n";
    }
    out << "END\n\n";
}

void WriteMenu(std::ostream& out)
{
    out << IDR_MAINFRAME << " MENU\nBEGIN\n";
    bool bOpen = false;
    for (const MENU_ENTRY& entry : MENU_MAINFRAME) {
        if (entry.bPopup) {
            if (bOpen)
                out << "    END\n";
            out << "    POPUP " << Quoted(entry.pszText) << "\n    BEGIN\n";
            bOpen = true;
        } else if (!entry.pszText) {
            out << "        MENUITEM SEPARATOR\n";
        } else {
            out << "        MENUITEM " << Quoted(entry.pszText) << ", " << entry.nId << "\n";
        }
    }
    if (bOpen)
        out << "    END\n";
    out << "END\n\n";
}

void WriteAccelerators(std::ostream& out)
{
    out << IDR_MAINFRAME << " ACCELERATORS\nBEGIN\n";
    for (const ACCEL_ENTRY& accel : ACCEL_MAINFRAME) {
        out << "    " << accel.nKey << ", " << accel.nId << ", VIRTKEY";
        if (accel.nModifiers & ACCEL_SHIFT)
            out << ", SHIFT";
        if (accel.nModifiers & ACCEL_CONTROL)
            out << ", CONTROL";
        if (accel.nModifiers & ACCEL_ALT)
            out << ", ALT";
        out << ", NOINVERT\n";
    }
    out << "END\n\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::cerr << "usage: pommlet_rcgen OUTPUT.rc PICTURES_DIR MANIFEST\n";
        return 2;
    }
    const std::string strPictures = argv[2];
    std::ostringstream out;
    out << "// Generated by pommlet_rcgen from res/: the menu, accelerators, strings and dialogs of 12Pommlet.\n";
    out << "LANGUAGE 0x09, 0x01\n\n";
    // The icon, the two piece pictures and the application manifest (resource type 24, id 1).
    out << IDR_MAINFRAME << " ICON " << Quoted(strPictures + "/12Pommlet.ico") << "\n";
    out << IDB_PIECE << " BITMAP " << Quoted(strPictures + "/Piece.bmp") << "\n";
    out << IDB_PIECE_SELECTED << " BITMAP " << Quoted(strPictures + "/PieceSelected.bmp") << "\n";
    out << "1 24 " << Quoted(argv[3]) << "\n\n";
    WriteMenu(out);
    WriteAccelerators(out);
    out << "STRINGTABLE\nBEGIN\n";
    for (const STRING_ENTRY& entry : STRINGS)
        out << "    " << entry.nId << ", " << Quoted(entry.pszText) << "\n";
    out << "END\n\n";
    for (const int nId : {IDD_HOW_TO_PLAY, IDD_BOARD_FORM, IDD_OPTION, IDD_RESULTS}) {
        const CDialogTemplate* pTemplate = FindDialogTemplate(nId);
        if (!pTemplate) {
            std::cerr << "pommlet_rcgen: no template " << nId << "\n";
            return 1;
        }
        WriteDialog(out, *pTemplate);
    }
    // Written only when it changed, so the resources are not compiled again for nothing.
    std::ifstream old(argv[1], std::ios::binary);
    std::stringstream strOld;
    strOld << old.rdbuf();
    if (old && strOld.str() == out.str())
        return 0;
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out.str();
    return file ? 0 : 1;
}
