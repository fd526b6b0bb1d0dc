// The command line: what each one asks for, what is answered without a window, and the exit status.
#include "CommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A toolkit's options of each kind, as a front end gives them.
constexpr HOST_OPTION TOOLKIT_OPTIONS[] = {
    {"platform", HOST_OPTION_VALUE},
    {"style", HOST_OPTION_VALUE},
    {"reverse", HOST_OPTION_FLAG},
    {"stylesheet=", HOST_OPTION_JOINED},
};
constexpr HOST_OPTIONS TOOLKIT{TOOLKIT_OPTIONS, "The toolkit's own options are passed to it."};

using Cmd = CCommandLineInfo::ShellCommand;

std::string Joined(const std::vector<std::string>& args)
{
    std::string str;
    for (const std::string& strArg : args)
        str += (str.empty() ? "" : " ") + strArg;
    return str;
}

TEST(CommandLineInfoTest, ArgumentsGiveTheCommandTheFileTheAnswerAndTheExitStatus)
{
    struct Case {
        std::vector<std::string> args;
        bool bToolkit; // the front end has the toolkit's options above, or none
        Cmd nCommand;
        const char* pszFile;
        const char* pszScreenshot;
        const char* pszError;
        int nStatus; // of the answer without a window; -1: the program starts
    };
    const Case cases[] = {
        {{}, true, CCommandLineInfo::FileNew, "", "", "", -1},
        {{"board.txt"}, true, CCommandLineInfo::FileOpen, "board.txt", "", "", -1},
        {{"/home/me/board"}, true, CCommandLineInfo::FileOpen, "/home/me/board", "", "", -1},
        {{"C:\\Users\\me\\b\xc3\xa9"}, false, CCommandLineInfo::FileOpen, "C:\\Users\\me\\b\xc3\xa9", "", "", -1},
        {{"--print", "b"}, true, CCommandLineInfo::FilePrint, "b", "", "", -1},
        {{"/p", "b"}, false, CCommandLineInfo::FilePrint, "b", "", "", -1},
        {{"-p", "b"}, true, CCommandLineInfo::FilePrint, "b", "", "", -1},
        {{"--print=b"}, true, CCommandLineInfo::FilePrint, "b", "", "", -1},
        {{"--help"}, true, CCommandLineInfo::AppHelp, "", "", "", 0},
        {{"-h"}, true, CCommandLineInfo::AppHelp, "", "", "", 0},
        {{"/?"}, false, CCommandLineInfo::AppHelp, "", "", "", 0},
        {{"--version"}, true, CCommandLineInfo::AppVersion, "", "", "", 0},
        {{"--version", "--help"}, true, CCommandLineInfo::AppHelp, "", "", "", 0},
        {{"--", "-odd name"}, true, CCommandLineInfo::FileOpen, "-odd name", "", "", -1},
        {{"-"}, true, CCommandLineInfo::FileOpen, "-", "", "", -1},
        {{"--screenshot", "s.png"}, true, CCommandLineInfo::FileNew, "", "s.png", "", -1},
        {{"--screenshot=s.png", "b"}, true, CCommandLineInfo::FileOpen, "b", "s.png", "", -1},
        // The toolkit's own options are the toolkit's, with one dash or two.
        {{"-platform", "offscreen", "b"}, true, CCommandLineInfo::FileOpen, "b", "", "", -1},
        {{"--style", "fusion", "-reverse", "-stylesheet=x.qss"}, true, CCommandLineInfo::FileNew, "", "", "", -1},
        // Mistakes.
        {{"--bogus"}, true, CCommandLineInfo::AppError, "", "", "unknown option '--bogus'", 2},
        {{"-x", "b"}, true, CCommandLineInfo::AppError, "b", "", "unknown option '-x'", 2},
        {{"--help", "--bogus"}, true, CCommandLineInfo::AppError, "", "", "unknown option '--bogus'", 2},
        {{"--print"}, true, CCommandLineInfo::AppError, "", "", "'--print' needs a file name", 2},
        {{"/p"}, true, CCommandLineInfo::AppError, "", "", "'/p' needs a file name", 2},
        {{"--print="}, true, CCommandLineInfo::AppError, "", "", "'--print' needs a file name", 2},
        {{"a", "b"}, true, CCommandLineInfo::AppError, "b", "", "only one file can be given, not both 'a' and 'b'", 2},
        {{"--print", "a", "b"},
         true,
         CCommandLineInfo::AppError,
         "b",
         "",
         "only one file can be given, not both 'a' and 'b'",
         2},
        {{"--screenshot"}, true, CCommandLineInfo::AppError, "", "", "'--screenshot' needs a file name", 2},
        {{"--screenshot="}, true, CCommandLineInfo::AppError, "", "", "'--screenshot' needs a file name", 2},
        {{"--print", "b", "--screenshot", "s.png"},
         true,
         CCommandLineInfo::AppError,
         "b",
         "s.png",
         "'--print' and '--screenshot' cannot be used together",
         2},
        // A toolkit option without its value would be passed over silently by the toolkit.
        {{"-platform"}, true, CCommandLineInfo::AppError, "", "", "'-platform' needs a value", 2},
        {{"b", "--style"}, true, CCommandLineInfo::AppError, "b", "", "'--style' needs a value", 2},
        // Where the front end has no toolkit options, they are unknown.
        {{"-platform", "offscreen"},
         false,
         CCommandLineInfo::AppError,
         "offscreen",
         "",
         "unknown option '-platform'",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args) + (c.bToolkit ? " (toolkit)" : ""));
        CCommandLineInfo info = c.bToolkit ? CCommandLineInfo(TOOLKIT) : CCommandLineInfo();
        std::vector<std::string> args{"12Pommlet"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        info.ParseCommandLine(args);
        EXPECT_EQ(info.m_nShellCommand, c.nCommand);
        EXPECT_EQ(info.m_strFileName, c.pszFile);
        EXPECT_EQ(info.m_strScreenshot, c.pszScreenshot);
        EXPECT_EQ(info.m_strError, c.pszError);

        std::string strText;
        bool bError = false;
        EXPECT_EQ(info.GetAnswer(strText, bError), c.nStatus);
        EXPECT_EQ(bError, c.nStatus == EXIT_STATUS_USAGE);
        std::string strExpected;
        if (c.nCommand == CCommandLineInfo::AppError)
            strExpected = "12Pommlet: " + std::string(c.pszError) + "\nTry '12Pommlet --help' for more information.\n";
        else if (c.nCommand == CCommandLineInfo::AppHelp)
            strExpected = info.GetUsage();
        else if (c.nCommand == CCommandLineInfo::AppVersion)
            strExpected = CCommandLineInfo::GetVersionText();
        EXPECT_EQ(strText, strExpected);
    }
}

