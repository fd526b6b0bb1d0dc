// The page's door into the game: exported calls for the page's script, and the page's services (ticks,
// message boxes, sound, the browser's storage) for the board. Every call returns at once: the page keeps
// the board under a message as it stood and holds input back until the message is dismissed, and it takes
// the settings' Web Lock around the calls that may write a tally.
#include "DialogData.h"
#include "DialogTemplates.h"
#include "DialogUnits.h"
#include "MenuTemplate.h"
#include "ShellCommands.h"
#include "Resource.h"
#include "Strings.h"
#include "WebView.h"

#include <emscripten.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>

// The page's side of each service: functions the page hands the module as its imports (page.js,
// loadModule). Strings go as UTF-8, ended by a 0.
#define PAGE_IMPORT(name) extern "C" __attribute__((import_module("page"), import_name(name)))
PAGE_IMPORT("startTicks") int js_start_ticks(uint32_t nPeriodMs);
PAGE_IMPORT("stopTicks") void js_stop_ticks();
PAGE_IMPORT("beep") void js_beep();
PAGE_IMPORT("tell") void js_tell(const char* pszText);
// The page shows the board as it stands and the message over it; the board under it stays so, and input
// waits, until it is dismissed.
PAGE_IMPORT("showMessage") void js_show_message(const char* pszText, const char* pszCaption, int bWarning);
// The browser's storage: -1 when the value is absent or not a 32-bit number, else its 32 bits (as a double).
PAGE_IMPORT("readSetting") double js_read_setting(const char* pszKey);
// 1 when stored; 0 with the reason kept for js_write_error, which writes it into the buffer.
PAGE_IMPORT("writeSetting") int js_write_setting(const char* pszKey, const char* pszValue);
PAGE_IMPORT("writeError") void js_write_error(char* pszBuffer, int nSize);
// Whether the page holds the settings' Web Lock for the call under way, so that two tabs never interleave
// a read and the write that follows it.
PAGE_IMPORT("holdsLock") int js_holds_lock();
// The dialogs: the page shows them and returns at once; Option and Results end with pommlet_end_option
// and pommlet_end_results when the player closes them.
PAGE_IMPORT("showAbout") void js_show_about();
PAGE_IMPORT("showOption") void js_show_option(int nSpeed);
PAGE_IMPORT("showResults") void js_show_results(const char* pszComp, const char* pszHuma);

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

// A JSON text for the page, written as it goes: every value after the first in an object or a list gets
// its comma, and every member its key.
class CJson {
public:
    CJson& Open(char chBracket)
    {
        Separate();
        m_str += chBracket;
        m_bFirst = true;
        return *this;
    }
    CJson& Close(char chBracket)
    {
        m_str += chBracket;
        m_bFirst = false;
        return *this;
    }
    CJson& Key(const char* pszKey)
    {
        Separate();
        Quote(pszKey);
        m_str += ':';
        m_bFirst = true;
        return *this;
    }
    CJson& String(std::string_view str)
    {
        Separate();
        Quote(str);
        return *this;
    }
    CJson& Number(long long n)
    {
        Separate();
        m_str += std::to_string(n);
        return *this;
    }
    CJson& Bool(bool b)
    {
        Separate();
        m_str += b ? "true" : "false";
        return *this;
    }
    CJson& Member(const char* pszKey, std::string_view str) { return Key(pszKey).String(str); }
    CJson& Member(const char* pszKey, long long n) { return Key(pszKey).Number(n); }
    // An object of named numbers.
    struct CNamed {
        const char* pszName;
        long long nValue;
    };
    CJson& Object(const char* pszKey, std::span<const CNamed> items)
    {
        Key(pszKey).Open('{');
        for (const CNamed& item : items)
            Member(item.pszName, item.nValue);
        return Close('}');
    }
    std::string Take() { return std::move(m_str); }

private:
    void Separate()
    {
        if (!m_bFirst)
            m_str += ',';
        m_bFirst = false;
    }
    void Quote(std::string_view str)
    {
        m_str += '"';
        for (const char ch : str) {
            if (ch == '"' || ch == '\\') {
                m_str += '\\';
                m_str += ch;
            } else if (static_cast<unsigned char>(ch) < 0x20) {
                // By hand: the module carries no printf for this one escape.
                constexpr const char* HEX = "0123456789abcdef";
                m_str += "\\u00";
                m_str += HEX[static_cast<unsigned char>(ch) >> 4];
                m_str += HEX[static_cast<unsigned char>(ch) & 0xF];
            } else {
                m_str += ch;
            }
        }
        m_str += '"';
    }
    std::string m_str;
    bool m_bFirst = true;
};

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
    CJson json;
    json.Open('{').Key("items").Open('[');
    for (const CBoardSpot& spot : g_pView->PresentPieces()) {
        const int32_t nStack = g_pView->StackOfColumn(spot.nColumn);
        const CPiece& piece = g_pView->GetBoard().PieceAt(nStack, spot.nSlot);
        const CRect rc = piece.GetRect();
        json.Open('{').Member("column", spot.nColumn).Member("slot", spot.nSlot).Member("stack", nStack);
        json.Member("name", g_pView->GetPieceName(nStack, spot.nSlot)).Key("selected").Bool(piece.IsSelected() != 0);
        json.Member("left", rc.left).Member("top", rc.top).Member("right", rc.right).Member("bottom", rc.bottom);
        json.Close('}');
    }
    const CBoardSpot& cursor = g_pView->GetCursor();
    json.Close(']').Key("cursor").Open('{').Member("column", cursor.nColumn).Member("slot", cursor.nSlot).Close('}');
    json.Key("cursorShown").Bool(g_pView->IsCursorShown());
    json.Member("description", g_pView->GetBoardDescription()).Close('}');
    return Hand(json.Take());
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
    CJson json;
    json.Open('{').Member("caption", pTemplate->strCaption).Member("cx", DluToPixelX(pTemplate->cx));
    json.Member("cy", DluToPixelY(pTemplate->cy)).Key("items").Open('[');
    for (const CDialogItemTemplate& item : pTemplate->items) {
        json.Open('{').Member("id", item.nId).Member("kind", item.nKind).Member("style", item.dwStyle);
        json.Member("exStyle", item.dwExStyle).Member("text", item.strText).Member("x", DluToPixelX(item.x));
        json.Member("y", DluToPixelY(item.y)).Member("cx", DluToPixelX(item.cx)).Member("cy", DluToPixelY(item.cy));
        json.Close('}');
    }
    return Hand(json.Close(']').Close('}').Take());
}

