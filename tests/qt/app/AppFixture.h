// The whole application started as the program starts it, with the file dialog answered by the test.
#pragma once

#include "Document.h"
#include "DovetarnApp.h"
#include "DovetarnView.h"
#include "MainFrame.h"
#include "Profile.h"
#include "RecentFileList.h"
#include "MessageBoxCloser.h"
#include "Resource.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>
#include <vector>

// What the file dialog was asked, and what the test answered.
struct CPrompt {
    QString strProposed;
    bool bOpen = false;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each test starts from an empty profile.
        SetRegistryKey(QStringLiteral("Vessamor"));
        const QString strProfile = GetProfileFileName();
        if (QFileInfo::exists(strProfile)) {
            ASSERT_TRUE(QFile::remove(strProfile));
        }
        App().SetPromptFileNameHook([this](QString& strFileName, bool bOpen) {
            m_prompts.push_back({strFileName, bOpen});
            if (m_answers.empty())
                return false;
            const std::optional<QString> answer = m_answers.front();
            m_answers.pop_front();
            if (!answer)
                return false;
            strFileName = *answer;
            return true;
        });
    }

    void TearDown() override
    {
        // A test that does not look at the message boxes expects none.
        if (!m_bBoxesLookedAt) {
            EXPECT_TRUE(m_boxes.Texts().empty()) << "unexpected message: " << m_boxes.Texts().front().toStdString();
        }
        if (m_bStarted)
            App().ExitInstance();
        App().SetPromptFileNameHook({});
        App().SetCommandLine({});
    }

    // InitInstance with the given arguments after the program's name.
    bool Start(const QStringList& args = {})
    {
        App().SetCommandLine(QStringList{QStringLiteral("12Pommlet")} + args);
        m_bStarted = true;
        return App().InitInstance();
    }
    void StartShown()
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    }
    int Exit()
    {
        m_bStarted = false;
        return App().ExitInstance();
    }

    static CDovetarnApp& App() { return *AfxGetApp(); }
    static CMainFrame& Frame() { return *App().GetMainWnd(); }
    static CDovetarnView& View() { return *Frame().GetView(); }
    static CDocument& Doc() { return *App().GetDocument(); }
    static void Command(int nId) { Frame().OnCommand(nId); }

    // The message boxes from now on; every box is answered with OK, so none can hang a test.
    CMessageBoxCloser& Boxes()
    {
        m_bBoxesLookedAt = true;
        m_boxes.Clear();
        return m_boxes;
    }

    // The next answers of the file dialog, in order; std::nullopt cancels.
    void Answer(const std::optional<QString>& answer) { m_answers.push_back(answer); }

    QString Path(const QString& strName) const { return m_dir.filePath(strName); }
    QStringList Entries(const QString& strFolder = QString()) const
    {
        return QDir(strFolder.isEmpty() ? m_dir.path() : strFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    static bool WriteFile(const QString& strPath, const QByteArray& bytes)
    {
        QFile file(strPath);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    static QByteArray ReadFile(const QString& strPath)
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    static std::vector<QString> RecentFiles()
    {
        std::vector<QString> names;
        const CRecentFileList* pList = App().GetRecentFileList();
        for (int i = 0; pList && i < pList->GetSize(); ++i)
            names.push_back(QString::fromStdString((*pList)[i]));
        return names;
    }
    static QString RecentEntry(int n)
    {
        return GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File%1").arg(n),
                                QStringLiteral("-"));
    }

    QTemporaryDir m_dir;
    std::deque<std::optional<QString>> m_answers;
    std::vector<CPrompt> m_prompts;
    bool m_bStarted = false;
    CMessageBoxCloser m_boxes;
    bool m_bBoxesLookedAt = false;
};
