// CBoardAccessible: the board as screen readers see it (IAccessible): a list named "Board" whose items are
// the pieces on the board, named "Column 2, Pommlet 3 of 4", selected as they are, with the keyboard cursor's
// piece focused; the board's description tells the last move.
#pragma once

#include "BoardView.h"
#include "WinSystem.h"

#include <oleacc.h>

class CDovetarnView;

class CBoardAccessible : public IAccessible {
public:
    // The view outlives the window's answers only until Disconnect; a reader may hold on to this object
    // longer, and then hears that the board is gone.
    CBoardAccessible(CDovetarnView& view, HWND hWnd);
    void Disconnect() { m_pView = nullptr; }
    // Tells readers what changed (NotifyWinEvent).
    void OnBoardEvent(BOARD_EVENT nEvent, int32_t nStack, int32_t nSlot);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: readers use the interface directly; there is no type library.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppdispParent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* pcountChildren) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT varChild, BSTR* pszHelp) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvarChildren) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flagsSelect, VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                          VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT varChild, BSTR szName) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT varChild, BSTR szValue) override;

private:
    virtual ~CBoardAccessible() = default;
    // The piece of a child id (1 to the number of present pieces): its stack and slot; false for none.
    bool PieceOf(const VARIANT& varChild, int32_t& nStack, int32_t& nSlot) const;
    // The child id of a present piece, 0 when it is not on the board.
    long ChildOf(int32_t nStack, int32_t nSlot) const;
    // S_OK for the board itself or a present piece; E_INVALIDARG otherwise, RPC_E_DISCONNECTED once gone.
    HRESULT Check(const VARIANT& varChild) const;

    LONG m_nRefs = 1;
    CDovetarnView* m_pView;
    HWND m_hWnd;
};