// What the page says and the ids it speaks in, from the program's own tables, as JSON: the menu with its
// prompts, the texts, the resource ids, the control kinds and style bits, the keys of keyboard play.
EMSCRIPTEN_KEEPALIVE const char* pommlet_resources()
{
    CJson json;
    json.Open('{').Key("menu").Open('[');
    for (const CMenuPopupTemplate& popup : GetMainMenu()) {
        json.Open('{').Member("text", popup.pszText).Key("items").Open('[');
        for (const CMenuItemTemplate& item : popup.items)
            json.Open('{')
                .Member("id", item.nId)
                .Member("text", item.pszText)
                .Member("prompt", GetCommandPrompt(item.nId))
                .Close('}');
        json.Close(']').Close('}');
    }
    json.Close(']').Key("text").Open('{').Member("appTitle", STR_APP_TITLE).Member("idle", STR_IDLE_MESSAGE);
    json.Member("notUnsigned", NotUnsignedText()).Member("outOfRange", OutOfRangeText(0, MAX_TALLY));
    json.Member("ok", "OK").Member("board", CBoardView::GetBoardName()).Member("boardHelp", CBoardView::GetBoardHelp());
    json.Close('}');
    static constexpr CJson::CNamed IDS[] = {{"IDOK", IDOK},
                                            {"IDCANCEL", IDCANCEL},
                                            {"IDD_HOW_TO_PLAY", IDD_HOW_TO_PLAY},
                                            {"IDD_BOARD_FORM", IDD_BOARD_FORM},
                                            {"IDD_OPTION", IDD_OPTION},
                                            {"IDD_RESULTS", IDD_RESULTS},
                                            {"IDC_COMPUTER_START", IDC_COMPUTER_START},
                                            {"IDC_GIVE_UP", IDC_GIVE_UP},
                                            {"IDC_REMOVE", IDC_REMOVE},
                                            {"IDC_CLEAR_RESULTS", IDC_CLEAR_RESULTS},
                                            {"IDC_COMPUTER_WINS", IDC_COMPUTER_WINS},
                                            {"IDC_HUMAN_WINS", IDC_HUMAN_WINS},
                                            {"ID_GAME_GIVE_UP", ID_GAME_GIVE_UP},
                                            {"ID_GAME_OPTION", ID_GAME_OPTION},
                                            {"ID_GAME_RESULTS", ID_GAME_RESULTS},
                                            {"ID_APP_EXIT", ID_APP_EXIT},
                                            {"ID_APP_ABOUT", ID_APP_ABOUT}};
    static constexpr CJson::CNamed KINDS[] = {
        {"PUSH", KIND_PUSHBUTTON}, {"DEFPUSH", KIND_DEFPUSHBUTTON}, {"GROUP", KIND_GROUPBOX}, {"RADIO", KIND_AUTORADIO},
        {"EDIT", KIND_EDIT},       {"STATIC", KIND_STATIC},         {"ICON", KIND_ICON}};
    static constexpr CJson::CNamed STYLES[] = {
        {"SS_CENTER", SS_CENTER}, {"BS_CENTER", BS_CENTER}, {"WS_EX_RIGHT", WS_EX_RIGHT}};
    static constexpr CJson::CNamed KEYS[] = {{"ArrowUp", BOARD_KEY_UP},     {"ArrowDown", BOARD_KEY_DOWN},
                                             {"ArrowLeft", BOARD_KEY_LEFT}, {"ArrowRight", BOARD_KEY_RIGHT},
                                             {"Home", BOARD_KEY_HOME},      {"End", BOARD_KEY_END},
                                             {" ", BOARD_KEY_SELECT},       {"Enter", BOARD_KEY_TAKE}};
    static constexpr CJson::CNamed BOARD[] = {{"width", BOARD_WIDTH}, {"height", BOARD_HEIGHT}};
    json.Object("id", IDS).Object("kind", KINDS).Object("style", STYLES).Object("key", KEYS).Object("board", BOARD);
    json.Key("setting").Open('{').Member("CompWin", SETTING_COMP_WIN.pszEntry);
    json.Member("HumaWin", SETTING_HUMA_WIN.pszEntry).Member("Speed", SETTING_SPEED.pszEntry).Close('}');
    json.Member("lockWaitMs", STORE_LOCK_WAIT_MS);
    static constexpr CJson::CNamed PHASES[] = {{"NOT_STARTED", PHASE_NOT_STARTED},
                                               {"HUMAN", PHASE_HUMAN},
                                               {"COMPUTER", PHASE_COMPUTER},
                                               {"COMPUTER_PICKED", PHASE_COMPUTER_PICKED}};
    return Hand(json.Object("phase", PHASES).Close('}').Take());
}

} // extern "C"
