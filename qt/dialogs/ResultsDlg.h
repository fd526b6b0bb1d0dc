// The Results dialog: shows both win tallies and lets the user clear them.
#pragma once

#include "Announcer.h"
#include "Dialog.h"

#include <cstdint>

class CResultsDlg : public CDialog {
    Q_OBJECT
public:
    explicit CResultsDlg(QWidget* pParent = nullptr);

    // Computer's tally first, then the human's.
    void SetResults(uint32_t nComputer, uint32_t nHuman);
    void GetResults(uint32_t& nComputer, uint32_t& nHuman) const;
    // Whether "Clear Results" was pressed since the last SetResults: lets the owner tell a
    // deliberate clear from values that merely went stale while the dialog was open.
    bool WasCleared() const { return m_bCleared; }
    // What a screen reader hears of the two boxes: "Computer Wins 0, Human Wins 0.".
    QString GetResultsText() const;
    CAnnouncer& GetAnnouncer() { return m_announcer; }

public slots:
    void OnClearResults();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    // Cancel also undoes a "Clear Results", so GetResults never hands out values nobody confirmed.
    void OnCancel() override;

private:
    uint32_t m_nHumanWins = 0;
    uint32_t m_nComputerWins = 0;
    bool m_bCleared = false;
    uint32_t m_nOpenedHumanWins = 0;
    uint32_t m_nOpenedComputerWins = 0;
    // Clearing changes both boxes while the focus stays on the button: a reader is told the new values.
    CAnnouncer m_announcer{this};
};
