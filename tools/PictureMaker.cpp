// Masks, colour grading, palette reduction and the BMP and ICO writers for the piece pictures and icon.
#include "PictureMaker.h"

#include "PommletScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

using RGB8 = CPictureMaker::RGB8;

constexpr RGB8 KEY_COLOUR{255, 0, 255};

// The index of pixel (x, y) in a row-by-row image nWidth wide, worked out in size_t from the start.
size_t PixelIndex(int x, int y, int nWidth)
{
    return static_cast<size_t>(y) * static_cast<size_t>(nWidth) + static_cast<size_t>(x);
}

uint8_t ToByte(double v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// The figure is every pixel the figure covers at least half; a key pixel walled in by the figure (a gap
// between arm and body, say) becomes part of the figure, so the key colour only ever surrounds it.
std::vector<bool> FigureMask(const std::vector<SCENE_PIXEL>& pixels, int nWidth, int nHeight)
{
    const size_t nCount = pixels.size();
    std::vector<bool> figure(nCount);
    for (size_t i = 0; i < nCount; ++i)
        figure[i] = pixels[i].coverage >= 0.5;
    std::vector<bool> outside(nCount);
    std::vector<int> stack;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            if ((x == 0 || y == 0 || x == nWidth - 1 || y == nHeight - 1) && !figure[PixelIndex(x, y, nWidth)])
                stack.push_back(y * nWidth + x);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        if (outside[static_cast<size_t>(i)] || figure[static_cast<size_t>(i)])
            continue;
        outside[static_cast<size_t>(i)] = true;
        const int x = i % nWidth, y = i / nWidth;
        if (x > 0)
            stack.push_back(i - 1);
        if (x < nWidth - 1)
            stack.push_back(i + 1);
        if (y > 0)
            stack.push_back(i - nWidth);
        if (y < nHeight - 1)
            stack.push_back(i + nWidth);
    }
    for (size_t i = 0; i < nCount; ++i)
        figure[i] = !outside[i];
    return figure;
}

// Colours of the figure's pixels; pixels on the outline are a shade darker so the figure reads on any board.
std::vector<RGB8> FigureColours(const std::vector<SCENE_PIXEL>& pixels, const std::vector<bool>& mask)
{
    std::vector<RGB8> colours(pixels.size(), KEY_COLOUR);
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (!mask[i])
            continue;
        const SCENE_PIXEL& p = pixels[i];
        // A filled gap has no colour of its own: the shadow in a fold.
        if (p.coverage <= 0) {
            colours[i] = RGB8{150, 148, 150};
            continue;
        }
        const double k = 0.80 + 0.20 * p.coverage;
        colours[i] = RGB8{ToByte(p.r * k), ToByte(p.g * k), ToByte(p.b * k)};
    }
    return colours;
}

// The selected look: lightness mapped through a warm ramp (deep amber, orange, gold, pale gold) on a
// steeper curve, and the picture's own colour differences (cheeks, eyes, ears) doubled on top.
RGB8 Selected(RGB8 c)
{
    const double v[3] = {c.r / 255.0, c.g / 255.0, c.b / 255.0};
    const double luma = 0.299 * v[0] + 0.587 * v[1] + 0.114 * v[2];
    // Contrast: the pale figure's lightness, mostly 0.6 to 1.0, spreads over the whole ramp.
    const double t = std::clamp((luma - 0.58) / 0.40, 0.0, 1.0);
    struct STOP {
        double t, r, g, b;
    };
    static constexpr STOP RAMP[] = {
        {0.00, 0.22, 0.05, 0.00}, {0.35, 0.78, 0.30, 0.02}, {0.65, 0.98, 0.58, 0.06},
        {0.88, 1.00, 0.80, 0.22}, {1.00, 1.00, 0.93, 0.55},
    };
    size_t k = 1;
    while (k + 1 < std::size(RAMP) && t > RAMP[k].t)
        ++k;
    const STOP& a = RAMP[k - 1];
    const STOP& b = RAMP[k];
    const double f = std::clamp((t - a.t) / (b.t - a.t), 0.0, 1.0);
    const double base[3] = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = base[i] + (v[i] - luma) * 2.2;
    return RGB8{ToByte(out[0]), ToByte(out[1]), ToByte(out[2])};
}

