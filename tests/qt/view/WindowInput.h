// Mouse input as the windowing system delivers it: to the window under the point, which hands it
// to the child there (or to an open pop-up menu), rather than straight to one widget.
#pragma once

#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

inline QWindow* WindowOf(QWidget* pWidget)
{
    return pWidget->window()->windowHandle();
}

inline QPoint InWindow(QWidget* pWidget, const QPoint& pt)
{
    return pWidget->mapTo(pWidget->window(), pt);
}

inline void MoveTo(QWidget* pWidget, const QPoint& pt)
{
    QTest::mouseMove(WindowOf(pWidget), InWindow(pWidget, pt));
}

inline void ClickAt(QWidget* pWidget, const QPoint& pt, Qt::MouseButton nButton = Qt::LeftButton)
{
    QTest::mouseClick(WindowOf(pWidget), nButton, {}, InWindow(pWidget, pt));
}

inline void DoubleClickAt(QWidget* pWidget, const QPoint& pt, Qt::MouseButton nButton = Qt::LeftButton)
{
    QTest::mouseDClick(WindowOf(pWidget), nButton, {}, InWindow(pWidget, pt));
}
