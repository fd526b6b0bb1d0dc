// The turn cycle: phases, pacing ticks, the computer's turn, the end of a game and the tallies.
#pragma once

#include "Board.h"
#include "ComputerPlayer.h"
#include "SpeedLevels.h"
#include "TurnHost.h"

#include <cstdint>

using GamePhase = int32_t;
constexpr GamePhase PHASE_NOT_STARTED = -1;
constexpr GamePhase PHASE_HUMAN = 1;
constexpr GamePhase PHASE_COMPUTER = 2;
constexpr GamePhase PHASE_COMPUTER_PICKED = 3;

class CTurnCycle {
public:
    CTurnCycle(CBoard& board, CComputerPlayer& player, CTurnHost& host, RandomSource rand = nullptr);

    void SetUpNewGame();
    void ResetGame();
    // pPiece is the piece under the pointer, or nullptr for none.
    void ClickPiece(CPiece* pPiece);
    void RightClick();
    void Remove();
    void ComputerStart();
    void GiveUp();
    void Tick();

    GamePhase GetPhase() const { return m_nPhase; }
    int32_t GetRotation() const { return m_nRotation; }
    // How many games have been set up: a deal may look just like the board before it.
    uint32_t GetDealCount() const { return m_nDeals; }
    int32_t GetCompWin() const { return m_nCompWin; }
    int32_t GetHumaWin() const { return m_nHumaWin; }
    int32_t GetTickCount() const { return m_nTickCount; }
    uint32_t GetInterval() const { return m_nInterval; }
    bool IsComputerOpened() const { return m_bComputerOpened; }
    void SetTallies(int32_t nCompWin, int32_t nHumaWin);
    void SetInterval(uint32_t nInterval) { m_nInterval = nInterval; }

private:
    void EndOfGame(TALLY nWinner);
    void StartTicksOrReport();
    int NextRandom() const;

    GamePhase m_nPhase = PHASE_NOT_STARTED;
    bool m_bComputerOpened = false;
    int32_t m_nTickCount = 0;
    int32_t m_nCompWin = 0;
    int32_t m_nHumaWin = 0;
    uint32_t m_nInterval = DEFAULT_INTERVAL_MS;
    int32_t m_nRotation = 0;
    uint32_t m_nDeals = 0;

    CBoard& m_board;
    CComputerPlayer& m_player;
    CTurnHost& m_host;
    RandomSource m_rand;
};
