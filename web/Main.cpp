// The page's door into the game: exported calls for the page's script, and the page's services for the board.
#include "DialogTemplates.h"
#include "PictureFiles.h"
#include "Resource.h"
#include "Strings.h"
#include "WebView.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// The page's side of each service; pommlet.js provides Module.page.
EM_JS(int, js_start_ticks, (uint32_t nPeriodMs), { return Module.page.startTicks(nPeriodMs) ? 1 : 0; });
EM_JS(void, js_stop_ticks, (), { Module.page.stopTicks(); });
EM_JS(void, js_beep, (), { Module.page.beep(); });
EM_JS(void, js_write_setting, (const char* pszEntry, int32_t nValue),
      { Module.page.writeSetting(UTF8ToString(pszEntry), nValue); });
// The board is shown as it stands before the message; the call sleeps (Asyncify) until it is dismissed.
EM_ASYNC_JS(void, js_show_message, (const char* pszText, const char* pszCaption),
            { await Module.page.showMessage(UTF8ToString(pszText), UTF8ToString(pszCaption)); });

namespace {

class CPage : public CWebPage {
public:
    bool StartTicks(uint32_t nPeriodMs) override { return js_start_ticks(nPeriodMs) != 0; }
    void StopTicks() override { js_stop_ticks(); }
    void ShowMessage(const std::string& strText) override { js_show_message(strText.c_str(), STR_APP_TITLE); }
    void Beep() override { js_beep(); }
    void WriteSetting(const char* pszEntry, int32_t nValue) override { js_write_setting(pszEntry, nValue); }
};

CPage g_page;
CSpriteBitmap g_bmpPiece;
CSpriteBitmap g_bmpPieceSel;
std::unique_ptr<CWebView> g_pView;

std::string JsonString(const std::string& str)
{
    std::string strOut = "\"";
    for (const char ch : str) {
        if (ch == '"' || ch == '\\') {
            strOut += '\\';
            strOut += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            char szEscape[8];
            std::snprintf(szEscape, sizeof szEscape, "\\u%04x", static_cast<unsigned>(ch));
            strOut += szEscape;
        } else {
            strOut += ch;
        }
    }
    return strOut + "\"";
}

} // namespace

