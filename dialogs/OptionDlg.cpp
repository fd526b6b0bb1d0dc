// The Option dialog: one radio group, Slow 0, Normal 1, Fast 2.
#include "OptionDlg.h"

#include "Resource.h"

COptionDlg::COptionDlg(QWidget* pParent) : CDialog(IDD_OPTION, pParent)
{}

void COptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SPEED_SLOW, m_nSpeed);
}
