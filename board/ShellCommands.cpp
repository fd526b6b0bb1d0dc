/*
 * Routes each command id to the board view or to the host once it is known that the command can be
 * chosen now. OnCommand asks IsCommandEnabled first, so its switch handles only ids that passed.
 * The Option and Results dialogs run in two halves: Begin fetches the values to show, and End
 * hands the player's answer to the view, possibly after OnCommand has returned.
 */
#include "ShellCommands.h"

#include "BoardView.h"
#include "Resource.h"

bool CShellHost::HasCommand(int) const
{
    return true;
}

bool CShellCommands::IsCommandEnabled(int nId) const
{
    switch (nId) {
    case IDC_COMPUTER_START:
    case IDC_GIVE_UP:
    case IDC_REMOVE:
        return m_view.IsEnabled(nId);
    case ID_GAME_GIVE_UP:
        return m_view.OnUpdateGameGiveUp();
    case ID_GAME_OPTION:
        return m_view.OnUpdateGameOption();
    case ID_GAME_RESULTS:
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_FILE_PRINT:
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
        return m_host.HasCommand(nId);
    default:
        return false;
    }
}

bool CShellCommands::OnCommand(int nId)
{
    // An id unknown to IsCommandEnabled stops here too, so it never reaches the board through the
    // default branch below.
    if (!IsCommandEnabled(nId))
        return false;
    switch (nId) {
    case ID_GAME_OPTION: {
        int32_t nSpeed = 0;
        if (BeginOption(nSpeed))
            m_host.ShowOptionDialog(nSpeed);
        return true;
    }
    case ID_GAME_RESULTS: {
        uint32_t nComp = 0;
        uint32_t nHuma = 0;
        BeginResults(nComp, nHuma);
        m_host.ShowResultsDialog(nComp, nHuma);
        return true;
    }
    case ID_FILE_NEW:
        m_host.OnFileNew();
        return true;
    case ID_FILE_OPEN:
        m_host.OnFileOpen();
        return true;
    case ID_FILE_SAVE:
        m_host.OnFileSave();
        return true;
    case ID_FILE_PRINT:
        m_host.OnFilePrint();
        return true;
    case ID_APP_ABOUT:
        m_host.OnAppAbout();
        return true;
    case ID_APP_EXIT:
        m_host.OnAppExit();
        return true;
    default:
        // The buttons and "Give up": the board carries them out.
        return m_view.OnCommand(nId);
    }
}

bool CShellCommands::BeginOption(int32_t& nSpeed) const
{
    if (!m_view.OnUpdateGameOption())
        return false;
    nSpeed = m_view.GetSpeed();
    return true;
}

void CShellCommands::EndOption(bool bOk, int32_t nSpeed)
{
    if (!bOk)
        return;
    m_view.SaveSpeed(nSpeed);
    m_view.ShowStoreNotice();
}

void CShellCommands::BeginResults(uint32_t& nComputerWins, uint32_t& nHumanWins)
{
    // Must come before the two getters, which return the tallies the turn cycle holds in memory.
    m_view.ReadStoredTallies();
    // The casts keep the 32 bits, so a tally of -1 is handed over as 4294967295.
    nComputerWins = static_cast<uint32_t>(m_view.GetTurnCycle().GetCompWin());
    nHumanWins = static_cast<uint32_t>(m_view.GetTurnCycle().GetHumaWin());
}

void CShellCommands::EndResults(bool bOk, bool bCleared, uint32_t nComputerWins, uint32_t nHumanWins)
{
    // Without OK nothing is written and no notice appears.
    if (!bOk)
        return;
    m_view.SaveResults(bCleared, nComputerWins, nHumanWins);
    m_view.ShowStoreNotice();
}
