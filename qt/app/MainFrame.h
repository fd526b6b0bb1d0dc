// The main window: fixed size, menu, accelerators, status bar with lock-key indicators, the board view inside.
#pragma once

#include "ShellCommands.h"

#include <QMainWindow>

#include <map>
#include <memory>

class CDocument;
class CDovetarnView;
class CMessagePane;
class QAction;
class QLabel;
class QMenu;

// The shell's host: what only Qt does for a command (its file dialogs, its printer, its window, the
// dialogs' windows); which commands can be chosen and what they do is the shared shell's.
class CMainFrame : public QMainWindow, public CShellHost {
    Q_OBJECT

public:
    CMainFrame();
    ~CMainFrame() override;

    // Fixed style and the 570 x 480 window centred on the primary screen.
    bool PreCreateWindow();
    // Creates the board view, the menu, the accelerators and the status bar; -1 on failure.
    int OnCreate();

    CDovetarnView* GetView() const { return m_pView; }
    // The document the window shows; the file commands that belong to it are routed there.
    void SetActiveDocument(CDocument* pDocument) { m_pDocument = pDocument; }
    // A new or opened document: the view's initial update, and the window shown when asked.
    void InitialUpdateFrame(CDocument* pDocument, bool bMakeVisible);
    // Menu items and accelerators by command id (several accelerators may share one id).
    QAction* FindMenuItem(int nId) const;
    // A command as the menus and keys issue it, carried out by the shared shell when it can be chosen now.
    void OnCommand(int nId);
    CShellCommands& GetCommands() { return *m_pCommands; }
    // The availability of the menu items, as the shared shell answers it, whenever a menu opens.
    void UpdateMenuItems();
    // The CAP, NUM and SCRL panes from the keyboard's current lock state.
    void UpdateIndicators();
    QString GetIndicatorText(int nId) const;
    CMessagePane* GetMessagePane() const { return m_pMessagePane; }

    // CShellHost.
    void OnFileNew() override;
    void OnFileOpen() override;
    void OnFileSave() override;
    void OnFilePrint() override;
    void OnAppAbout() override;
    void OnAppExit() override;
    void ShowOptionDialog(int32_t nSpeed) override;
    void ShowResultsDialog(uint32_t nComputerWins, uint32_t nHumanWins) override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void CreateMenu();
    void CreateAccelerators();
    bool CreateStatusBar();
    // Between the menu bar and the status bar: the board's, which it fills unless a compositor has
    // made the window larger than its fixed size.
    QRect GetBoardArea() const;
    // The board in the middle of its area.
    void CentreView();

    CDovetarnView* m_pView = nullptr;
    std::unique_ptr<CShellCommands> m_pCommands;
    CDocument* m_pDocument = nullptr;
    std::map<int, QAction*> m_menuItems;
    std::map<int, QLabel*> m_indicators;
    CMessagePane* m_pMessagePane = nullptr;
};
