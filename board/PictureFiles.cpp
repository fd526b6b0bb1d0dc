// Piece pictures from the bytes of their .bmp files, read by our own reader: the browser hands the files in,
// the tests read them from the source tree.
#include "PictureFiles.h"

#include "BmpFile.h"

#include <map>

namespace {

std::map<int, std::vector<uint8_t>>& Files()
{
    static std::map<int, std::vector<uint8_t>> s_files;
    return s_files;
}

} // namespace

void SetPictureFile(int nId, std::vector<uint8_t> file)
{
    Files()[nId] = std::move(file);
}

bool LoadPictureFile(CBitmap& bitmap, int nIDResource)
{
    const auto it = Files().find(nIDResource);
    if (it == Files().end())
        return false;
    return LoadBitmapBmp(bitmap, it->second.data(), it->second.size());
}
