// The main window: fixed size, menu, accelerators, status bar with lock-key indicators, the board view inside.
#pragma once

#include <QMainWindow>

#include <map>

class CDocument;
class CDovetarnView;
class CMessagePane;
class QAction;
class QLabel;
class QMenu;

class CMainFrame : public QMainWindow {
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
    // Routes a command to the view, the document, the frame, then the application, as the menus
    // and keys issue it.
    void OnCommand(int nId);
    // The availability of the menu items, refreshed whenever a menu opens.
    void UpdateMenuItems();
    // The CAP, NUM and SCRL panes from the keyboard's current lock state.
    void UpdateIndicators();
    QString GetIndicatorText(int nId) const;
    CMessagePane* GetMessagePane() const { return m_pMessagePane; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void CreateMenu();
    void CreateAccelerators();
    bool CreateStatusBar();

    CDovetarnView* m_pView = nullptr;
    CDocument* m_pDocument = nullptr;
    std::map<int, QAction*> m_menuItems;
    std::map<int, QLabel*> m_indicators;
    CMessagePane* m_pMessagePane = nullptr;
};
