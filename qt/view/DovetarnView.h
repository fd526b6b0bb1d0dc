// The board view: the Qt widget that shows the board (board/BoardView.h) with its three buttons, turns
// Qt's events into the board's input, and carries out what the board asks of its window.
#pragma once

#include "BoardView.h"
#include "OptionDlg.h"
#include "ResultsDlg.h"
#include "TemplateWidgets.h"

#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

struct CPrintInfo;
class CBoardAccessibility;

class CDovetarnView : public QWidget, public CBoardView {
    Q_OBJECT

public:
    explicit CDovetarnView(QWidget* pParent = nullptr);
    ~CDovetarnView() override;

    // Binds the buttons, fits the main window to the form, lays out the columns and sets up a game; a
    // later call (a new or opened document) starts a clean game in the same layout.
    void OnInitialUpdate();

    // Points are in the view's coordinates, mapped onto the board as it is drawn (ViewToBoard).
    using CBoardView::OnLButtonDown;
    void OnLButtonDown(const QPointF& point);
    using CBoardView::PieceFromPoint;
    CPiece* PieceFromPoint(const QPointF& point);

    // The board is drawn at a whole number of device pixels per board pixel, so that every board pixel is
    // an even square at any display scale: the largest whole number in the device pixel ratio, at least 1.
    // At a fractional scale the board is smaller than the view, in the middle of it on a whole device
    // pixel of the window, with the board's green around it.
    int GetBoardScale() const;
    // The board's top-left corner in the view's coordinates.
    QPointF GetBoardOrigin() const;
    // The board pixel under a point of the view (outside the board for a point on the green around it).
    CPoint ViewToBoard(const QPointF& point) const;
    // The view's pixels that cover a rectangle of board pixels.
    QRect BoardToView(const CRect& rect) const;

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

    QSize GetFormSize() const { return m_form.GetTemplateSizePx(); }
    bool IsTicking() const { return m_nTimerId != 0; }
    QPushButton* GetButton(int nId) const;
    COptionDlg& GetOptionDlg() { return m_dlgOption; }
    CResultsDlg& GetResultsDlg() { return m_dlgResults; }

    // The board layer's texts and places as Qt takes them; the cursor's outline in board pixels.
    QRect GetCursorOutline() const;
    QString GetBoardDescription() const { return QString::fromStdString(CBoardView::GetBoardDescription()); }
    QString GetPieceName(int32_t nStack, int32_t nSlot) const
    {
        return QString::fromStdString(CBoardView::GetPieceName(nStack, nSlot));
    }
    CBoardAccessibility& GetAccessibility() { return *m_pAccess; }

    // CTurnHost: the window's timer and the system's beep.
    bool StartTicks(uint32_t nPeriodMs) override;
    void StopTicks() override;
    void WarningBeep() override;

signals:
    // Emitted with every refusal beep, so that the sound can be observed where there is no speaker.
    void warningBeeped();
    // Emitted after each write of a game value to the profile, in the order they are written.
    void settingWritten(const QString& strEntry, int nValue);
    // Emitted once a run, after the player was told that a setting could not be stored.
    void storeFailureTold(const QString& strText);

protected:
    // CBoardView: what the window does for the board.
    CSize GetClientSize() const override { return {width(), height()}; }
    void InvalidateBoard(const CRect* pRect) override;
    void EnableButton(int nId, bool bEnable) override;
    void DoMessageBox(const std::string& strText, bool bWarning) override;
    bool HasBoardFocus() const override { return hasFocus(); }
    void QueueBoardChange() override;
    void OnBoardEvent(BOARD_EVENT nEvent, int32_t nStack, int32_t nSlot) override;
    void OnSettingWritten(const char* pszEntry, int32_t nValue) override;
    void OnStoreNoticeShown(const std::string& strText) override;

    void paintEvent(QPaintEvent* pEvent) override;
    // The board's place on the device pixels follows the view's place in the window (GetBoardOrigin).
    void moveEvent(QMoveEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    // Keyboard play (BoardKeyboard.cpp).
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    void DoDataExchange();
    void ResizeParentToFit();

    CTemplateWidgets m_form;
    QPushButton* m_btnGiveUp = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QPushButton* m_btnComputerStart = nullptr;
    COptionDlg m_dlgOption;
    CResultsDlg m_dlgResults;
    int m_nTimerId = 0;
    std::unique_ptr<CBoardAccessibility> m_pAccess;
};