RGB8 IconContrast(RGB8 c, double dShade)
{
    const auto stretch = [dShade](uint8_t v) { return ToByte(std::pow(v / 255.0, 1.6) * 1.08 * dShade); };
    return RGB8{stretch(c.r), stretch(c.g), stretch(c.b)};
}

int Distance(RGB8 a, RGB8 b)
{
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // Weighted towards green, as the eye is.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Reduces the colours to at most nColours: median cut, then a few rounds of k-means. All integer
// arithmetic, so the result is the same on every machine.
std::vector<RGB8> Palette(const std::vector<RGB8>& colours, size_t nColours)
{
    std::vector<std::vector<RGB8>> boxes{colours};
    const auto channel = [](RGB8 c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; };
    while (boxes.size() < nColours) {
        // Split the box with the widest spread of the most pixels.
        size_t nBest = boxes.size();
        long long nBestScore = 0;
        int nBestAxis = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2)
                continue;
            for (int k = 0; k < 3; ++k) {
                int lo = 255, hi = 0;
                for (RGB8 c : boxes[i]) {
                    lo = std::min<int>(lo, channel(c, k));
                    hi = std::max<int>(hi, channel(c, k));
                }
                const long long score = static_cast<long long>(hi - lo) * static_cast<long long>(boxes[i].size());
                if (score > nBestScore) {
                    nBestScore = score;
                    nBest = i;
                    nBestAxis = k;
                }
            }
        }
        if (nBest == boxes.size())
            break;
        std::vector<RGB8>& box = boxes[nBest];
        std::stable_sort(box.begin(), box.end(),
                         [&](RGB8 a, RGB8 b) { return channel(a, nBestAxis) < channel(b, nBestAxis); });
        const auto half = static_cast<std::ptrdiff_t>(box.size() / 2);
        std::vector<RGB8> upper(box.begin() + half, box.end());
        box.resize(static_cast<size_t>(half));
        boxes.push_back(std::move(upper));
    }

    std::vector<RGB8> palette;
    for (const auto& box : boxes) {
        long long r = 0, g = 0, b = 0;
        for (RGB8 c : box)
            r += c.r, g += c.g, b += c.b;
        const long long n = static_cast<long long>(box.size());
        palette.push_back(RGB8{static_cast<uint8_t>((r + n / 2) / n), static_cast<uint8_t>((g + n / 2) / n),
                               static_cast<uint8_t>((b + n / 2) / n)});
    }
    for (int round = 0; round < 6; ++round) {
        std::vector<std::array<long long, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (RGB8 c : colours) {
            size_t best = 0;
            for (size_t i = 1; i < palette.size(); ++i)
                if (Distance(c, palette[i]) < Distance(c, palette[best]))
                    best = i;
            sums[best][0] += c.r, sums[best][1] += c.g, sums[best][2] += c.b, sums[best][3] += 1;
        }
        for (size_t i = 0; i < palette.size(); ++i) {
            const long long n = sums[i][3];
            if (n > 0)
                palette[i] =
                    RGB8{static_cast<uint8_t>((sums[i][0] + n / 2) / n), static_cast<uint8_t>((sums[i][1] + n / 2) / n),
                         static_cast<uint8_t>((sums[i][2] + n / 2) / n)};
        }
    }
    // Dark to light, and never the key colour itself.
    std::stable_sort(palette.begin(), palette.end(), [](RGB8 a, RGB8 b) {
        return 299 * a.r + 587 * a.g + 114 * a.b < 299 * b.r + 587 * b.g + 114 * b.b;
    });
    for (RGB8& c : palette)
        if (c == KEY_COLOUR)
            c.g = 1;
    return palette;
}

uint8_t Nearest(const std::vector<RGB8>& palette, RGB8 c, size_t nFirst)
{
    size_t best = nFirst;
    for (size_t i = nFirst + 1; i < palette.size(); ++i)
        if (Distance(c, palette[i]) < Distance(c, palette[best]))
            best = i;
    return static_cast<uint8_t>(best);
}

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// BITMAPINFOHEADER, uncompressed.
void PutInfoHeader(std::vector<uint8_t>& out, int nWidth, int nHeight, int nBits, uint32_t nImageBytes,
                   uint32_t nColours)
{
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(nWidth));
    Put32(out, static_cast<uint32_t>(nHeight));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(nBits));
    Put32(out, 0); // BI_RGB
    Put32(out, nImageBytes);
    Put32(out, 2835); // 72 dots per inch
    Put32(out, 2835);
    Put32(out, nColours);
    Put32(out, 0);
}

