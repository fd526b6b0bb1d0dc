// The page's door into the game: exported calls for the page's script, and the page's services (ticks,
// message boxes, sound, the browser's storage) for the board. Every call returns at once: the page keeps
// the board under a message as it stood and holds input back until the message is dismissed, and it takes
// the settings' Web Lock around the calls that may write a tally.
#include "DialogData.h"
#include "DialogTemplates.h"
#include "DialogUnits.h"
#include "MenuTemplate.h"
#include "PictureFiles.h"
#include "ShellCommands.h"
#include "Resource.h"
#include "Strings.h"
#include "WebView.h"

#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

// The piece pictures' files, compiled in (PictureData.cpp, made by the build).
extern const std::vector<uint8_t> PICTURE_PIECE;
extern const std::vector<uint8_t> PICTURE_PIECE_SELECTED;

// The page's side of each service; pommlet.js provides Module.page.
EM_JS(int, js_start_ticks, (uint32_t nPeriodMs), { return Module.page.startTicks(nPeriodMs) ? 1 : 0; });
EM_JS(void, js_stop_ticks, (), { Module.page.stopTicks(); });
EM_JS(void, js_beep, (), { Module.page.beep(); });
EM_JS(void, js_tell, (const char* pszText), { Module.page.tell(UTF8ToString(pszText)); });
// The page shows the board as it stands and the message over it; the board under it stays so, and input
// waits, until it is dismissed.
EM_JS(void, js_show_message, (const char* pszText, const char* pszCaption, int bWarning),
      { Module.page.showMessage(UTF8ToString(pszText), UTF8ToString(pszCaption), Boolean(bWarning)); });
// The browser's storage: -1 when the value is absent or not a 32-bit number, else its 32 bits (as a double).
EM_JS(double, js_read_setting, (const char* pszKey), { return Module.page.readSetting(UTF8ToString(pszKey)); });
// 1 when stored; 0 with the reason kept for js_write_error.
EM_JS(int, js_write_setting, (const char* pszKey, const char* pszValue),
      { return Module.page.writeSetting(UTF8ToString(pszKey), UTF8ToString(pszValue)) ? 1 : 0; });
EM_JS(void, js_write_error, (char* pszBuffer, int nSize),
      { stringToUTF8(Module.page.writeError(), pszBuffer, nSize); });
// Whether the page holds the settings' Web Lock for the call under way, so that two tabs never interleave
// a read and the write that follows it.
EM_JS(int, js_holds_lock, (), { return Module.page.holdsLock() ? 1 : 0; });
// The dialogs: the page shows them and returns at once; Option and Results end with pommlet_end_option
// and pommlet_end_results when the player closes them.
EM_JS(void, js_show_about, (), { Module.page.showAbout(); });
EM_JS(void, js_show_option, (int nSpeed), { Module.page.showOption(nSpeed); });
EM_JS(void, js_show_results, (const char* pszComp, const char* pszHuma),
      { Module.page.showResults(UTF8ToString(pszComp), UTF8ToString(pszHuma)); });

