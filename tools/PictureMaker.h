// CPictureMaker: turns the rendered Pommlet into the program's piece bitmaps and icon, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPictureMaker {
public:
    static constexpr int PIECE_WIDTH = 58;
    static constexpr int PIECE_HEIGHT = 71;
    static constexpr int ICON_SIZE = 32;

    // Renders the figure once; both pictures come from that one rendering, so their outlines match.
    CPictureMaker();

    // 8 bits per pixel, 256-entry colour table, uncompressed, bottom-up; magenta RGB(255, 0, 255) around
    // the figure and nowhere in it. The selected picture is the same figure, saturated, warm and contrasty.
    std::vector<uint8_t> PieceBitmap(bool bSelected) const;
    // 32 x 32, 16 colours, the head under the white hood, transparent around it.
    std::vector<uint8_t> Icon() const;

    // The sizes desktops look icons up in (and 192 and 512, which installing the browser version asks for),
    // and the icon at one of them: a PNG, 8-bit RGBA, the head rendered anew for that size (bolder face and no
    // fabric grain when small), soft-edged on transparency.
    static constexpr int DESKTOP_ICON_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 192, 256, 512};
    static std::vector<uint8_t> DesktopIconPng(int nSize);
    // Its file in the icon folder: "16x16.png", like the theme folder it is installed into.
    static std::string DesktopIconFileName(int nSize)
    {
        return std::to_string(nSize) + "x" + std::to_string(nSize) + ".png";
    }

    struct RGB8 {
        uint8_t r = 0, g = 0, b = 0;
        friend bool operator==(const RGB8&, const RGB8&) = default;
    };

private:
    std::vector<RGB8> m_figure;     // the normal picture's colours, one per pixel
    std::vector<bool> m_figureMask; // true inside the figure
    std::vector<RGB8> m_head;
    std::vector<bool> m_headMask;
};
