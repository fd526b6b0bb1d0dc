// Dialog units to pixels, with the base units (6 x 13) of the templates' 8-point font.
#pragma once

constexpr int DluToPixelX(int x)
{
    return (6 * x + 2) / 4;
}
constexpr int DluToPixelY(int y)
{
    return (13 * y + 4) / 8;
}