namespace {

// Keys of the browser's storage: the entry alone for the game's own section, as the page always stored
// them; "section/entry" for any other.
std::string StorageKey(const char* pszSection, const char* pszEntry)
{
    if (std::string(pszSection) == SETTINGS_SECTION)
        return pszEntry;
    return std::string(pszSection) + "/" + pszEntry;
}

class CWebStore final : public CSettingsStore {
public:
    bool ReadInt(const char* pszSection, const char* pszEntry, uint32_t& nValue) override
    {
        const double dValue = js_read_setting(StorageKey(pszSection, pszEntry).c_str());
        if (dValue < 0)
            return false;
        nValue = static_cast<uint32_t>(dValue);
        return true;
    }
    bool WriteInt(const char* pszSection, const char* pszEntry, int32_t nValue) override
    {
        return Write(StorageKey(pszSection, pszEntry), std::to_string(static_cast<uint32_t>(nValue)));
    }
    // The page keeps no strings: no recent files in a browser.
    bool ReadString(const char*, const char*, std::string&) override { return false; }
    bool WriteString(const char* pszSection, const char* pszEntry, const std::string& strValue) override
    {
        return Write(StorageKey(pszSection, pszEntry), strValue);
    }
    bool DeleteSection(const char*) override { return true; }
    std::string GetWriteError() const override { return m_strError; }
    std::string GetDisplayName() const override { return "The browser's storage for this page"; }
    // The page asks for the lock before a call that may write a tally (a tick, the Results dialog's OK) and
    // lets go of it after the call, waiting the short wait of play without stopping the page. Within the
    // call the lock is held or it is not.
    bool Lock(uint32_t) override { return js_holds_lock() != 0; }
    // A page has no exit at which to try again and tell: a win another tab kept from the storage is told
    // at once, and the page stores it as soon as that tab lets go (pommlet_store_wins).
    std::string GetLockError() const override { return "another tab of the game keeps it locked"; }
    void Unlock() override {}

private:
    bool Write(const std::string& strKey, const std::string& strValue)
    {
        if (js_write_setting(strKey.c_str(), strValue.c_str()) != 0) {
            m_strError.clear();
            return true;
        }
        char szError[256] = "";
        js_write_error(szError, static_cast<int>(sizeof szError));
        m_strError = szError;
        return false;
    }
    std::string m_strError;
};

class CPage final : public CWebPage {
public:
    bool StartTicks(uint32_t nPeriodMs) override { return js_start_ticks(nPeriodMs) != 0; }
    void StopTicks() override { js_stop_ticks(); }
    void ShowMessage(const std::string& strText, bool bWarning) override
    {
        js_show_message(strText.c_str(), STR_APP_TITLE, bWarning ? 1 : 0);
    }
    void Beep() override { js_beep(); }
    void Tell(const std::string& strText) override { js_tell(strText.c_str()); }
};

CPage g_page;
std::unique_ptr<CWebView> g_pView;

std::string Json(const std::string& str)
{
    std::string strOut = "\"";
    for (const char ch : str) {
        if (ch == '"' || ch == '\\') {
            strOut += '\\';
            strOut += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            // By hand: the module carries no printf for this one escape.
            constexpr const char* HEX = "0123456789abcdef";
            strOut += "\\u00";
            strOut += HEX[static_cast<unsigned char>(ch) >> 4];
            strOut += HEX[static_cast<unsigned char>(ch) & 0xF];
        } else {
            strOut += ch;
        }
    }
    return strOut + "\"";
}

std::string Json(int n)
{
    return std::to_string(n);
}

// A string the page reads until the next call that returns one.
const char* Hand(std::string str)
{
    static std::string s_str;
    s_str = std::move(str);
    return s_str.c_str();
}

// What only the page does for a command: its dialogs. A page has no files or printer and cannot close
// itself, so those commands are never available there and never reach it.
class CPageHost final : public CShellHost {
public:
    bool HasCommand(int nId) const override
    {
        return nId != ID_FILE_NEW && nId != ID_FILE_OPEN && nId != ID_FILE_SAVE && nId != ID_FILE_PRINT &&
               nId != ID_APP_EXIT;
    }
    void OnFileNew() override {}
    void OnFileOpen() override {}
    void OnFileSave() override {}
    void OnFilePrint() override {}
    void OnAppExit() override {}
    void OnAppAbout() override { js_show_about(); }
    void ShowOptionDialog(int32_t nSpeed) override { js_show_option(nSpeed); }
    void ShowResultsDialog(uint32_t nComputerWins, uint32_t nHumanWins) override
    {
        // Shown unsigned, as stored: the range check on OK refuses what is too large.
        js_show_results(TallyText(nComputerWins).c_str(), TallyText(nHumanWins).c_str());
    }
};

CPageHost g_host;
std::unique_ptr<CShellCommands> g_pCommands;

// Every call into the module ends with the board's news told.
template <typename Fn>
void Act(Fn fn)
{
    fn();
    g_pView->NoteQueuedChange();
}

} // namespace

