// The browser's board: the board layer painted into the page's canvas, the page's services behind it.
#include "WebView.h"

#include "PiecePictures.h"

#include <bit>

CWebView::CWebView(CWebPage& page, std::unique_ptr<CSettingsStore> pStore, unsigned nSeed)
    : CBoardView(std::move(pStore), LoadPiecePicture, nSeed), m_page(page),
      m_pRgba(std::make_unique<uint32_t[]>(static_cast<size_t>(BOARD_WIDTH) * BOARD_HEIGHT))
{}

// The C library's generator, as on the desktop, unless a position is being set up.
int CWebView::NextRandom()
{
    if (m_nForcedRandom)
        return *m_nForcedRandom;
    return CBoardView::NextRandom();
}

const uint8_t* CWebView::Paint()
{
    const CBitmap& bmpBack = PaintBackBuffer();
    // COLORREF is 0x00BBGGRR, in memory (little-endian) R, G, B, 0: the canvas wants the same bytes with
    // the last one opaque.
    static_assert(std::endian::native == std::endian::little);
    const uint32_t* pBits = bmpBack.Bits();
    const size_t nCount = static_cast<size_t>(BOARD_WIDTH) * BOARD_HEIGHT;
    for (size_t i = 0; i < nCount; ++i)
        m_pRgba[i] = pBits[i] | 0xFF000000u;
    return reinterpret_cast<const uint8_t*>(m_pRgba.get());
}

void CWebView::OnPieceClick(int32_t nStack, int32_t nSlot)
{
    if (nStack < 0 || nStack >= STACK_COUNT || nSlot < 0 || nSlot >= SlotsInStack(nStack))
        return;
    GetTurnCycle().ClickPiece(&GetBoard().PieceAt(nStack, nSlot));
}

void CWebView::SetFocus(bool bFocus)
{
    m_bFocus = bFocus;
    OnBoardFocus(bFocus);
}

void CWebView::SetPosition(int32_t nRotation, uint32_t nPresent, uint32_t nSelected)
{
    StopTicks();
    m_nForcedRandom = ((nRotation % STACK_COUNT) + STACK_COUNT) % STACK_COUNT;
    GetTurnCycle().ResetGame();
    m_nForcedRandom.reset();
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            const uint32_t nBit = 1u << (5 * s + j);
            CPiece& piece = GetBoard().PieceAt(s, j);
            piece.SetState((nPresent & nBit) ? PIECE_PRESENT : PIECE_REMOVED);
            piece.SetSelected((nSelected & nBit) ? 1 : 0);
        }
    NoteBoardChange();
}

bool CWebView::StartTicks(uint32_t nPeriodMs)
{
    return m_page.StartTicks(nPeriodMs);
}

void CWebView::StopTicks()
{
    m_page.StopTicks();
}

void CWebView::WarningBeep()
{
    m_page.Beep();
}

void CWebView::DoMessageBox(const std::string& strText, bool bWarning)
{
    m_page.ShowMessage(strText, bWarning);
}

void CWebView::OnBoardEvent(BOARD_EVENT nEvent, int32_t, int32_t)
{
    if (nEvent == BOARD_TOLD)
        m_page.Tell(GetBoardAnnouncement());
}
