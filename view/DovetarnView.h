// The board view: three columns of pieces on the green board, the three buttons, host of the turn cycle.
#pragma once

#include "Board.h"
#include "BoardCursor.h"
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
#include <memory>
#include <vector>

struct CPrintInfo;
class CBoardAccessibility;
class QPainter;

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
    // Lets tests start a fresh run's worth of telling.
    static void ResetStoreNotice() { s_bStoreFailureTold = false; }

    // The keyboard cursor (BoardKeyboard.cpp): where it stands and whether it is drawn.
    const CBoardSpot& GetCursor() const { return m_cursor; }
    bool IsCursorShown() const { return m_bCursorShown; }
    bool IsCursorOn(int32_t nStack, int32_t nSlot) const;
    // The outline drawn around the cursor's piece, in view coordinates.
    QRect GetCursorOutline() const;
    // What a screen reader is told: the latest move and the pieces left in each column.
    const QString& GetBoardDescription() const { return m_strDescription; }
    // A piece's name for a screen reader: "Column 2, Pommlet 3 of 4".
    QString GetPieceName(int32_t nStack, int32_t nSlot) const;
    // The present pieces, column by column from the left, each in reading order.
    std::vector<CBoardSpot> PresentPieces() const;
    CBoardAccessibility& GetAccessibility() { return *m_pAccess; }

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
    // Emitted once a run, after the player was told that a setting could not be stored.
    void storeFailureTold(const QString& strText);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    void DoDataExchange();
    void LoadSettings();
    void ResizeParentToFit();
    void WriteSetting(const QString& strEntry, int32_t nValue);
    void ReadStoredTallies();
    void ShowStoreNotice();

    // Keyboard play and what a screen reader is told (BoardKeyboard.cpp).
    void SetUpKeyboard();
    void MoveCursor(CursorKey key);
    void ShowCursor(bool bShow);
    void PaintCursor(QPainter& painter) const;
    // Compares the board with what was last seen: moves the cursor off removed pieces, tells the
    // move in the description and sends the accessibility events. Runs after every board change.
    void NoteBoardChange();
    void QueueBoardChange();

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
    // Why a setting could not be stored, until the player has been told; told once per run.
    QString m_strStoreFailure;
    static bool s_bStoreFailureTold;

    bool m_bLaidOut = false;
    int m_nTimerId = 0;
    CBitmap m_bmpBack;

    CBoardSpot m_cursor;
    bool m_bCursorShown = false;
    QString m_strDescription;
    bool m_bChangeQueued = false;
    int32_t m_nSeenRotation = -1;
    std::array<std::array<int32_t, SLOT_COUNT>, STACK_COUNT> m_nSeenState{};
    std::array<std::array<int32_t, SLOT_COUNT>, STACK_COUNT> m_bSeenSelected{};
    std::unique_ptr<CBoardAccessibility> m_pAccess;
};