void PutPalette(std::vector<uint8_t>& out, const std::vector<RGB8>& palette, size_t nEntries)
{
    for (size_t i = 0; i < nEntries; ++i) {
        const RGB8 c = i < palette.size() ? palette[i] : RGB8{};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
}

} // namespace

CPictureMaker::CPictureMaker()
{
    const CPommletScene figure(CPommletScene::SCENE_FIGURE);
    const auto pixels = figure.Render(0, 0, 1, PIECE_WIDTH, PIECE_HEIGHT, 4);
    m_figureMask = FigureMask(pixels, PIECE_WIDTH, PIECE_HEIGHT);
    m_figure = FigureColours(pixels, m_figureMask);

    // The head fills the icon: hood, ears and face, 41 scene units across; a little more contrast, as an
    // icon is seen small and often on light window frames.
    const CPommletScene head(CPommletScene::SCENE_HEAD);
    const auto headPixels = head.Render(8.5, -0.5, ICON_SIZE / 41.0, ICON_SIZE, ICON_SIZE, 5);
    m_headMask = FigureMask(headPixels, ICON_SIZE, ICON_SIZE);
    m_head = FigureColours(headPixels, m_headMask);
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            const size_t i = PixelIndex(x, y, ICON_SIZE);
            if (!m_headMask[i])
                continue;
            // The outermost ring a shade darker, so the white head keeps its shape on a white frame.
            const auto outside = [&](int nx, int ny) {
                return nx < 0 || ny < 0 || nx >= ICON_SIZE || ny >= ICON_SIZE ||
                       !m_headMask[PixelIndex(nx, ny, ICON_SIZE)];
            };
            const bool bEdge = outside(x - 1, y) || outside(x + 1, y) || outside(x, y - 1) || outside(x, y + 1);
            m_head[i] = IconContrast(m_head[i], bEdge ? 0.80 : 1.0);
        }
    }
}

std::vector<uint8_t> CPictureMaker::PieceBitmap(bool bSelected) const
{
    std::vector<RGB8> colours;
    for (size_t i = 0; i < m_figure.size(); ++i)
        if (m_figureMask[i])
            colours.push_back(bSelected ? Selected(m_figure[i]) : m_figure[i]);
    // Entry 0 is the key colour; the figure has the other 255 entries to itself.
    std::vector<RGB8> palette{KEY_COLOUR};
    for (RGB8 c : Palette(colours, 255))
        palette.push_back(c);

    const uint32_t nStride = (PIECE_WIDTH + 3) & ~3u;
    const uint32_t nImageBytes = nStride * PIECE_HEIGHT;
    const uint32_t nOffBits = 14 + 40 + 256 * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, nOffBits + nImageBytes);
    Put32(out, 0);
    Put32(out, nOffBits);
    PutInfoHeader(out, PIECE_WIDTH, PIECE_HEIGHT, 8, nImageBytes, 256);
    PutPalette(out, palette, 256);
    for (int y = PIECE_HEIGHT - 1; y >= 0; --y) {
        for (int x = 0; x < PIECE_WIDTH; ++x) {
            const size_t i = PixelIndex(x, y, PIECE_WIDTH);
            if (!m_figureMask[i])
                out.push_back(0);
            else
                out.push_back(Nearest(palette, bSelected ? Selected(m_figure[i]) : m_figure[i], 1));
        }
        for (uint32_t x = PIECE_WIDTH; x < nStride; ++x)
            out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> CPictureMaker::Icon() const
{
    std::vector<RGB8> colours;
    for (size_t i = 0; i < m_head.size(); ++i)
        if (m_headMask[i])
            colours.push_back(m_head[i]);
    // Entry 0 is black: where the mask makes the icon transparent, its colour bits must be 0.
    std::vector<RGB8> palette{RGB8{0, 0, 0}};
    for (RGB8 c : Palette(colours, 15))
        palette.push_back(c);

    const uint32_t nXorBytes = ICON_SIZE * ICON_SIZE / 2;
    const uint32_t nAndBytes = ICON_SIZE * 4; // 32 bits a row, already a multiple of 4 bytes
    const uint32_t nImageBytes = 40 + 16 * 4 + nXorBytes + nAndBytes;
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1); // an icon
    Put16(out, 1); // one image
    out.push_back(ICON_SIZE);
    out.push_back(ICON_SIZE);
    out.push_back(16);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, nImageBytes);
    Put32(out, 6 + 16);
    // Height counts the colour bits and the mask together.
    PutInfoHeader(out, ICON_SIZE, 2 * ICON_SIZE, 4, nXorBytes + nAndBytes, 16);
    PutPalette(out, palette, 16);
    for (int y = ICON_SIZE - 1; y >= 0; --y) {
        for (int x = 0; x < ICON_SIZE; x += 2) {
            uint8_t nByte = 0;
            for (int k = 0; k < 2; ++k) {
                const size_t i = PixelIndex(x + k, y, ICON_SIZE);
                const uint8_t nIndex = m_headMask[i] ? Nearest(palette, m_head[i], 0) : 0;
                nByte = static_cast<uint8_t>(nByte | (nIndex << (k == 0 ? 4 : 0)));
            }
            out.push_back(nByte);
        }
    }
    for (int y = ICON_SIZE - 1; y >= 0; --y) {
        for (int x = 0; x < ICON_SIZE; x += 8) {
            uint8_t nByte = 0;
            for (int k = 0; k < 8; ++k)
                if (!m_headMask[PixelIndex(x + k, y, ICON_SIZE)])
                    nByte = static_cast<uint8_t>(nByte | (0x80 >> k));
            out.push_back(nByte);
        }
    }
    return out;
}

