// Writes the Windows resource script of 12Pommlet from the program's own sources: the document string,
// the menu and accelerators, the string table and the dialog templates (in dialog units). Built and run on
// the build machine, since the resource compiler cannot read our C++ headers.
// Beside the script it writes the icon group, 12Pommlet.ico.
//   pommlet_rcgen OUTPUT.rc PICTURES_DIR ICONS_DIR MANIFEST
#include "DialogTemplates.h"
#include "MenuTemplate.h"
#include "Resource.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The sizes the icon group adds to the 32 x 32 picture: small icons (16), and Explorer, the taskbar and the
// Start menu at the display scales above 100 % (24, 48) and in large views (256). Each is the picture
// generator's PNG of that size (ICONS_DIR, as installed for the Linux desktops), so Windows never scales one.
constexpr int ICON_GROUP_SIZES[] = {16, 24, 48, 256};

bool ReadWholeFile(const std::string& strPath, std::string& strBytes)
{
    std::ifstream file(strPath, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    strBytes = bytes.str();
    return file.good() || file.eof();
}

// Writes strText to strPath unless the file already holds exactly that, so that nothing is compiled again
// for nothing; false when it cannot be written.
bool WriteIfChanged(const std::string& strPath, const std::string& strText)
{
    std::string strOld;
    if (ReadWholeFile(strPath, strOld) && strOld == strText)
        return true;
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file << strText;
    return static_cast<bool>(file);
}

uint32_t Le(const std::string& str, size_t nAt, int nBytes)
{
    uint32_t n = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        n = (n << 8) | static_cast<uint8_t>(str[nAt + static_cast<size_t>(i)]);
    return n;
}

void PutLe(std::string& str, uint32_t n, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        str += static_cast<char>((n >> (8 * i)) & 0xFF);
}

// An .ico file: the pictures of strIco (12Pommlet.ico, the 32 x 32 16-colour picture) first, then the PNG
// pictures of ICON_GROUP_SIZES from strIconDir. Empty when a file is missing or not what it should be.
std::string IconGroup(const std::string& strIco, const std::string& strIconDir)
{
    struct PICTURE {
        uint8_t bWidth, bHeight, bColorCount;
        uint16_t wPlanes, wBitCount;
        std::string strData;
    };
    std::vector<PICTURE> pictures;
    std::string strFile;
    if (!ReadWholeFile(strIco, strFile) || strFile.size() < 6 || Le(strFile, 2, 2) != 1)
        return {};
    const uint32_t nCount = Le(strFile, 4, 2);
    for (uint32_t n = 0; n < nCount; ++n) {
        const size_t nEntry = 6 + 16 * static_cast<size_t>(n);
        if (strFile.size() < nEntry + 16)
            return {};
        const uint32_t nSize = Le(strFile, nEntry + 8, 4);
        const uint32_t nOffset = Le(strFile, nEntry + 12, 4);
        if (static_cast<uint64_t>(nOffset) + nSize > strFile.size())
            return {};
        pictures.push_back({static_cast<uint8_t>(strFile[nEntry]), static_cast<uint8_t>(strFile[nEntry + 1]),
                            static_cast<uint8_t>(strFile[nEntry + 2]),
                            static_cast<uint16_t>(Le(strFile, nEntry + 4, 2)),
                            static_cast<uint16_t>(Le(strFile, nEntry + 6, 2)), strFile.substr(nOffset, nSize)});
    }
    for (const int nSize : ICON_GROUP_SIZES) {
        std::string strPng;
        std::string strPath = strIconDir;
        strPath += "/" + std::to_string(nSize);
        strPath += "x" + std::to_string(nSize);
        strPath += ".png";
        if (!ReadWholeFile(strPath, strPng) || !strPng.starts_with("\x89PNG\r\n\x1a\n") || strPng.size() < 24 ||
            Le(strPng, 16, 1) != 0 || Le(strPng, 20, 1) != 0) // the width and height, big-endian
            return {};
        const uint32_t nWidth = (Le(strPng, 18, 1) << 8) | Le(strPng, 19, 1);
        const uint32_t nHeight = (Le(strPng, 22, 1) << 8) | Le(strPng, 23, 1);
        if (nWidth != static_cast<uint32_t>(nSize) || nHeight != static_cast<uint32_t>(nSize))
            return {};
        // 256 is written as 0.
        pictures.push_back({static_cast<uint8_t>(nSize & 0xFF), static_cast<uint8_t>(nSize & 0xFF), 0, 1, 32, strPng});
    }
    std::string strOut;
    PutLe(strOut, 0, 2);
    PutLe(strOut, 1, 2);
    PutLe(strOut, static_cast<uint32_t>(pictures.size()), 2);
    uint32_t nOffset = 6 + 16 * static_cast<uint32_t>(pictures.size());
    for (const PICTURE& picture : pictures) {
        strOut += static_cast<char>(picture.bWidth);
        strOut += static_cast<char>(picture.bHeight);
        strOut += static_cast<char>(picture.bColorCount);
        strOut += '\0';
        PutLe(strOut, picture.wPlanes, 2);
        PutLe(strOut, picture.wBitCount, 2);
        PutLe(strOut, static_cast<uint32_t>(picture.strData.size()), 4);
        PutLe(strOut, nOffset, 4);
        nOffset += static_cast<uint32_t>(picture.strData.size());
    }
    for (const PICTURE& picture : pictures)
        strOut += picture.strData;
    return strOut;
}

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
    for (const CMenuPopupTemplate& popup : GetMainMenu()) {
        out << "    POPUP " << Quoted(popup.pszText) << "\n    BEGIN\n";
        for (const CMenuItemTemplate& item : popup.items) {
            if (item.nId == 0)
                out << "        MENUITEM SEPARATOR\n";
            else
                out << "        MENUITEM " << Quoted(item.pszText) << ", " << item.nId << "\n";
        }
        out << "    END\n";
    }
    out << "END\n\n";
}