extern "C" {

// Loads the pictures and the settings and starts the first game; 0 when a picture could not be read.
EMSCRIPTEN_KEEPALIVE int pommlet_start(uint32_t nSeed)
{
    SetPictureFile(IDB_PIECE, PICTURE_PIECE);
    SetPictureFile(IDB_PIECE_SELECTED, PICTURE_PIECE_SELECTED);
    g_pView = std::make_unique<CWebView>(g_page, std::make_unique<CWebStore>(), nSeed);
    if (g_pView->GetBoard().PieceAt(0, 0).GetRect().Width() == 0)
        return 0;
    g_pView->SetUpBoard(BOARD_WIDTH);
    g_pCommands = std::make_unique<CShellCommands>(*g_pView, g_host);
    return 1;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* pommlet_paint()
{
    return g_pView->Paint();
}

EMSCRIPTEN_KEEPALIVE void pommlet_click(int x, int y)
{
    Act([&] {
        // Positions come from the last paint, as on the desktop; a click puts the keyboard cursor away.
        g_pView->ShowCursor(false);
        g_pView->Paint();
        g_pView->OnLButtonDown(x, y);
    });
}

EMSCRIPTEN_KEEPALIVE void pommlet_click_piece(int nStack, int nSlot)
{
    Act([&] { g_pView->OnPieceClick(nStack, nSlot); });
}

EMSCRIPTEN_KEEPALIVE void pommlet_right_click()
{
    Act([] {
        g_pView->ShowCursor(false);
        g_pView->OnRButtonDown();
    });
}

EMSCRIPTEN_KEEPALIVE void pommlet_tick()
{
    Act([] { g_pView->OnTimer(); });
}

// A menu command or a button, carried out when it can be chosen now.
EMSCRIPTEN_KEEPALIVE void pommlet_command(int nId)
{
    Act([&] { g_pCommands->OnCommand(nId); });
}

// A key of keyboard play (BOARD_KEY) while the board has the focus.
EMSCRIPTEN_KEEPALIVE void pommlet_key(int nKey)
{
    Act([&] { g_pView->OnBoardKey(static_cast<BOARD_KEY>(nKey)); });
}

EMSCRIPTEN_KEEPALIVE void pommlet_focus(int bFocus)
{
    g_pView->SetFocus(bFocus != 0);
}

// Wins counted but kept from the storage by another tab, and their store once the page holds the lock.
EMSCRIPTEN_KEEPALIVE int pommlet_unstored_wins()
{
    return static_cast<int>(g_pView->UnstoredWins(TALLY_COMPUTER) + g_pView->UnstoredWins(TALLY_HUMAN));
}

EMSCRIPTEN_KEEPALIVE void pommlet_store_wins()
{
    g_pView->StoreUnsavedWins(STORE_LOCK_WAIT_MS);
}

// The end of the Option round (bOk: closed by OK, with nLevel chosen, -1 for none).
EMSCRIPTEN_KEEPALIVE void pommlet_end_option(int bOk, int nLevel)
{
    Act([&] { g_pCommands->EndOption(bOk != 0, nLevel); });
}

// The tallies as stored now (another tab's wins included), for the Results dialog and after a storage
// event.
EMSCRIPTEN_KEEPALIVE void pommlet_read_tallies()
{
    g_pView->ReadStoredTallies();
}

// The end of the Results round (bOk: closed by OK with these values; bCleared: Clear Results was pressed).
EMSCRIPTEN_KEEPALIVE void pommlet_end_results(int bOk, int bCleared, uint32_t nComp, uint32_t nHuma)
{
    Act([&] { g_pCommands->EndResults(bOk != 0, bCleared != 0, nComp, nHuma); });
}

// Whether a menu command or a button can be chosen now.
EMSCRIPTEN_KEEPALIVE int pommlet_enabled(int nId)
{
    return g_pCommands->IsCommandEnabled(nId) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int pommlet_phase()
{
    return g_pView->GetTurnCycle().GetPhase();
}

EMSCRIPTEN_KEEPALIVE int pommlet_rotation()
{
    return g_pView->GetTurnCycle().GetRotation();
}

EMSCRIPTEN_KEEPALIVE uint32_t pommlet_comp_win()
{
    return static_cast<uint32_t>(g_pView->GetTurnCycle().GetCompWin());
}

EMSCRIPTEN_KEEPALIVE uint32_t pommlet_huma_win()
{
    return static_cast<uint32_t>(g_pView->GetTurnCycle().GetHumaWin());
}

EMSCRIPTEN_KEEPALIVE uint32_t pommlet_interval()
{
    return g_pView->GetTurnCycle().GetInterval();
}

// A piece as the page sees it: -1 removed, 0 present, 1 present and selected.
EMSCRIPTEN_KEEPALIVE int pommlet_piece(int nStack, int nSlot)
{
    const CPiece& piece = g_pView->GetBoard().PieceAt(nStack, nSlot);
    if (piece.GetState() != PIECE_PRESENT)
        return -1;
    return piece.IsSelected() ? 1 : 0;
}

// Where a piece was last drawn: 0 left, 1 top, 2 right, 3 bottom.
EMSCRIPTEN_KEEPALIVE int pommlet_piece_rect(int nStack, int nSlot, int nSide)
{
    const CRect rect = g_pView->GetBoard().PieceAt(nStack, nSlot).GetRect();
    const int32_t sides[] = {rect.left, rect.top, rect.right, rect.bottom};
    return sides[nSide & 3];
}

// The board as a screen reader's list, as JSON: the present pieces in reading order, column by column,
// each with its place, name, selection and rectangle, and the item under the cursor.
EMSCRIPTEN_KEEPALIVE const char* pommlet_pieces()
{
    std::string str = "{\"items\":[";
    bool bFirst = true;
    for (const CBoardSpot& spot : g_pView->PresentPieces()) {
        const int32_t nStack = g_pView->StackOfColumn(spot.nColumn);
        const CPiece& piece = g_pView->GetBoard().PieceAt(nStack, spot.nSlot);
        const CRect rc = piece.GetRect();
        str += bFirst ? "" : ",";
        bFirst = false;
        str += "{\"column\":" + Json(spot.nColumn) + ",\"slot\":" + Json(spot.nSlot) + ",\"stack\":" + Json(nStack) +
               ",\"name\":" + Json(g_pView->GetPieceName(nStack, spot.nSlot)) +
               ",\"selected\":" + (piece.IsSelected() ? "true" : "false") + ",\"left\":" + Json(rc.left) +
               ",\"top\":" + Json(rc.top) + ",\"right\":" + Json(rc.right) + ",\"bottom\":" + Json(rc.bottom) + "}";
    }
    const CBoardSpot& cursor = g_pView->GetCursor();
    str += "],\"cursor\":{\"column\":" + Json(cursor.nColumn) + ",\"slot\":" + Json(cursor.nSlot) +
           "},\"cursorShown\":" + (g_pView->IsCursorShown() ? "true" : "false") +
           ",\"description\":" + Json(g_pView->GetBoardDescription()) + "}";
    return Hand(str);
}

EMSCRIPTEN_KEEPALIVE void pommlet_set_position(int nRotation, uint32_t nPresent, uint32_t nSelected)
{
    g_pView->SetPosition(nRotation, nPresent, nSelected);
}

// A Results box's text: the tally, or -1 when it is not an unsigned number, -2 when it is out of range.
EMSCRIPTEN_KEEPALIVE int pommlet_parse_tally(const char* pszText)
{
    uint32_t nValue = 0;
    if (!ParseUnsigned(pszText, nValue))
        return -1;
    return nValue > MAX_TALLY ? -2 : static_cast<int>(nValue);
}

// A dialog template as JSON, for the page to build the same dialog from: caption, size and controls in
// pixels, from dialog units as the desktop turns them into pixels.
EMSCRIPTEN_KEEPALIVE const char* pommlet_template(int nId)
{
    const CDialogTemplate* pTemplate = FindDialogTemplate(nId);
    if (!pTemplate)
        return "null";
    std::string str = "{\"caption\":" + Json(pTemplate->strCaption) + ",\"cx\":" + Json(DluToPixelX(pTemplate->cx)) +
                      ",\"cy\":" + Json(DluToPixelY(pTemplate->cy)) + ",\"items\":[";
    bool bFirst = true;
    for (const CDialogItemTemplate& item : pTemplate->items) {
        str += bFirst ? "" : ",";
        bFirst = false;
        str += "{\"id\":" + Json(item.nId) + ",\"kind\":" + Json(item.nKind) +
               ",\"style\":" + std::to_string(item.dwStyle) + ",\"exStyle\":" + std::to_string(item.dwExStyle) +
               ",\"text\":" + Json(item.strText) + ",\"x\":" + Json(DluToPixelX(item.x)) +
               ",\"y\":" + Json(DluToPixelY(item.y)) + ",\"cx\":" + Json(DluToPixelX(item.cx)) +
               ",\"cy\":" + Json(DluToPixelY(item.cy)) + "}";
    }
    return Hand(str + "]}");
}

// What the page says and the ids it speaks in, from the program's own tables, as JSON: the menu with its
// prompts, the texts, the resource ids, the control kinds and style bits, the keys of keyboard play.
EMSCRIPTEN_KEEPALIVE const char* pommlet_resources()
{
    std::string str = "{\"menu\":[";
    bool bFirstPopup = true;
    for (const CMenuPopupTemplate& popup : GetMainMenu()) {
        str += bFirstPopup ? "" : ",";
        bFirstPopup = false;
        str += "{\"text\":" + Json(popup.pszText) + ",\"items\":[";
        bool bFirst = true;
        for (const CMenuItemTemplate& item : popup.items) {
            str += bFirst ? "" : ",";
            bFirst = false;
            str += "{\"id\":" + Json(item.nId) + ",\"text\":" + Json(item.pszText) +
                   ",\"prompt\":" + Json(GetCommandPrompt(item.nId)) + "}";
        }
        str += "]}";
    }
    str += "],\"text\":{\"appTitle\":" + Json(STR_APP_TITLE) + ",\"idle\":" + Json(STR_IDLE_MESSAGE) +
           ",\"notUnsigned\":" + Json(NotUnsignedText()) + ",\"outOfRange\":" + Json(OutOfRangeText(0, MAX_TALLY)) +
           ",\"ok\":\"OK\",\"board\":" + Json(CBoardView::GetBoardName()) +
           ",\"boardHelp\":" + Json(CBoardView::GetBoardHelp()) + "}";
    str += ",\"id\":{\"IDOK\":" + Json(IDOK) + ",\"IDCANCEL\":" + Json(IDCANCEL) +
           ",\"IDD_HOW_TO_PLAY\":" + Json(IDD_HOW_TO_PLAY) + ",\"IDD_BOARD_FORM\":" + Json(IDD_BOARD_FORM) +
           ",\"IDD_OPTION\":" + Json(IDD_OPTION) + ",\"IDD_RESULTS\":" + Json(IDD_RESULTS) +
           ",\"IDC_COMPUTER_START\":" + Json(IDC_COMPUTER_START) + ",\"IDC_GIVE_UP\":" + Json(IDC_GIVE_UP) +
           ",\"IDC_REMOVE\":" + Json(IDC_REMOVE) + ",\"IDC_CLEAR_RESULTS\":" + Json(IDC_CLEAR_RESULTS) +
           ",\"IDC_COMPUTER_WINS\":" + Json(IDC_COMPUTER_WINS) + ",\"IDC_HUMAN_WINS\":" + Json(IDC_HUMAN_WINS) +
           ",\"ID_GAME_GIVE_UP\":" + Json(ID_GAME_GIVE_UP) + ",\"ID_GAME_OPTION\":" + Json(ID_GAME_OPTION) +
           ",\"ID_GAME_RESULTS\":" + Json(ID_GAME_RESULTS) + ",\"ID_APP_EXIT\":" + Json(ID_APP_EXIT) +
           ",\"ID_APP_ABOUT\":" + Json(ID_APP_ABOUT) + "}";
    str += ",\"kind\":{\"PUSH\":" + Json(KIND_PUSHBUTTON) + ",\"DEFPUSH\":" + Json(KIND_DEFPUSHBUTTON) +
           ",\"GROUP\":" + Json(KIND_GROUPBOX) + ",\"RADIO\":" + Json(KIND_AUTORADIO) + ",\"EDIT\":" + Json(KIND_EDIT) +
           ",\"STATIC\":" + Json(KIND_STATIC) + ",\"ICON\":" + Json(KIND_ICON) + "}";
    str += ",\"style\":{\"SS_CENTER\":" + std::to_string(SS_CENTER) + ",\"BS_CENTER\":" + std::to_string(BS_CENTER) +
           ",\"WS_EX_RIGHT\":" + std::to_string(WS_EX_RIGHT) + "}";
    str += ",\"key\":{\"ArrowUp\":" + Json(BOARD_KEY_UP) + ",\"ArrowDown\":" + Json(BOARD_KEY_DOWN) +
           ",\"ArrowLeft\":" + Json(BOARD_KEY_LEFT) + ",\"ArrowRight\":" + Json(BOARD_KEY_RIGHT) +
           ",\"Home\":" + Json(BOARD_KEY_HOME) + ",\"End\":" + Json(BOARD_KEY_END) +
           ",\" \":" + Json(BOARD_KEY_SELECT) + ",\"Enter\":" + Json(BOARD_KEY_TAKE) + "}";
    str += ",\"board\":{\"width\":" + Json(BOARD_WIDTH) + ",\"height\":" + Json(BOARD_HEIGHT) + "}";
    str += ",\"setting\":{\"CompWin\":" + Json(SETTING_COMP_WIN.pszEntry) +
           ",\"HumaWin\":" + Json(SETTING_HUMA_WIN.pszEntry) + ",\"Speed\":" + Json(SETTING_SPEED.pszEntry) + "}";
    str += ",\"lockWaitMs\":" + std::to_string(STORE_LOCK_WAIT_MS);
    str += ",\"phase\":{\"NOT_STARTED\":" + Json(PHASE_NOT_STARTED) + ",\"HUMAN\":" + Json(PHASE_HUMAN) +
           ",\"COMPUTER\":" + Json(PHASE_COMPUTER) + ",\"COMPUTER_PICKED\":" + Json(PHASE_COMPUTER_PICKED) + "}}";
    return Hand(str);
}

} // extern "C"
