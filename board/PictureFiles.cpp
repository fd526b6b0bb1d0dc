// The web page's loading of the piece pictures: the .bmp files the page fetched, read by our own reader.
#include "SpriteBitmap.h"

#include "BmpFile.h"
#include "PictureFiles.h"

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

bool CSpriteBitmap::LoadBitmap(int nIDResource)
{
    const auto it = Files().find(nIDResource);
    if (it == Files().end())
        return false;
    return LoadBitmapBmp(*this, it->second.data(), it->second.size());
}
