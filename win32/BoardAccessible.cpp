// The board's IAccessible, written by hand: the pieces are simple elements (child ids), in the order of
// CBoardView::PresentPieces: column by column from the left, each in reading order.
#include "BoardAccessible.h"

#include "DovetarnView.h"
#include "WinUtil.h"

namespace {

// The BSTR passes to the COM caller, who frees it with SysFreeString. The length is given
// explicitly, so an empty text becomes an empty BSTR, not a null one.
BSTR AllocText(const std::string& str)
{
    const std::wstring wstr = Widen(str);
    return ::SysAllocStringLen(wstr.data(), static_cast<UINT>(wstr.size()));
}

// The type is tested first because lVal means something only in a VT_I4 variant; an empty variant
// is therefore not taken for the list.
bool IsSelf(const VARIANT& var)
{
    return var.vt == VT_I4 && var.lVal == CHILDID_SELF;
}

} // namespace

// Clients can hold references after the view has gone, so m_pView may be null later: methods that
// reach the view test it first, directly or through Check.
CBoardAccessible::CBoardAccessible(CDovetarnView& view, HWND hWnd) : m_pView(&view), m_hWnd(hWnd)
{}

void CBoardAccessible::OnBoardEvent(BOARD_EVENT nEvent, int32_t nStack, int32_t nSlot)
{
    // A negative stack means the event concerns the whole board. ChildOf also gives 0, which is
    // CHILDID_SELF, for a piece that is not present, so such an event is raised on the list.
    const long nChild = nStack >= 0 ? ChildOf(nStack, nSlot) : CHILDID_SELF;
    switch (nEvent) {
    case BOARD_PIECE_GONE:
    case BOARD_PIECE_BACK:
    case BOARD_DEALT:
        // The list's items changed: readers read it again.
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
        break;
    case BOARD_PIECE_SELECTED:
        ::NotifyWinEvent(EVENT_OBJECT_SELECTIONADD, m_hWnd, OBJID_CLIENT, nChild);
        break;
    case BOARD_PIECE_DESELECTED:
        ::NotifyWinEvent(EVENT_OBJECT_SELECTIONREMOVE, m_hWnd, OBJID_CLIENT, nChild);
        break;
    case BOARD_PIECE_RENAMED:
        ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_hWnd, OBJID_CLIENT, nChild);
        break;
    case BOARD_CURSOR_MOVED:
        // With the cursor on an empty place there is no child to name, so no focus event is sent.
        if (nChild != CHILDID_SELF)
            ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, nChild);
        break;
    case BOARD_TOLD:
        ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
        break;
    }
}

// Turns a child id into the piece it stands for now. Ids are 1-based positions among the present
// pieces, not lasting names: when piece 3 goes, the former 4 answers to 3. False covers the list
// itself, a bad id and a missing view, and leaves the outputs untouched.
bool CBoardAccessible::PieceOf(const VARIANT& varChild, int32_t& nStack, int32_t& nSlot) const
{
    if (!m_pView || varChild.vt != VT_I4 || varChild.lVal < 1)
        return false;
    const std::vector<CBoardSpot> pieces = m_pView->PresentPieces();
    if (static_cast<size_t>(varChild.lVal) > pieces.size())
        return false;
    const CBoardSpot& spot = pieces[static_cast<size_t>(varChild.lVal - 1)];
    // The list runs by column as shown, while the board keeps its pieces by stack, so the column
    // has to be translated.
    nStack = m_pView->StackOfColumn(spot.nColumn);
    nSlot = spot.nSlot;
    return true;
}

// The inverse of PieceOf: finds the piece's place in the same list and adds 1, so the first is
// child 1. 0 means it is not present.
long CBoardAccessible::ChildOf(int32_t nStack, int32_t nSlot) const
{
    if (!m_pView)
        return 0;
    const std::vector<CBoardSpot> pieces = m_pView->PresentPieces();
    for (size_t i = 0; i < pieces.size(); ++i)
        if (m_pView->StackOfColumn(pieces[i].nColumn) == nStack && pieces[i].nSlot == nSlot)
            return static_cast<long>(i + 1);
    return 0;
}

// Common gate for the methods that take a child id. After S_OK the view is there and the id is
// either the list or a present piece, so callers may use m_pView and read a false PieceOf as the
// list.
HRESULT CBoardAccessible::Check(const VARIANT& varChild) const
{
    if (!m_pView)
        return RPC_E_DISCONNECTED;
    int32_t nStack = 0;
    int32_t nSlot = 0;
    return IsSelf(varChild) || PieceOf(varChild, nStack, nSlot) ? S_OK : E_INVALIDARG;
}

// ---- IUnknown and IDispatch

HRESULT CBoardAccessible::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // One pointer serves all three ids, since IAccessible derives from IDispatch and that from
    // IUnknown; COM also requires the same IUnknown pointer on each request.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
        *ppv = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CBoardAccessible::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs));
}