// Windows' rules, as the framework reads a command line for a program without file types or a server of
// its own: unknown flags are passed over, the first name is the document, /p and /pt print.
TEST(CommandLineInfoTest, WindowsRulesReadTheCommandLineAsTheFrameworkDoes)
{
    struct Case {
        std::vector<std::string> args;
        Cmd nCommand;
        const char* pszFile;
        const char* pszPrinter; // then the driver and the port, for /pt
        const char* pszDriver;
        const char* pszPort;
        const char* pszError;
        int nStatus; // of the answer without a window; -1: the program starts
    };
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, "", "", "", "", "", -1},
        {{"C:\\Users\\me\\b\xc3\xa9"}, CCommandLineInfo::FileOpen, "C:\\Users\\me\\b\xc3\xa9", "", "", "", "", -1},
        // The first name is the document; the others are passed over.
        {{"a", "b", "c"}, CCommandLineInfo::FileOpen, "a", "", "", "", "", -1},
        // Flags the program does not know, with a slash or a dash, long or short, anywhere.
        {{"/x", "a"}, CCommandLineInfo::FileOpen, "a", "", "", "", "", -1},
        {{"a", "-x", "--bogus", "/Embedding", "/dde", "-"}, CCommandLineInfo::FileOpen, "a", "", "", "", "", -1},
        {{"/Automation"}, CCommandLineInfo::FileNew, "", "", "", "", "", -1},
        // /p and /pt are written exactly so; /P is another flag.
        {{"/P", "a"}, CCommandLineInfo::FileOpen, "a", "", "", "", "", -1},
        {{"/p", "a"}, CCommandLineInfo::FilePrint, "a", "", "", "", "", -1},
        {{"a", "-p"}, CCommandLineInfo::FilePrint, "a", "", "", "", "", -1},
        {{"/p", "a", "b"}, CCommandLineInfo::FilePrint, "a", "", "", "", "", -1},
        {{"--print", "a"}, CCommandLineInfo::FilePrint, "a", "", "", "", "", -1},
        {{"--print=a", "b"}, CCommandLineInfo::FilePrint, "a", "", "", "", "", -1},
        // The shell's "print to": the file, the printer, its driver and its port.
        {{"/pt", "a", "Office Printer", "winspool", "Ne01:"},
         CCommandLineInfo::FilePrintTo,
         "a",
         "Office Printer",
         "winspool",
         "Ne01:",
         "",
         -1},
        {{"a", "/pt", "P"}, CCommandLineInfo::FilePrintTo, "a", "P", "", "", "", -1},
        {{"a", "b", "/pt", "P", "D", "O", "more"}, CCommandLineInfo::FilePrintTo, "a", "P", "D", "O", "", -1},
        // The last of /p and /pt counts.
        {{"/pt", "a", "P", "/p"}, CCommandLineInfo::FilePrint, "a", "", "", "", "", -1},
        {{"/p", "/pt", "a", "P"}, CCommandLineInfo::FilePrintTo, "a", "P", "", "", "", -1},
        {{"--", "/p", "-x"}, CCommandLineInfo::FileOpen, "/p", "", "", "", "", -1},
        // The program's own answers stay.
        {{"--help"}, CCommandLineInfo::AppHelp, "", "", "", "", "", 0},
        {{"/?", "a"}, CCommandLineInfo::AppHelp, "a", "", "", "", "", 0},
        {{"--version", "/x"}, CCommandLineInfo::AppVersion, "", "", "", "", "", 0},
        // What cannot be followed.
        {{"/p"}, CCommandLineInfo::AppError, "", "", "", "", "'/p' needs a file name", 2},
        {{"--print="}, CCommandLineInfo::AppError, "", "", "", "", "'--print' needs a file name", 2},
        {{"/pt"}, CCommandLineInfo::AppError, "", "", "", "", "'/pt' needs a file name", 2},
        {{"/pt", "a"},
         CCommandLineInfo::AppError,
         "a",
         "",
         "",
         "",
         "'/pt' needs a printer's name after the file name",
         2},
        // The Windows program draws no screenshots: the flag is passed over like any other.
        {{"--screenshot"}, CCommandLineInfo::FileNew, "", "", "", "", "", -1},
        {{"/p", "a", "--screenshot", "s.png"}, CCommandLineInfo::FilePrint, "a", "", "", "", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        CCommandLineInfo info(RULES_WINDOWS);
        std::vector<std::string> args{"12Pommlet.exe"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        info.ParseCommandLine(args);
        EXPECT_EQ(info.m_nShellCommand, c.nCommand);
        EXPECT_EQ(info.m_strFileName, c.pszFile);
        EXPECT_EQ(info.m_strPrinterName, c.pszPrinter);
        EXPECT_EQ(info.m_strDriverName, c.pszDriver);
        EXPECT_EQ(info.m_strPortName, c.pszPort);
        EXPECT_EQ(info.m_strError, c.pszError);
        std::string strText;
        bool bError = false;
        EXPECT_EQ(info.GetAnswer(strText, bError), c.nStatus);
        EXPECT_EQ(bError, c.nStatus == EXIT_STATUS_USAGE);
    }
}

