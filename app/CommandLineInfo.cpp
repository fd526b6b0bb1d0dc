// The command line as the program understands it: what to do at start, and with which file.
#include "CommandLineInfo.h"

#include "Version.h"

#include <cstdio>

namespace {

// Qt's own options, with and without a value; Qt removes them from the arguments it hands on.
const char* const QT_OPTIONS_WITH_VALUE[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title",   "visual",
    "ncols",
};
// Each of these stands alone: QtOptionLength gives 1 and the argument after it is read as usual.
const char* const QT_FLAGS[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability", "cmap"};
// Compared as prefixes with the '=' included: "-style=fusion" matches "style=" and takes one
// argument, while "-style fusion" is found in the list with values and takes two.
const char* const QT_OPTIONS_JOINED[] = {
    "style=", "stylesheet=", "qmljsdebugger=", "dialogs=", "fontengine=", "darkmode="};

// The name of a single- or double-dash option, or empty for anything else.
QString OptionName(const QString& strArg)
{
    // Two dashes are tested before one, since "--style" also starts with '-' and would otherwise
    // come out as "-style", which none of the lists holds.
    if (strArg.startsWith(QLatin1String("--")))
        return strArg.mid(2);
    if (strArg.startsWith(QLatin1Char('-')))
        return strArg.mid(1);
    return QString();
}

// How many arguments a Qt option takes, counting itself; 0 when it is none of Qt's.
int QtOptionLength(const QString& strArg)
{
    const QString strName = OptionName(strArg);
    // A bare "-" or "--" leaves an empty name as well, so neither counts as an option of Qt.
    if (strName.isEmpty())
        return 0;
    for (const char* psz : QT_OPTIONS_WITH_VALUE)
        if (strName == QLatin1String(psz))
            return 2;
    for (const char* psz : QT_FLAGS)
        if (strName == QLatin1String(psz))
            return 1;
    for (const char* psz : QT_OPTIONS_JOINED)
        if (strName.startsWith(QLatin1String(psz)))
            return 1;
    return 0;
}

// The "/p" form has to be known by name, because an argument with a leading '/' is otherwise taken
// as an absolute path. "--print=FILE" is not matched here; the parser handles it in a branch of
// its own.
bool IsPrintOption(const QString& strArg)
{
    return strArg == QLatin1String("--print") || strArg == QLatin1String("/p") || strArg == QLatin1String("-p");
}

} // namespace

// Collects everything in local variables and sets the members only at the end, so a second call
// replaces the result of the first. Reading goes on after an error, but only the first message is
// kept: each place that sets strError checks that it is still empty.
void CCommandLineInfo::ParseCommandLine(const QStringList& args)
{
    bool bHelp = false;
    bool bVersion = false;
    bool bPrint = false;
    bool bOptionsEnded = false;
    QString strError;
    QString strFile;
    QString strScreenshot;
    bool bScreenshot = false;

    // A second name is an error wherever it comes from: "a.txt --print b.txt" fails just as "a.txt
    // b.txt" does.
    auto takeFile = [&](const QString& strName) {
        if (!strFile.isEmpty() && strError.isEmpty())
            strError = QStringLiteral("only one file can be given, not both '%1' and '%2'").arg(strFile, strName);
        strFile = strName;
    };

    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& strArg = args.at(i);
        // Everything needing a value takes the next argument, or the part after '='.
        auto value = [&](const QString& strOption, QString& strValue) {
            // i is captured by reference, so taking the value also moves the loop past it. The
            // argument is taken as it stands, even with a leading dash: in "--print -x" the file
            // is "-x".
            if (i + 1 < args.size()) {
                strValue = args.at(++i);
                return true;
            }
            if (strError.isEmpty())
                strError = QStringLiteral("'%1' needs a file name").arg(strOption);
            return false;
        };

        // Names are sorted out first, so after "--" even "--help" or "/p" is a file. Before it, a
        // lone "-" is a name too, and so is an argument without a leading dash unless it is "/p"
        // or "/?".
        if (bOptionsEnded || strArg == QLatin1String("-") ||
            (!strArg.startsWith(QLatin1Char('-')) && !IsPrintOption(strArg) && strArg != QLatin1String("/?"))) {
            takeFile(strArg);
        } else if (strArg == QLatin1String("--")) {
            bOptionsEnded = true;
        } else if (strArg == QLatin1String("--help") || strArg == QLatin1String("-h") ||
                   strArg == QLatin1String("-?") || strArg == QLatin1String("/?")) {
            bHelp = true;
        } else if (strArg == QLatin1String("--version")) {
            bVersion = true;
        } else if (IsPrintOption(strArg)) {
            QString strName;
            // Without a following argument, value() has already recorded the error and bPrint
            // stays as it was.
            if (value(strArg, strName)) {
                bPrint = true;
                takeFile(strName);
            }
        } else if (strArg.startsWith(QLatin1String("--print="))) {
            bPrint = true;
            // 8 is the length of "--print=", so "--print=a.txt" gives "a.txt". An empty rest is
            // caught after the loop.
            takeFile(strArg.mid(8));
        } else if (strArg == QLatin1String("--screenshot")) {
            bScreenshot = value(strArg, strScreenshot);
        } else if (strArg.startsWith(QLatin1String("--screenshot="))) {
            bScreenshot = true;
            // 13 is the length of "--screenshot=".
            strScreenshot = strArg.mid(13);
        } else if (const int nLength = QtOptionLength(strArg); nLength > 0) {
            // The loop's own ++i steps over the option itself, so only its value is added here: 1
            // for "-platform offscreen", 0 for "-nograb". When the value is missing, i passes the
            // end and the loop stops with no error set.
            i += nLength - 1;
        } else if (strError.isEmpty()) {
            strError = QStringLiteral("unknown option '%1'").arg(strArg);
        }
    }

