// The Results dialog: the two tallies as unsigned decimal, each limited to 0..5000 on OK.
#include "ResultsDlg.h"

#include "DialogData.h"
#include "Resource.h"

#include <QAbstractButton>
#include <QLineEdit>

// The view keeps this dialog for its whole life: its controls wait until it first opens.
CResultsDlg::CResultsDlg(QWidget* pParent) : CDialog(IDD_RESULTS, pParent, true)
{}

void CResultsDlg::SetResults(uint32_t nComputer, uint32_t nHuman)
{
    m_nComputerWins = nComputer;
    m_nHumanWins = nHuman;
    m_bCleared = false;
}

void CResultsDlg::GetResults(uint32_t& nComputer, uint32_t& nHuman) const
{
    nComputer = m_nComputerWins;
    nHuman = m_nHumanWins;
}

void CResultsDlg::OnClearResults()
{
    m_nComputerWins = 0;
    m_nHumanWins = 0;
    m_bCleared = true;
    UpdateData(false);
    m_announcer.Announce(GetResultsText());
}

QString CResultsDlg::GetResultsText() const
{
    QStringList parts;
    for (const int nId : {IDC_COMPUTER_WINS, IDC_HUMAN_WINS})
        if (const auto* pEdit = qobject_cast<const QLineEdit*>(GetDlgItem(nId)))
            parts << pEdit->accessibleName() + QLatin1Char(' ') + pEdit->text();
    return parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

bool CResultsDlg::OnInitDialog()
{
    m_nOpenedComputerWins = m_nComputerWins;
    m_nOpenedHumanWins = m_nHumanWins;
    // The controls exist from the first opening on; the button is wired once.
    if (QAbstractButton* pClear = GetButton(IDC_CLEAR_RESULTS))
        connect(pClear, &QAbstractButton::clicked, this, &CResultsDlg::OnClearResults, Qt::UniqueConnection);
    return CDialog::OnInitDialog();
}

void CResultsDlg::OnCancel()
{
    m_nComputerWins = m_nOpenedComputerWins;
    m_nHumanWins = m_nOpenedHumanWins;
    m_bCleared = false;
    CDialog::OnCancel();
}

void CResultsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The human's box first: its range message comes first when both are out of range.
    DDX_Text(pDX, IDC_HUMAN_WINS, m_nHumanWins);
    DDV_MinMaxUInt(pDX, m_nHumanWins, 0, MAX_TALLY);
    DDX_Text(pDX, IDC_COMPUTER_WINS, m_nComputerWins);
    DDV_MinMaxUInt(pDX, m_nComputerWins, 0, MAX_TALLY);
}