// The usage begins with every form of the command line, each option of which it then explains; the
// front end's note on its toolkit comes only from a front end that has one.
TEST(CommandLineInfoTest, UsageShowsEveryFormAndTheToolkitNoteOfItsFrontEnd)
{
    const std::string strUsage = CCommandLineInfo(TOOLKIT).GetUsage();
    EXPECT_EQ(strUsage.substr(0, strUsage.find("\n\n") + 1), "Usage: 12Pommlet [FILE]\n"
                                                             "       12Pommlet --print FILE | /p FILE\n"
                                                             "       12Pommlet --screenshot PNG\n"
                                                             "       12Pommlet --help | --version\n");
    for (const char* pszOption : {"\n  FILE ", "\n  --print FILE, /p FILE\n", "\n  --screenshot PNG ", "\n  --help ",
                                  "\n  --version ", "\n  -- "})
        EXPECT_NE(strUsage.find(pszOption), std::string::npos) << pszOption;
    EXPECT_NE(strUsage.find("\nThe toolkit's own options are passed to it.\nExit status: 0 on success"),
              std::string::npos);
    EXPECT_EQ(CCommandLineInfo().GetUsage().find("toolkit"), std::string::npos);
    // Windows' rules add the shell's "print to" and say what is passed over.
    const std::string strWindows = CCommandLineInfo(RULES_WINDOWS).GetUsage();
    EXPECT_NE(strWindows.find("\n       12Pommlet /pt FILE PRINTER [DRIVER PORT]\n"), std::string::npos);
    EXPECT_NE(strWindows.find("\n  /pt FILE PRINTER [DRIVER PORT]\n"), std::string::npos);
    EXPECT_NE(strWindows.find("\nOther options starting with / or - are passed over"), std::string::npos);
    // Nor does it offer what only the Linux program does: screenshots, and a PDF file without a printer.
    EXPECT_EQ(strWindows.find("screenshot"), std::string::npos);
    EXPECT_EQ(strWindows.find("PDF"), std::string::npos);
    EXPECT_NE(strUsage.find("printer installed the page goes to a new PDF file"), std::string::npos);
    for (const std::string& str : {strUsage, CCommandLineInfo().GetUsage()})
        EXPECT_EQ(str.find("/pt"), std::string::npos);
}

TEST(CommandLineInfoTest, VersionComesFromTheVersionRecord)
{
    EXPECT_EQ(CCommandLineInfo::GetVersionText(),
              "12Pommlet 1.0.2.0\n12 Pommlet Application - 12 Pommlet Puzzle\nCopyright (C) 2026 Vessamor\n");
}

} // namespace
