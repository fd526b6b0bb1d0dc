// The board view: three columns of pieces on the green board, the three buttons, host of the turn cycle.
#pragma once

#include "Board.h"
#include "ComputerPlayer.h"
#include "Gdi.h"
#include "OptionDlg.h"
#include "ResultsDlg.h"
#include "SpriteBitmap.h"
#include "TemplateWidgets.h"
#include "TurnCycle.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

struct CPrintInfo;

class CDovetarnView : public QWidget, public CTurnHost {
    Q_OBJECT

public:
    explicit CDovetarnView(QWidget* pParent = nullptr);
    ~CDovetarnView() override;

    // Binds the buttons, fits the main window to the form, lays out the columns and sets up a game.
    void OnInitialUpdate();
    // Starts a clean game with the layout kept: used by the new-document and open-document commands.
    void StartNewGame();

    // Painting, split as the board has always been painted: context preparation, then the pieces.
    void OnPrepareDC(CDC* pDC) const;
    void OnDraw(CDC* pDC);

    void OnLButtonDown(const QPoint& point);
    void OnRButtonDown();
    void OnTimer();
    void OnComputerStart();
    void OnGiveUp();
    void OnRemove();
    void OnGameGiveUp();
    bool OnUpdateGameGiveUp() const;
    void OnGameOption();
    bool OnUpdateGameOption() const;
    void OnGameResults();

    // Printing (DovetarnViewPrint.cpp). Ctrl+P: the print dialog, then one page; a failure is
    // reported in a message box.
    void OnFilePrint(const QString& strDocName = QString());
    // The command line's print request: no dialog, the default printer, or the PDF file in
    // pInfo->m_strPdfFile when no printer is installed. false with pInfo->m_strError on failure.
    bool OnFilePrintDirect(CPrintInfo* pInfo);
    // The print procedure both share; false when cancelled (no error) or failed.
    bool DoFilePrint(CPrintInfo* pInfo);
    bool OnPreparePrinting(CPrintInfo* pInfo);
    bool DoPreparePrinting(CPrintInfo* pInfo);
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    // The piece under a point of the view, the last hit in visiting order; nullptr for none.
    CPiece* PieceFromPoint(const QPoint& point);

    CTurnCycle& GetTurnCycle() { return m_turns; }
    CBoard& GetBoard() { return m_board; }
    QSize GetFormSize() const { return m_form.GetTemplateSizePx(); }
    int32_t GetSpacing() const { return m_nSpacing; }
    COLORREF GetBackgroundColour() const { return m_crBackground; }
    bool IsTicking() const { return m_nTimerId != 0; }
    QPushButton* GetButton(int nId) const;
    COptionDlg& GetOptionDlg() { return m_dlgOption; }
    CResultsDlg& GetResultsDlg() { return m_dlgResults; }

    // CTurnHost
    void EnableControl(int nId, bool bEnable) override;
    bool StartTicks(uint32_t nPeriodMs) override;
    void StopTicks() override;
    void ShowMessage(const std::string& strText) override;
    void WarningBeep() override;
    void RepaintRect(const CRect& rect) override;
    void RepaintBoard() override;
    void SaveTally(TALLY nTally, int32_t nValue) override;

signals:
    // Emitted with every refusal beep, so that the sound can be observed where there is no speaker.
    void warningBeeped();
    // Emitted after each write of a game value to the profile, in the order they are written.
    void settingWritten(const QString& strEntry, int nValue);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void DoDataExchange();
    void LoadSettings();
    void ResizeParentToFit();
    void WriteSetting(const QString& strEntry, int32_t nValue);

    CTemplateWidgets m_form;
    QPushButton* m_btnGiveUp = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QPushButton* m_btnComputerStart = nullptr;
    CSpriteBitmap m_bmpPiece;
    CSpriteBitmap m_bmpPieceSel;
    COptionDlg m_dlgOption;
    CResultsDlg m_dlgResults;
    CBoard m_board;
    CComputerPlayer m_player;
    CTurnCycle m_turns;
    int32_t m_nSpacing = 0;
    int32_t m_nMargin = 10;
    COLORREF m_crBackground = RGB(50, 130, 50);
    std::array<CPoint, SLOT_COUNT> m_ptSlot{};
    QString m_strSection;

    bool m_bLaidOut = false;
    int m_nTimerId = 0;
    CBitmap m_bmpBack;
};
