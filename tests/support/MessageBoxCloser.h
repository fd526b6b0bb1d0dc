// Presses OK on every modal message box that opens while it lives, and keeps what each one showed.
#pragma once

#include "QtPrintTo.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <vector>

class CMessageBoxCloser {
public:
    CMessageBoxCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_texts.push_back(pBox->text());
                m_captions.push_back(pBox->windowTitle());
                m_icons.push_back(pBox->icon());
                m_sizes.push_back(pBox->size());
                pBox->accept();
            }
        });
        m_timer.start();
    }
    void Clear()
    {
        m_texts.clear();
        m_captions.clear();
        m_icons.clear();
        m_sizes.clear();
    }
    const std::vector<QString>& Texts() const { return m_texts; }
    const std::vector<QString>& Captions() const { return m_captions; }
    const std::vector<QMessageBox::Icon>& Icons() const { return m_icons; }
    // Each box's size as it was shown.
    const std::vector<QSize>& Sizes() const { return m_sizes; }

private:
    QTimer m_timer;
    std::vector<QString> m_texts;
    std::vector<QString> m_captions;
    std::vector<QMessageBox::Icon> m_icons;
    std::vector<QSize> m_sizes;
};
