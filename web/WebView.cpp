// The browser's board: lays out and paints the board as the desktop view does, routes the page's input.
#include "WebView.h"

#include "Resource.h"

#include <cstdlib>

namespace {

// The five-spot pattern of a die: four corners, then the centre, which overlaps them all.
constexpr CPoint SLOT_OFFSETS[SLOT_COUNT] = {{20, 40}, {20, 140}, {80, 40}, {80, 140}, {50, 90}};

int ButtonIndex(int nId)
{
    switch (nId) {
    case IDC_COMPUTER_START:
        return 0;
    case IDC_GIVE_UP:
        return 1;
    case IDC_REMOVE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

CWebView::CWebView(CWebPage& page)
    : m_page(page), m_board(*this), m_player([this] { return Draw(); }),
      m_turns(m_board, m_player, *this, [this] { return Draw(); })
{
    m_bmpBack.CreateBitmap(BOARD_WIDTH, BOARD_HEIGHT, 1, 32, nullptr);
    m_rgba.resize(static_cast<size_t>(BOARD_WIDTH) * BOARD_HEIGHT * 4);
}

// The C library's generator, as on the desktop, unless a position is being set up.
int CWebView::Draw()
{
    if (m_nForcedDraw)
        return *m_nForcedDraw;
    return std::rand();
}

void CWebView::Start(const CSpriteBitmap* pPiece, const CSpriteBitmap* pPieceSel, uint32_t nCompWin, uint32_t nHumaWin,
                     uint32_t nSpeed)
{
    m_board.InitPieces(pPiece, pPieceSel);
    m_turns.SetTallies(static_cast<int32_t>(nCompWin), static_cast<int32_t>(nHumaWin));
    m_nSpeed = static_cast<int32_t>(nSpeed);
    // An unknown level keeps the turn cycle's Normal period but stays stored as it is.
    if (IsSpeedLevel(m_nSpeed))
        m_turns.SetInterval(SPEED_INTERVAL_MS[m_nSpeed]);
    Layout();
    m_turns.SetUpNewGame();
}

// The columns as the desktop lays them out on its first update, before any piece has a position.
void CWebView::Layout()
{
    for (int j = 0; j < SLOT_COUNT; ++j)
        m_ptSlot[static_cast<size_t>(j)] = SLOT_OFFSETS[j];
    constexpr int32_t nMargin = 10;
    const int32_t nRight = m_board.PieceAt(1, 1).GetRect().right;
    m_nSpacing = (BOARD_WIDTH - 4 * nMargin - 60 - nRight) / 2;
}

void CWebView::OnPrepareDC(CDC* pDC) const
{
    pDC->FillSolidRect(0, 0, BOARD_WIDTH, BOARD_HEIGHT, m_crBackground);
    pDC->SetBkColor(m_crBackground);
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
}

void CWebView::OnDraw(CDC* pDC)
{
    const int32_t nRotation = m_turns.GetRotation();
    for (int32_t k = 0; k < STACK_COUNT; ++k) {
        const int32_t s = (nRotation + k) % STACK_COUNT;
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            CPiece& piece = m_board.PieceAt(s, j);
            piece.SetPosition(m_ptSlot[static_cast<size_t>(j)].x + k * m_nSpacing, m_ptSlot[static_cast<size_t>(j)].y);
            DrawPiece(pDC, piece);
        }
    }
}

const uint8_t* CWebView::Paint()
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* pOld = dc.SelectObject(&m_bmpBack);
    OnPrepareDC(&dc);
    OnDraw(&dc);
    dc.SelectObject(pOld);
    // COLORREF is 0x00BBGGRR: in memory R, G, B, 0; the canvas wants the last byte opaque.
    const uint32_t* pBits = m_bmpBack.Bits();
    const size_t nCount = static_cast<size_t>(BOARD_WIDTH) * BOARD_HEIGHT;
    for (size_t i = 0; i < nCount; ++i) {
        m_rgba[i * 4] = GetRValue(pBits[i]);
        m_rgba[i * 4 + 1] = GetGValue(pBits[i]);
        m_rgba[i * 4 + 2] = GetBValue(pBits[i]);
        m_rgba[i * 4 + 3] = 0xFF;
    }
    return m_rgba.data();
}

CPiece* CWebView::PieceFromPoint(int32_t x, int32_t y)
{
    CPiece* pHit = nullptr;
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            CPiece& piece = m_board.PieceAt(s, j);
            if (piece.HitTest(x, y))
                pHit = &piece;
        }
    return pHit;
}