ULONG CBoardAccessible::Release()
{
    // The new count is kept in a local because m_nRefs no longer exists once the object has
    // deleted itself.
    const LONG n = ::InterlockedDecrement(&m_nRefs);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

// Zero type descriptions, in line with the refusals below: clients must call IAccessible through
// its vtable, not by name through Invoke.
HRESULT CBoardAccessible::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT CBoardAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT CBoardAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT CBoardAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// ---- IAccessible

HRESULT CBoardAccessible::get_accParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    *ppdispParent = nullptr;
    if (!m_pView)
        return RPC_E_DISCONNECTED;
    // The parent of the client area is the standard object the system keeps for the same window,
    // which leads on to the rest of the tree.
    return ::AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                        reinterpret_cast<void**>(ppdispParent));
}

HRESULT CBoardAccessible::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    if (!m_pView)
        return RPC_E_DISCONNECTED;
    *pcountChildren = static_cast<long>(m_pView->PresentPieces().size());
    return S_OK;
}

HRESULT CBoardAccessible::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = nullptr;
    // For a valid id the answer is S_FALSE with a null object, which tells the client to keep
    // asking this object with that id.
    const HRESULT hr = Check(varChild);
    // The pieces are simple elements, without objects of their own.
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT CBoardAccessible::get_accName(VARIANT varChild, BSTR* pszName)
{
    if (!pszName)
        return E_POINTER;
    *pszName = nullptr;
    const HRESULT hr = Check(varChild);
    if (FAILED(hr))
        return hr;
    // Check has passed, so a failed lookup here can only mean the list, which gets the board's
    // name.
    int32_t nStack = 0;
    int32_t nSlot = 0;
    *pszName = PieceOf(varChild, nStack, nSlot) ? AllocText(m_pView->GetPieceName(nStack, nSlot))
                                                : AllocText(CBoardView::GetBoardName());
    return S_OK;
}

HRESULT CBoardAccessible::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    if (!pszValue)
        return E_POINTER;
    *pszValue = nullptr;
    const HRESULT hr = Check(varChild);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

HRESULT CBoardAccessible::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    if (!pszDescription)
        return E_POINTER;
    *pszDescription = nullptr;
    const HRESULT hr = Check(varChild);
    if (FAILED(hr))
        return hr;
    // Only the list carries a description; a piece says everything in its name and state.
    if (!IsSelf(varChild))
        return S_FALSE;
    // What the latest change told: the keys come with the first line.
    *pszDescription = AllocText(m_pView->GetBoardAnnouncement());
    return S_OK;
}

HRESULT CBoardAccessible::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!pvarRole)
        return E_POINTER;
    ::VariantInit(pvarRole);
    const HRESULT hr = Check(varChild);
    if (FAILED(hr))
        return hr;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = IsSelf(varChild) ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
    return S_OK;
}

HRESULT CBoardAccessible::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (!pvarState)
        return E_POINTER;
    ::VariantInit(pvarState);
    const HRESULT hr = Check(varChild);
    if (FAILED(hr))
        return hr;
    // Keyboard focus belongs to the window, so without it neither the list nor the piece under the
    // cursor reports itself focused.
    const bool bFocus = ::GetFocus() == m_hWnd;
    long nState = STATE_SYSTEM_FOCUSABLE;
    int32_t nStack = 0;
    int32_t nSlot = 0;
    if (PieceOf(varChild, nStack, nSlot)) {
        nState |= STATE_SYSTEM_SELECTABLE;
        if (m_pView->GetBoard().PieceAt(nStack, nSlot).IsSelected())
            nState |= STATE_SYSTEM_SELECTED;
        if (bFocus && m_pView->IsCursorOn(nStack, nSlot))
            nState |= STATE_SYSTEM_FOCUSED;
    } else if (bFocus) {
        nState |= STATE_SYSTEM_FOCUSED;
    }
    pvarState->vt = VT_I4;
    pvarState->lVal = nState;
    return S_OK;
}

HRESULT CBoardAccessible::get_accHelp(VARIANT varChild, BSTR* pszHelp)
{
    if (!pszHelp)
        return E_POINTER;
    *pszHelp = nullptr;
    const HRESULT hr = Check(varChild);
    if (FAILED(hr))
        return hr;
    if (!IsSelf(varChild))
        return DISP_E_MEMBERNOTFOUND;
    *pszHelp = AllocText(CBoardView::GetBoardHelp());
    return S_OK;
}

