// Every command of the menu, the accelerators, the buttons and the board's keys, decided and carried out in
// one place for every front end: whether it can be chosen now, and what it does. A front end turns its
// toolkit's events into OnCommand, greys its menu items by IsCommandEnabled, and supplies through
// CShellHost only what it alone can do: its file dialogs, its printer, its window, its dialogs' windows.
#pragma once

#include <cstdint>

class CBoardView;

class CShellHost {
public:
    virtual ~CShellHost() = default;
    // Whether this front end has the command at all (a page has no files or printer and cannot close
    // itself); every command by default.
    virtual bool HasCommand(int nId) const;
    virtual void OnFileNew() = 0;
    virtual void OnFileOpen() = 0;
    virtual void OnFileSave() = 0;
    virtual void OnFilePrint() = 0;
    virtual void OnAppAbout() = 0;
    virtual void OnAppExit() = 0;
    // Shows the Option dialog with this level chosen. When it closes, the front end calls
    // CShellCommands::EndOption: before returning (a modal dialog) or later (a page's dialog).
    virtual void ShowOptionDialog(int32_t nSpeed) = 0;
    // Shows the Results dialog with these tallies; when it closes, CShellCommands::EndResults.
    virtual void ShowResultsDialog(uint32_t nComputerWins, uint32_t nHumanWins) = 0;
};

class CShellCommands {
public:
    CShellCommands(CBoardView& view, CShellHost& host) : m_view(view), m_host(host) {}

    // Whether a command can be chosen now: the one answer for menu items, accelerators, buttons and keys.
    // "Give up" exactly when its button is enabled, "Option..." only between games, the buttons as the
    // game enables them, the rest whenever the front end has them. False for ids that are no command.
    bool IsCommandEnabled(int nId) const;
    // Carries out a command when it can be chosen now; false, doing nothing, otherwise (a key or a stale
    // menu must not reach a command that is not available).
    bool OnCommand(int nId);

    // The Option round. Begin: the level to show, false when Option cannot be chosen now. End: with OK,
    // the level is stored and a failed store is told.
    bool BeginOption(int32_t& nSpeed) const;
    void EndOption(bool bOk, int32_t nSpeed);
    // The Results round. Begin: the tallies read again from the store, as another copy of the game may
    // have counted wins since this one last looked. End: with OK, the dialog's values when it was
    // cleared, else the tallies as stored now, are written and a failed store is told.
    void BeginResults(uint32_t& nComputerWins, uint32_t& nHumanWins);
    void EndResults(bool bOk, bool bCleared, uint32_t nComputerWins, uint32_t nHumanWins);

private:
    CBoardView& m_view;
    CShellHost& m_host;
};