    // Reached by "--print=" with nothing after it; a bare "--print" at the end already has its
    // message from value().
    if (strError.isEmpty() && bPrint && strFile.isEmpty())
        strError = QStringLiteral("'--print' needs a file name");
    // An empty name would quietly start the game instead of drawing the window.
    if (strError.isEmpty() && bScreenshot && strScreenshot.isEmpty())
        strError = QStringLiteral("'--screenshot' needs a file name");
    if (strError.isEmpty() && bPrint && bScreenshot)
        strError = QStringLiteral("'--print' and '--screenshot' cannot be used together");

    m_strFileName = strFile;
    // A screenshot has no ShellCommand of its own: "--screenshot a.png" alone gives FileNew, and
    // main looks at this member to choose between drawing and running.
    m_strScreenshot = strScreenshot;
    m_strError = strError;
    // The order settles what happens when several were asked for. An error wins even over help, so
    // "--help --bogus" ends with status 2, while "--version --help" shows the help.
    if (!strError.isEmpty())
        m_nShellCommand = AppError;
    else if (bHelp)
        m_nShellCommand = AppHelp;
    else if (bVersion)
        m_nShellCommand = AppVersion;
    else if (bPrint)
        m_nShellCommand = FilePrint;
    else if (!strFile.isEmpty())
        m_nShellCommand = FileOpen;
    else
        m_nShellCommand = FileNew;
}

QString CCommandLineInfo::GetUsage()
{
    // The exit statuses named in this text are set elsewhere: 0 and 2 for the answers come from
    // AnswerWithoutWindow, so a change there has to be repeated here.
    return QStringLiteral("Usage: 12Pommlet [FILE]\n"
                          "       12Pommlet --print FILE\n"
                          "       12Pommlet --help | --version\n"
                          "\n"
                          "Misere Nim against the computer on three stacks of 3, 4 and 5 Pommlets:\n"
                          "whoever takes the last piece loses.\n"
                          "\n"
                          "  FILE                 open FILE as the game's document, as Ctrl+O does\n"
                          "                       (its name is taken, nothing is read from it)\n"
                          "  --print FILE, /p FILE\n"
                          "                       open FILE and print the board's page on the default\n"
                          "                       printer without the print dialog, then end; with no\n"
                          "                       printer installed the page goes to a new PDF file next\n"
                          "                       to FILE (FILE's name with .pdf, or -2.pdf, -3.pdf, ...\n"
                          "                       when that is taken)\n"
                          "  --screenshot PNG     draw the window as first shown into PNG, then end\n"
                          "  --help               show this help, then end\n"
                          "  --version            show the version, then end\n"
                          "  --                   end of options: what follows is a file name\n"
                          "\n"
                          "Qt's own options, such as -platform offscreen or -style fusion, are passed to Qt.\n"
                          "Exit status: 0 on success, 1 when a file cannot be opened or printed,\n"
                          "2 for a command line that cannot be followed.\n");
}

QString CCommandLineInfo::GetVersionText()
{
    // One arg() call with four texts fills the places in a single pass, so a "%2" inside one of
    // the texts would not be replaced in turn.
    return QStringLiteral("12Pommlet %1\n%2 - %3\n%4\n")
        .arg(QLatin1String(VERSION_NUMBER), QLatin1String(VERSION_PRODUCT_NAME), QLatin1String(VERSION_COMMENTS),
             QLatin1String(VERSION_LEGAL_COPYRIGHT));
}

// main calls this before it creates the QApplication and returns any result of 0 or more as the
// exit status, so the answers use plain stdio and no window.
int CCommandLineInfo::AnswerWithoutWindow() const
{
    switch (m_nShellCommand) {
    case AppHelp:
        std::fputs(qPrintable(GetUsage()), stdout);
        return 0;
    case AppVersion:
        std::fputs(qPrintable(GetVersionText()), stdout);
        return 0;
    case AppError:
        // The message quotes what the user typed and may contain '%', so it is passed as an
        // argument and not as part of the format.
        std::fprintf(stderr, "12Pommlet: %s\nTry '12Pommlet --help' for more information.\n", qPrintable(m_strError));
        return 2;
    default:
        return -1;
    }
}