HRESULT CBoardAccessible::get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic)
{
    if (!pszHelpFile || !pidTopic)
        return E_POINTER;
    *pszHelpFile = nullptr;
    *pidTopic = 0;
    const HRESULT hr = Check(varChild);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

HRESULT CBoardAccessible::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut)
{
    if (!pszKeyboardShortcut)
        return E_POINTER;
    *pszKeyboardShortcut = nullptr;
    const HRESULT hr = Check(varChild);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

HRESULT CBoardAccessible::get_accFocus(VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    if (!m_pView)
        return RPC_E_DISCONNECTED;
    if (::GetFocus() != m_hWnd)
        return S_FALSE;
    // The cursor can stand on an empty place. ChildOf then gives 0 and the focus is reported on
    // the list.
    const CBoardSpot& cursor = m_pView->GetCursor();
    const long nChild = ChildOf(m_pView->StackOfColumn(cursor.nColumn), cursor.nSlot);
    pvarChild->vt = VT_I4;
    pvarChild->lVal = nChild != 0 ? nChild : CHILDID_SELF;
    return S_OK;
}

HRESULT CBoardAccessible::get_accSelection(VARIANT* pvarChildren)
{
    if (!pvarChildren)
        return E_POINTER;
    ::VariantInit(pvarChildren);
    // Each piece's state says whether it is selected.
    return m_pView ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
}

HRESULT CBoardAccessible::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    if (!pszDefaultAction)
        return E_POINTER;
    *pszDefaultAction = nullptr;
    const HRESULT hr = Check(varChild);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

// The selection flags are ignored: a valid id gets the same refusal whatever is asked, and the
// selection cannot be changed from here.
HRESULT CBoardAccessible::accSelect(long, VARIANT varChild)
{
    const HRESULT hr = Check(varChild);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

HRESULT CBoardAccessible::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild)
{
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_POINTER;
    const HRESULT hr = Check(varChild);
    if (FAILED(hr))
        return hr;
    // Both branches fill rc in client coordinates, and its two corners are then mapped to the
    // screen together. The caller wants a size, not the far corner: left 100 and right 180 give a
    // width of 80.
    RECT rc{};
    int32_t nStack = 0;
    int32_t nSlot = 0;
    if (PieceOf(varChild, nStack, nSlot)) {
        // Where the piece shows, in the screen's pixels at the display's scale.
        rc = m_pView->BoardToWindow(m_pView->GetBoard().PieceAt(nStack, nSlot).GetRect());
    } else {
        ::GetClientRect(m_hWnd, &rc);
    }
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.right - rc.left;
    *pcyHeight = rc.bottom - rc.top;
    return S_OK;
}

// Moves by arithmetic on child ids, which follow the reading order within a column and then go on
// to the next column. Left and right, and sideways moves from the list, leave the target at 0.
HRESULT CBoardAccessible::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt)
{
    if (!pvarEndUpAt)
        return E_POINTER;
    ::VariantInit(pvarEndUpAt);
    const HRESULT hr = Check(varStart);
    if (FAILED(hr))
        return hr;
    long nCount = 0;
    get_accChildCount(&nCount);
    long nTarget = 0;
    if (IsSelf(varStart)) {
        if (navDir == NAVDIR_FIRSTCHILD)
            nTarget = 1;
        else if (navDir == NAVDIR_LASTCHILD)
            nTarget = nCount;
    } else if (navDir == NAVDIR_NEXT || navDir == NAVDIR_DOWN) {
        // Check has made sure this is a VT_I4 with a present piece's id, so lVal can be used
        // directly.
        nTarget = varStart.lVal + 1;
    } else if (navDir == NAVDIR_PREVIOUS || navDir == NAVDIR_UP) {
        nTarget = varStart.lVal - 1;
    }
    // Catches both ends and the empty board. With 12 pieces, next from 12 gives 13, and previous
    // from 1 gives 0; with none, the first child would be 1 of 0. Each returns S_FALSE with an
    // empty variant.
    if (nTarget < 1 || nTarget > nCount)
        return S_FALSE;
    pvarEndUpAt->vt = VT_I4;
    pvarEndUpAt->lVal = nTarget;
    return S_OK;
}

HRESULT CBoardAccessible::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    if (!m_pView)
        return RPC_E_DISCONNECTED;
    // The point arrives in screen pixels and is tested against the client area first; only then is
    // it converted to the board's own coordinates, which PieceFromPoint expects.
    POINT pt{xLeft, yTop};
    ::ScreenToClient(m_hWnd, &pt);
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    if (!::PtInRect(&rc, pt))
        return S_FALSE;
    pvarChild->vt = VT_I4;
    // The answer when the point is on the board but on no piece.
    pvarChild->lVal = CHILDID_SELF;
    pt = m_pView->WindowToBoard(pt);
    if (const CPiece* pPiece = m_pView->PieceFromPoint(pt.x, pt.y)) {
        // PieceFromPoint gives only a pointer, so the stack and slot are found by comparing
        // addresses with each place on the board, then turned into a child id.
        for (int32_t s = 0; s < STACK_COUNT; ++s)
            for (int32_t j = 0; j < SlotsInStack(s); ++j)
                if (&m_pView->GetBoard().PieceAt(s, j) == pPiece)
                    pvarChild->lVal = ChildOf(s, j);
    }
    return S_OK;
}

// Matches get_accDefaultAction, which names no action: a valid id gets DISP_E_MEMBERNOTFOUND and
// the board stays as it is.
HRESULT CBoardAccessible::accDoDefaultAction(VARIANT varChild)
{
    const HRESULT hr = Check(varChild);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

// Names are built from the board on each request, so there is nothing for a client to set.
HRESULT CBoardAccessible::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT CBoardAccessible::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}