extern "C" {

// A buffer of nSize bytes the page can fill (a picture file); freed by pommlet_picture.
EMSCRIPTEN_KEEPALIVE uint8_t* pommlet_alloc(int nSize)
{
    return static_cast<uint8_t*>(std::malloc(static_cast<size_t>(nSize)));
}

EMSCRIPTEN_KEEPALIVE void pommlet_picture(int nId, uint8_t* pData, int nSize)
{
    SetPictureFile(nId, std::vector<uint8_t>(pData, pData + nSize));
    std::free(pData);
}

// Loads the pictures and starts the first game; 0 when a picture could not be read.
EMSCRIPTEN_KEEPALIVE int pommlet_start(uint32_t nCompWin, uint32_t nHumaWin, uint32_t nSpeed, uint32_t nSeed)
{
    if (!g_bmpPiece.LoadBitmap(IDB_PIECE) || !g_bmpPieceSel.LoadBitmap(IDB_PIECE_SELECTED))
        return 0;
    std::srand(nSeed);
    g_pView = std::make_unique<CWebView>(g_page);
    g_pView->Start(&g_bmpPiece, &g_bmpPieceSel, nCompWin, nHumaWin, nSpeed);
    return 1;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* pommlet_paint()
{
    return g_pView->Paint();
}

EMSCRIPTEN_KEEPALIVE void pommlet_click(int x, int y)
{
    g_pView->OnLButtonDown(x, y);
}

// The keyboard's toggle: exactly a left click on that piece.
EMSCRIPTEN_KEEPALIVE void pommlet_click_piece(int nStack, int nSlot)
{
    g_pView->OnPieceClick(nStack, nSlot);
}

EMSCRIPTEN_KEEPALIVE void pommlet_right_click()
{
    g_pView->OnRButtonDown();
}

EMSCRIPTEN_KEEPALIVE void pommlet_tick()
{
    g_pView->OnTimer();
}

EMSCRIPTEN_KEEPALIVE void pommlet_command(int nId)
{
    g_pView->OnCommand(nId);
}

EMSCRIPTEN_KEEPALIVE void pommlet_set_speed(int nLevel)
{
    g_pView->SetSpeed(nLevel);
}

EMSCRIPTEN_KEEPALIVE void pommlet_set_results(int bCleared, uint32_t nComp, uint32_t nHuma)
{
    g_pView->SetResults(bCleared != 0, nComp, nHuma);
}

EMSCRIPTEN_KEEPALIVE int pommlet_enabled(int nId)
{
    return g_pView->IsEnabled(nId) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int pommlet_can_change_option()
{
    return g_pView->CanChangeOption() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int pommlet_phase()
{
    return g_pView->Turns().GetPhase();
}

EMSCRIPTEN_KEEPALIVE int pommlet_rotation()
{
    return g_pView->Turns().GetRotation();
}

EMSCRIPTEN_KEEPALIVE uint32_t pommlet_comp_win()
{
    return static_cast<uint32_t>(g_pView->Turns().GetCompWin());
}

EMSCRIPTEN_KEEPALIVE uint32_t pommlet_huma_win()
{
    return static_cast<uint32_t>(g_pView->Turns().GetHumaWin());
}

EMSCRIPTEN_KEEPALIVE int pommlet_speed()
{
    return g_pView->GetSpeed();
}

EMSCRIPTEN_KEEPALIVE uint32_t pommlet_interval()
{
    return g_pView->Turns().GetInterval();
}

// A piece as the page sees it: -1 removed, 0 present, 1 present and selected.
EMSCRIPTEN_KEEPALIVE int pommlet_piece(int nStack, int nSlot)
{
    const CPiece& piece = g_pView->Board().PieceAt(nStack, nSlot);
    if (piece.GetState() != PIECE_PRESENT)
        return -1;
    return piece.IsSelected() ? 1 : 0;
}

// Where a piece was last drawn: 0 left, 1 top, 2 right, 3 bottom.
EMSCRIPTEN_KEEPALIVE int pommlet_piece_rect(int nStack, int nSlot, int nSide)
{
    const CRect rect = g_pView->Board().PieceAt(nStack, nSlot).GetRect();
    const int32_t sides[] = {rect.left, rect.top, rect.right, rect.bottom};
    return sides[nSide & 3];
}

EMSCRIPTEN_KEEPALIVE void pommlet_set_position(int nRotation, uint32_t nPresent, uint32_t nSelected)
{
    g_pView->SetPosition(nRotation, nPresent, nSelected);
}

// A dialog template as JSON, for the page to build the same dialog from: caption, size and controls
// in dialog units. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pommlet_template(int nId)
{
    static std::string s_strJson;
    const CDialogTemplate* pTemplate = FindDialogTemplate(nId);
    if (!pTemplate)
        return "null";
    s_strJson = "{\"caption\":" + JsonString(pTemplate->strCaption) + ",\"cx\":" + std::to_string(pTemplate->cx) +
                ",\"cy\":" + std::to_string(pTemplate->cy) + ",\"items\":[";
    bool bFirst = true;
    for (const CDialogItemTemplate& item : pTemplate->items) {
        if (!bFirst)
            s_strJson += ',';
        bFirst = false;
        s_strJson += "{\"id\":" + std::to_string(item.nId) + ",\"kind\":" + std::to_string(item.nKind) +
                     ",\"style\":" + std::to_string(item.dwStyle) + ",\"exStyle\":" + std::to_string(item.dwExStyle) +
                     ",\"text\":" + JsonString(item.strText) + ",\"x\":" + std::to_string(item.x) +
                     ",\"y\":" + std::to_string(item.y) + ",\"cx\":" + std::to_string(item.cx) +
                     ",\"cy\":" + std::to_string(item.cy) + "}";
    }
    s_strJson += "]}";
    return s_strJson.c_str();
}

} // extern "C"