void CWebView::OnLButtonDown(int32_t x, int32_t y)
{
    // Positions come from the last paint, as on the desktop.
    Paint();
    m_turns.ClickPiece(PieceFromPoint(x, y));
}

void CWebView::OnPieceClick(int32_t nStack, int32_t nSlot)
{
    if (nStack < 0 || nStack >= STACK_COUNT || nSlot < 0 || nSlot >= SlotsInStack(nStack))
        return;
    m_turns.ClickPiece(&m_board.PieceAt(nStack, nSlot));
}

void CWebView::OnRButtonDown()
{
    m_turns.RightClick();
}

void CWebView::OnTimer()
{
    m_turns.Tick();
}

void CWebView::OnCommand(int nId)
{
    // A key or a stale menu must not reach a command that is not available now.
    if (!IsEnabled(nId == ID_GAME_GIVE_UP ? IDC_GIVE_UP : nId))
        return;
    switch (nId) {
    case IDC_COMPUTER_START:
        m_turns.ComputerStart();
        break;
    case IDC_REMOVE:
        m_turns.Remove();
        break;
    case IDC_GIVE_UP:
    case ID_GAME_GIVE_UP:
        m_turns.GiveUp();
        break;
    default:
        break;
    }
}

void CWebView::SetSpeed(int32_t nLevel)
{
    m_nSpeed = nLevel;
    if (IsSpeedLevel(nLevel))
        m_turns.SetInterval(SPEED_INTERVAL_MS[nLevel]);
    m_page.WriteSetting("Speed", nLevel);
}

void CWebView::SetResults(bool bCleared, uint32_t nComp, uint32_t nHuma)
{
    // The dialog is not refreshed by a game that ends behind it: unless the user cleared the
    // tallies, they stand as they are now, such a win included.
    if (bCleared)
        m_turns.SetTallies(static_cast<int32_t>(nComp), static_cast<int32_t>(nHuma));
    m_page.WriteSetting("HumaWin", m_turns.GetHumaWin());
    m_page.WriteSetting("CompWin", m_turns.GetCompWin());
}

bool CWebView::IsEnabled(int nId) const
{
    const int nIndex = ButtonIndex(nId);
    return nIndex >= 0 && m_bEnabled[static_cast<size_t>(nIndex)];
}

void CWebView::SetPosition(int32_t nRotation, uint32_t nPresent, uint32_t nSelected)
{
    m_page.StopTicks();
    m_nForcedDraw = ((nRotation % STACK_COUNT) + STACK_COUNT) % STACK_COUNT;
    m_turns.ResetGame();
    m_nForcedDraw.reset();
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            const uint32_t nBit = 1u << (5 * s + j);
            CPiece& piece = m_board.PieceAt(s, j);
            piece.SetState((nPresent & nBit) ? PIECE_PRESENT : PIECE_REMOVED);
            piece.SetSelected((nSelected & nBit) ? 1 : 0);
        }
}

void CWebView::EnableControl(int nId, bool bEnable)
{
    const int nIndex = ButtonIndex(nId);
    if (nIndex >= 0)
        m_bEnabled[static_cast<size_t>(nIndex)] = bEnable;
}

bool CWebView::StartTicks(uint32_t nPeriodMs)
{
    return m_page.StartTicks(nPeriodMs);
}

void CWebView::StopTicks()
{
    m_page.StopTicks();
}

void CWebView::ShowMessage(const std::string& strText)
{
    m_page.ShowMessage(strText);
}

void CWebView::WarningBeep()
{
    m_page.Beep();
}

// The page repaints the whole board after every call into it; a rectangle needs nothing more.
void CWebView::RepaintRect(const CRect&)
{}

void CWebView::RepaintBoard()
{}

void CWebView::SaveTally(TALLY nTally, int32_t nValue)
{
    m_page.WriteSetting(nTally == TALLY_COMPUTER ? "CompWin" : "HumaWin", nValue);
}