void WriteAccelerators(std::ostream& out)
{
    out << IDR_MAINFRAME << " ACCELERATORS\nBEGIN\n";
    for (const CAccelTemplate& accel : GetAccelerators()) {
        out << "    " << accel.nKey << ", " << accel.nId << ", VIRTKEY";
        if (accel.fVirt & ACCEL_SHIFT)
            out << ", SHIFT";
        if (accel.fVirt & ACCEL_CONTROL)
            out << ", CONTROL";
        if (accel.fVirt & ACCEL_ALT)
            out << ", ALT";
        out << ", NOINVERT\n";
    }
    out << "END\n\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::cerr << "usage: pommlet_rcgen OUTPUT.rc PICTURES_DIR ICONS_DIR MANIFEST\n";
        return 2;
    }
    const std::string strPictures = argv[2];
    const std::string strOutput = argv[1];
    const std::string strIconGroup = strOutput.substr(0, strOutput.find_last_of('/') + 1) + "12Pommlet.ico";
    const std::string strIcons = IconGroup(strPictures + "/12Pommlet.ico", argv[3]);
    if (strIcons.empty()) {
        std::cerr << "pommlet_rcgen: the icon's pictures in " << strPictures << " and " << argv[3]
                  << " are not all there\n";
        return 1;
    }
    if (!WriteIfChanged(strIconGroup, strIcons)) {
        std::cerr << "pommlet_rcgen: cannot write " << strIconGroup << "\n";
        return 1;
    }
    std::ostringstream out;
    out << "// Generated by pommlet_rcgen from res/: the menu, accelerators, strings and dialogs of 12Pommlet.\n";
    out << "LANGUAGE 0x09, 0x01\n\n";
    // The icon, the two piece pictures and the application manifest (resource type 24, id 1).
    out << IDR_MAINFRAME << " ICON " << Quoted(strIconGroup) << "\n";
    out << IDB_PIECE << " BITMAP " << Quoted(strPictures + "/Piece.bmp") << "\n";
    out << IDB_PIECE_SELECTED << " BITMAP " << Quoted(strPictures + "/PieceSelected.bmp") << "\n";
    out << "1 24 " << Quoted(argv[4]) << "\n\n";
    WriteMenu(out);
    WriteAccelerators(out);
    out << "STRINGTABLE\nBEGIN\n";
    for (const CStringTemplate& entry : GetStringTable())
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
    return WriteIfChanged(strOutput, out.str()) ? 0 : 1;
}
