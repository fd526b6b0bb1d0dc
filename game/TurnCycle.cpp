// The turn cycle: carries a game from set-up to its end and straight on to the next.
#include "TurnCycle.h"

#include "Resource.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The counters are 32-bit registers that wrap rather than overflow; the wrap keeps a count's parity.
int32_t NextWrapped(int32_t n)
{
    // Adding as unsigned avoids signed overflow, which is undefined: 2147483647 becomes
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(n) + 1u);
}

} // namespace

CTurnCycle::CTurnCycle(CBoard& board, CComputerPlayer& player, CTurnHost& host, RandomSource rand)
    : m_board(board), m_player(player), m_host(host), m_rand(std::move(rand))
{}

int CTurnCycle::NextRandom() const
{
    return m_rand ? m_rand() : std::rand();
}

void CTurnCycle::SetTallies(int32_t nCompWin, int32_t nHumaWin)
{
    m_nCompWin = nCompWin;
    m_nHumaWin = nHumaWin;
}

void CTurnCycle::SetUpNewGame()
{
    m_bComputerOpened = false;
    m_nPhase = PHASE_NOT_STARTED;
    // The second remainder brings a negative draw into 0 to 2: -4 % 3 is -1, and (-1 + 3) % 3 is
    // 2.
    m_nRotation = ((NextRandom() % STACK_COUNT) + STACK_COUNT) % STACK_COUNT;
    ++m_nDeals;
    m_host.EnableControl(IDC_COMPUTER_START, true);
    m_host.EnableControl(IDC_REMOVE, false);
    m_host.EnableControl(IDC_GIVE_UP, false);
    m_host.RepaintBoard();
}

void CTurnCycle::ResetGame()
{
    m_board.ResetPieces();
    SetUpNewGame();
}

void CTurnCycle::ClickPiece(CPiece* pPiece)
{
    // Refused in both computer phases, because a changed mark would alter what the next Tick
    // removes.
    if (m_nPhase == PHASE_COMPUTER || m_nPhase == PHASE_COMPUTER_PICKED) {
        m_host.WarningBeep();
        return;
    }

    // A selection never spans two stacks, so the first selected piece names its stack.
    int32_t nSelStack = -1;
    for (int32_t s = 0; s < STACK_COUNT && nSelStack < 0; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j)
            if (m_board.PieceAt(s, j).IsSelected()) {
                nSelStack = s;
                // Leaves only the inner loop; the outer one ends because nSelStack is no longer
                // negative.
                break;
            }

    if (pPiece == nullptr || pPiece->GetState() != PIECE_PRESENT ||
        (nSelStack >= 0 && pPiece->GetStack() != nSelStack)) {
        m_host.WarningBeep();
        return;
    }

    // Clicking a selected piece clears it. Once the last mark is gone, any stack may be chosen
    // again.
    pPiece->SetSelected(pPiece->IsSelected() ? 0 : 1);
    m_host.RepaintRect(pPiece->GetRect());

    if (m_board.AnySelected()) {
        if (m_nPhase == PHASE_NOT_STARTED)
            m_host.EnableControl(IDC_COMPUTER_START, false);
        m_host.EnableControl(IDC_GIVE_UP, true);
        m_host.EnableControl(IDC_REMOVE, true);
    } else {
        // Only before the first move does clearing the selection bring the computer's start back
        // and take "Give up" away; in a running game giving up stays possible.
        if (m_nPhase == PHASE_NOT_STARTED) {
            m_host.EnableControl(IDC_COMPUTER_START, true);
            m_host.EnableControl(IDC_GIVE_UP, false);
        }
        m_host.EnableControl(IDC_REMOVE, false);
    }
}

void CTurnCycle::RightClick()
{
    if (m_board.AnySelected())
        Remove();
}

void CTurnCycle::StartTicksOrReport()
{
    if (!m_host.StartTicks(m_nInterval))
        m_host.ShowMessage("Error: SetTimer failed");
}

void CTurnCycle::Remove()
{
    // The human's first removal also starts the game: the phase becomes PHASE_HUMAN, so the check
    // below passes and the pieces go in this same call.
    if (m_nPhase == PHASE_NOT_STARTED) {
        m_nPhase = PHASE_HUMAN;
        StartTicksOrReport();
        m_host.EnableControl(IDC_COMPUTER_START, false);
        m_host.EnableControl(IDC_GIVE_UP, true);
        m_bComputerOpened = false;
    }
    if (m_nPhase != PHASE_HUMAN) {
        m_host.WarningBeep();
        return;
    }
    m_board.RemoveSelected();
    // The counts are still the old ones here; Tick recounts before the computer chooses.
    m_nPhase = PHASE_COMPUTER;
    m_host.EnableControl(IDC_REMOVE, false);
}

void CTurnCycle::ComputerStart()
{
    m_nPhase = PHASE_COMPUTER;
    // Makes the next ChooseMove play its opening; ChooseMove clears the flag itself.
    m_bComputerOpened = true;
    StartTicksOrReport();
    m_host.EnableControl(IDC_COMPUTER_START, false);
    m_host.EnableControl(IDC_GIVE_UP, true);
}

void CTurnCycle::GiveUp()
{
    // Stopped first, so that no tick plays on while the message is up. Neither tally changes.
    m_host.StopTicks();
    m_host.ShowMessage("Try again!");
    ResetGame();
}

void CTurnCycle::Tick()
{
    if (m_nPhase == PHASE_COMPUTER) {
        // Recounted before ChooseMove, which decides from these counts alone.
        const bool bOneLeft = m_board.UpdateCounts();
        m_nTickCount = NextWrapped(m_nTickCount);
        // The computer acts only on even counts: from 4, one tick makes 5 and waits, the next
        // makes 6 and moves.
        if (m_nTickCount % 2 != 0)
            return;
        // The last piece is left to the computer, and whoever has to take it loses.
        if (bOneLeft) {
            EndOfGame(TALLY_HUMAN);
            return;
        }
        m_player.ChooseMove(m_board, m_bComputerOpened);
        m_nPhase = PHASE_COMPUTER_PICKED;
    } else if (m_nPhase == PHASE_COMPUTER_PICKED) {
        // The pieces picked on the previous tick stayed marked until now, so the player could see
        // the choice. When this branch runs again for a lone last piece, nothing is marked and
        // nothing more is removed.
        m_board.RemoveSelected();
        if (!m_board.UpdateCounts()) {
            m_nPhase = PHASE_HUMAN;
            return;
        }
        // The last piece stands alone for one tick before the computer's win is told.
        m_nTickCount = NextWrapped(m_nTickCount);
        // The move was chosen on an even count, say 6: this tick makes 7 and waits, the next makes
        // 8 and ends the game.
        if (m_nTickCount % 2 != 0)
            return;
        EndOfGame(TALLY_COMPUTER);
    }
}

void CTurnCycle::EndOfGame(TALLY nWinner)
{
    m_host.StopTicks();

    // The tallies wrap as the stored 32-bit values do.
    int32_t& nTally = nWinner == TALLY_COMPUTER ? m_nCompWin : m_nHumaWin;
    nTally = NextWrapped(nTally);
    // Handed over before the message, so saving the win does not wait for the player to close it.
    m_host.SaveTally(nWinner, nTally);

    std::string strText = nWinner == TALLY_COMPUTER ? "YOU LOSE!!\n\n" : "Congratulations!!\n\n";
    strText += "Computer: " + std::to_string(m_nCompWin) + " VS Human: " + std::to_string(m_nHumaWin);
    m_host.ShowMessage(strText);

    // Comes last, so the final position stays on the board until the message has been shown.
    ResetGame();
}