namespace {

uint32_t Crc32(const uint8_t* pData, size_t nSize, uint32_t nCrc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    nCrc = ~nCrc;
    for (size_t i = 0; i < nSize; ++i)
        nCrc = table[(nCrc ^ pData[i]) & 0xFF] ^ (nCrc >> 8);
    return ~nCrc;
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
}

void PutChunk(std::vector<uint8_t>& out, const char* pszType, const std::vector<uint8_t>& data)
{
    PutBE32(out, static_cast<uint32_t>(data.size()));
    const size_t nStart = out.size();
    out.insert(out.end(), pszType, pszType + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBE32(out, Crc32(out.data() + nStart, out.size() - nStart));
}

// A zlib stream of stored deflate blocks: no compressor to differ between machines, so the bytes are
// always the same.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out{0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, data.size() - at);
        out.push_back(at + n == data.size() ? 1 : 0);
        Put16(out, static_cast<uint32_t>(n));
        Put16(out, static_cast<uint32_t>(~n & 0xFFFF));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutBE32(out, (b << 16) | a);
    return out;
}

} // namespace

std::vector<uint8_t> CPictureMaker::DesktopIconPng(int nSize)
{
    // Features at their true size are a few pixels wide from 48 up; below that they would blur into the
    // skin, so the face is drawn bolder the smaller the icon.
    const double dFeatures = nSize >= 48 ? 1.0 : nSize >= 32 ? 1.2 : nSize >= 22 ? 1.45 : 1.6;
    const CPommletScene head(CPommletScene::SCENE_HEAD, dFeatures, nSize >= 48);
    const int nSamples = nSize >= 128 ? 2 : nSize >= 48 ? 3 : 5;
    const auto pixels = head.Render(8.5, -0.5, nSize / 41.0, nSize, nSize, nSamples);

    const auto alpha = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= nSize || y >= nSize)
            return 0.0;
        return pixels[PixelIndex(x, y, nSize)].coverage;
    };
    std::vector<uint8_t> raw;
    for (int y = 0; y < nSize; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < nSize; ++x) {
            const SCENE_PIXEL& p = pixels[PixelIndex(x, y, nSize)];
            // The outermost pixels a shade darker, so the white head keeps its shape on a white panel.
            const double dOpenSide = 1 - std::min({alpha(x - 1, y), alpha(x + 1, y), alpha(x, y - 1), alpha(x, y + 1)});
            const RGB8 c = IconContrast(RGB8{ToByte(p.r), ToByte(p.g), ToByte(p.b)}, 1.0 - 0.22 * dOpenSide);
            raw.insert(raw.end(), {c.r, c.g, c.b, p.coverage > 0 ? ToByte(p.coverage) : uint8_t{0}});
        }
    }

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBE32(header, static_cast<uint32_t>(nSize));
    PutBE32(header, static_cast<uint32_t>(nSize));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter method, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", ZlibStored(raw));
    PutChunk(out, "IEND", {});
    return out;
}
