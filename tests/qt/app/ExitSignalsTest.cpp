// SIGTERM and SIGHUP as the application catches them: what was there before comes back, a signal
// the process was started with ignored stays ignored, and one that comes before the Qt application
// object exists is held until the program watches for it.
#include "ExitSignals.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

extern "C" void OnTestSignal(int)
{}

using SignalHandler = void (*)(int);

SignalHandler HandlerOf(int nSignal)
{
    struct sigaction action {};
    ::sigaction(nSignal, nullptr, &action);
    return action.sa_handler;
}

TEST(ExitSignalsTest, AnIgnoredSignalStaysIgnoredAndWhatWasThereComesBack)
{
    struct Case {
        const char* pszName;
        int nSignal;
        SignalHandler pHandler; // what the process had before
    };
    const Case cases[] = {
        {"hang-up under nohup", SIGHUP, SIG_IGN},
        {"SIGTERM ignored", SIGTERM, SIG_IGN},
        {"hang-up with a handler", SIGHUP, OnTestSignal},
        {"SIGTERM by default", SIGTERM, SIG_DFL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        struct sigaction previous {};
        previous.sa_handler = c.pHandler;
        sigemptyset(&previous.sa_mask);
        struct sigaction saved {};
        ASSERT_EQ(0, ::sigaction(c.nSignal, &previous, &saved));
        bool bExit = false;
        {
            const CExitSignals exitSignals([&] { bExit = true; });
            if (c.pHandler == SIG_IGN) {
                EXPECT_EQ(SIG_IGN, HandlerOf(c.nSignal));
                ::raise(c.nSignal);
                QCoreApplication::processEvents();
                EXPECT_FALSE(exitSignals.IsExitRequested());
                EXPECT_FALSE(bExit);
            } else {
                EXPECT_NE(c.pHandler, HandlerOf(c.nSignal));
                EXPECT_NE(SIG_IGN, HandlerOf(c.nSignal));
                ::raise(c.nSignal);
                EXPECT_TRUE(QTest::qWaitFor([&] { return bExit; }, 5000));
                EXPECT_TRUE(exitSignals.IsExitRequested());
            }
        }
        EXPECT_EQ(c.pHandler, HandlerOf(c.nSignal));
        ::sigaction(c.nSignal, &saved, nullptr);
    }
}

TEST(ExitSignalsTest, ASignalBeforeTheApplicationObjectIsHeldUntilWatched)
{
    QProcess probe;
    probe.start(QStringLiteral(EXIT_SIGNALS_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, probe.exitStatus()) << "ended by the signal itself";
    EXPECT_EQ(0, probe.exitCode());
    EXPECT_EQ(QByteArray("exit\n"), probe.readAllStandardOutput());
}

} // namespace
