// Writes the piece pictures and the icon into a folder, and the desktop icons into another: run by hand after
// changing the art, then commit them.
#include "PictureMaker.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool WriteFile(const std::string& strPath, const std::vector<uint8_t>& bytes)
{
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (!pFile) {
        std::fprintf(stderr, "cannot write %s\n", strPath.c_str());
        return false;
    }
    const bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    return std::fclose(pFile) == 0 && bOk;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE_FOLDER ICON_FOLDER   (normally res/pictures packaging/icons)\n",
                     argv[0]);
        return 2;
    }
    const std::string strDir = argv[1];
    const std::string strIconDir = argv[2];
    const CPictureMaker maker;
    bool bOk = WriteFile(strDir + "/Piece.bmp", maker.PieceBitmap(false)) &&
               WriteFile(strDir + "/PieceSelected.bmp", maker.PieceBitmap(true)) &&
               WriteFile(strDir + "/12Pommlet.ico", maker.Icon());
    for (int nSize : CPictureMaker::DESKTOP_ICON_SIZES)
        bOk = bOk && WriteFile(strIconDir + "/" + CPictureMaker::DesktopIconFileName(nSize),
                               CPictureMaker::DesktopIconPng(nSize));
    return bOk ? 0 : 1;
}
