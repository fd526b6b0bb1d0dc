// The How-to-play dialog: everything it shows comes from its template.
#include "HowToPlayDlg.h"

#include "Resource.h"

CHowToPlayDlg::CHowToPlayDlg(QWidget* pParent) : CDialog(IDD_HOW_TO_PLAY, pParent)
{}
