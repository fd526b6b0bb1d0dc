// The browser's board: the board layer with the page (JavaScript, page.js) as its window.
#pragma once

#include "BoardView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What the board needs from the page around it.
class CWebPage {
public:
    virtual bool StartTicks(uint32_t nPeriodMs) = 0;
    virtual void StopTicks() = 0;
    // Shows the board as it stands, then the modal message over it, and returns at once: the page keeps that
    // board on screen and holds input back until the message is dismissed. A warning (our own notice that
    // the settings cannot be kept) shows on the page and does not stop the game.
    virtual void ShowMessage(const std::string& strText, bool bWarning) = 0;
    virtual void Beep() = 0;
    // A screen reader is to hear the board's description now.
    virtual void Tell(const std::string& strText) = 0;

protected:
    ~CWebPage() = default;
};

class CWebView final : public CBoardView {
public:
    CWebView(CWebPage& page, std::unique_ptr<CSettingsStore> pStore, unsigned nSeed);

    // The board as the desktop paints it, cursor included, as R, G, B, A bytes (alpha opaque), BOARD_WIDTH
    // a row.
    const uint8_t* Paint();
    // The keyboard's toggle of a piece the page names: exactly a left click on that piece.
    void OnPieceClick(int32_t nStack, int32_t nSlot);
    void SetFocus(bool bFocus);

    // A given position for comparisons with the desktop: rotation, then pieces present and selected,
    // one bit per (stack, slot) at bit 5 * stack + slot. Starts a clean game first.
    void SetPosition(int32_t nRotation, uint32_t nPresent, uint32_t nSelected);

    // CTurnHost
    bool StartTicks(uint32_t nPeriodMs) override;
    void StopTicks() override;
    void WarningBeep() override;

protected:
    CSize GetClientSize() const override { return {BOARD_WIDTH, BOARD_HEIGHT}; }
    // The page paints the whole board after every call into it; nothing to remember here.
    void InvalidateBoard(const CRect*) override {}
    // The page asks IsEnabled after every call.
    void EnableButton(int, bool) override {}
    void DoMessageBox(const std::string& strText, bool bWarning) override;
    bool HasBoardFocus() const override { return m_bFocus; }
    // Every call into the module ends with NoteQueuedChange.
    void QueueBoardChange() override {}
    void OnBoardEvent(BOARD_EVENT nEvent, int32_t nStack, int32_t nSlot) override;
    int NextRandom() override;

private:
    CWebPage& m_page;
    bool m_bFocus = false;
    std::optional<int> m_nForcedRandom;
    std::unique_ptr<uint32_t[]> m_pRgba; // Paint's pixels
};
