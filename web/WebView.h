// The browser's board: the same core, sprite drawing and raster layer as the desktop view, with the page
// (JavaScript) as its window. Plain C++ apart from the page calls in WebPage.h, so it also runs under node.
#pragma once

#include "Board.h"
#include "ComputerPlayer.h"
#include "Gdi.h"
#include "Resource.h"
#include "SpriteBitmap.h"
#include "TurnCycle.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The board's size in pixels: the board form's 320 x 241 dialog units.
constexpr int32_t BOARD_WIDTH = 480;
constexpr int32_t BOARD_HEIGHT = 392;

// What the board needs from the page around it.
class CWebPage {
public:
    virtual bool StartTicks(uint32_t nPeriodMs) = 0;
    virtual void StopTicks() = 0;
    // Shows the board as it stands, then the modal message; returns once it is dismissed.
    virtual void ShowMessage(const std::string& strText) = 0;
    virtual void Beep() = 0;
    virtual void WriteSetting(const char* pszEntry, int32_t nValue) = 0;

protected:
    ~CWebPage() = default;
};

class CWebView final : public CTurnHost {
public:
    explicit CWebView(CWebPage& page);

    // Takes the pictures and the stored settings (as read, unsigned) and sets up the first game.
    void Start(const CSpriteBitmap* pPiece, const CSpriteBitmap* pPieceSel, uint32_t nCompWin, uint32_t nHumaWin,
               uint32_t nSpeed);

    // Draws the board into the back buffer, as the desktop paints it, and returns its pixels as
    // R, G, B, A bytes (alpha opaque), BOARD_WIDTH a row.
    const uint8_t* Paint();
    // Just the back buffer, COLORREF pixels.
    const CBitmap& BackBuffer() const { return m_bmpBack; }

    void OnLButtonDown(int32_t x, int32_t y);
    void OnPieceClick(int32_t nStack, int32_t nSlot);
    void OnRButtonDown();
    void OnTimer();
    void OnCommand(int nId);
    // The Option dialog's OK: the new level (an unknown one keeps the period), written at once.
    void SetSpeed(int32_t nLevel);
    // The Results dialog's OK: the tallies as the dialog leaves them, both written.
    void SetResults(bool bCleared, uint32_t nComp, uint32_t nHuma);

    bool IsEnabled(int nId) const;
    bool CanGiveUp() const { return IsEnabled(IDC_GIVE_UP); }
    bool CanChangeOption() const { return m_turns.GetPhase() == PHASE_NOT_STARTED; }
    int32_t GetSpeed() const { return m_nSpeed; }
    int32_t GetSpacing() const { return m_nSpacing; }
    CTurnCycle& Turns() { return m_turns; }
    CBoard& Board() { return m_board; }
    // The piece under a point, the last hit in visiting order, as the desktop finds it.
    CPiece* PieceFromPoint(int32_t x, int32_t y);

    // A given position for comparisons with the desktop: rotation, then pieces present and selected,
    // one bit per (stack, slot) at bit 5 * stack + slot. Starts a clean game first.
    void SetPosition(int32_t nRotation, uint32_t nPresent, uint32_t nSelected);

    // CTurnHost
    void EnableControl(int nId, bool bEnable) override;
    bool StartTicks(uint32_t nPeriodMs) override;
    void StopTicks() override;
    void ShowMessage(const std::string& strText) override;
    void WarningBeep() override;
    void RepaintRect(const CRect& rect) override;
    void RepaintBoard() override;
    void SaveTally(TALLY nTally, int32_t nValue) override;

private:
    void Layout();
    void OnPrepareDC(CDC* pDC) const;
    void OnDraw(CDC* pDC);
    int Draw();

    CWebPage& m_page;
    CBoard m_board;
    CComputerPlayer m_player;
    CTurnCycle m_turns;
    std::optional<int> m_nForcedDraw;
    std::array<bool, 3> m_bEnabled{};
    int32_t m_nSpeed = 1;
    int32_t m_nSpacing = 0;
    std::array<CPoint, SLOT_COUNT> m_ptSlot{};
    COLORREF m_crBackground = RGB(50, 130, 50);
    CBitmap m_bmpBack;
    std::vector<uint8_t> m_rgba;
};
