// CPictureMaker: turns the rendered Pommlet into the program's piece bitmaps and icon, byte for byte.
#pragma once

#include <cstdint>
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
