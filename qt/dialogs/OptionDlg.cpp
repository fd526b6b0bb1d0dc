// The Option dialog: one radio group, Slow 0, Normal 1, Fast 2.
#include "OptionDlg.h"

#include "Resource.h"

// The view keeps this dialog for its whole life: its controls wait until it first opens.
COptionDlg::COptionDlg(QWidget* pParent) : CDialog(IDD_OPTION, pParent, true)
{}

void COptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SPEED_SLOW, m_nSpeed);
}
