// The status bar's message pane: "Ready", or the prompt of the menu item under the highlight.
#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QStringList>

class QMainWindow;
class QMenu;
class QMenuBar;

class CMessagePane : public QLabel {
    Q_OBJECT

public:
    // Added to the frame's status bar as its first, stretching pane, in the status bar's face.
    CMessagePane(QMainWindow* pFrame, const QString& strIdle);

    // A pop-up of the menu bar: the status tips of its items are their prompts. Its greyed items
    // become highlightable, so that their prompts can be read too; choosing one still does nothing.
    void AddMenu(QMenu* pMenu);

    // What the pane shows for the menus' state right now: "Ready" while no menu is open and the
    // menu bar is not in keyboard mode; the highlighted item's prompt while a menu is open; nothing
    // over a pop-up title, a separator, or a menu bar in keyboard mode.
    QString CurrentMessage() const;
    // Every text the pane may show.
    QStringList Messages() const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // The menus change their highlight after their events are handled: look once they are done.
    void RefreshLater();
    void Refresh();
    // The status bar's face, made smaller where needed until every message fits the pane whole.
    void FitFont();

    QMainWindow* m_pFrame = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    QString m_strIdle;
    QList<QMenu*> m_menus;
    QFont m_baseFont;
    bool m_bRefreshPending = false;
};
