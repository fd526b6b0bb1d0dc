// The command line as the program understands it: what to do at start, and with which file.
#pragma once

#include <QString>
#include <QStringList>

class CCommandLineInfo {
public:
    enum ShellCommand {
        FileNew,    // no file: a new, untitled document
        FileOpen,   // a file name: opened as by Ctrl+O
        FilePrint,  // --print FILE or /p FILE: printed without the dialog, then the program ends
        AppHelp,    // --help: the usage, then the program ends
        AppVersion, // --version
        AppError,   // a command line that cannot be followed; m_strError says why
    };

    // Reads the arguments that follow the program's name (args[0]). Qt's own options, such as
    // -platform NAME or -style NAME, are passed over: Qt takes them itself.
    void ParseCommandLine(const QStringList& args);

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    // --screenshot PNG: draw the window as first shown into PNG and end.
    QString m_strScreenshot;
    QString m_strError;

    static QString GetUsage();
    static QString GetVersionText();
    // Help, version and errors need no window: answers them on stdout or stderr and gives the exit
    // status (0, or 2 for an error). -1 for a command that needs the program to start.
    int AnswerWithoutWindow() const;
};
