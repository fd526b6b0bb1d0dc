; The Windows installer of 12Pommlet (NSIS): a per-user install, no administrator needed, into
; %LOCALAPPDATA%\Programs\12Pommlet, with a Start-menu shortcut and an entry in Apps & features. The
; uninstaller removes every file it installed and leaves the player's settings in the registry.
; A running 12Pommlet is found before any file is replaced or removed: the installer and the uninstaller ask
; to close it (with /S they close it), and stop with nothing changed when it cannot be closed or one of its
; files is still in use.
; makensis -DVERSION=1.0.2.0 -DPUBLISHER=... -DCOPYRIGHT=... -DEXE=path -DLICENSE=path -DICON=path
;          -DOUTFILE=path 12Pommlet.nsi
; LICENSE is the licence with CR LF line ends, as installed.
; A 64-bit installer, like the program it installs.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define APP "12Pommlet"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
; What a running copy shows: the mutex it holds for its whole run (win32/DovetarnApp.h) and its main
; window's class (win32/MainFrame.h).
!define RUNNING_MUTEX "Local\Vessamor.12Pommlet.Running"
!define FRAME_CLASS "12PommletFrame"
; How long a copy asked to close may take, in steps of 250 ms.
!define CLOSE_STEPS 40

; What the player is told. $R9 is what is to be done ("installed", "uninstalled").
!define ASK_TO_CLOSE "${APP} is running, or one of its files is in use. It must be closed before ${APP} can be $R9.$\n$\nClick OK to close it, or Cancel to stop."
!define ASK_TO_RETRY "Close ${APP} (and whatever else has its files open), then click Retry; or click Cancel to stop. Nothing was changed."
!define NOT_REMOVED "These files of ${APP} could not be removed:$\n$\n"
!define RUN_AGAIN "Close whatever has them open and run the uninstaller again."

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${APP} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"
; A file that cannot be written stops the installation (Abort or Retry): it is never skipped.
AllowSkipFiles off

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\12Pommlet.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Run ${APP}"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The installer's and the uninstaller's shared functions; UN is "" or "un.".
!macro RUNNING_COPY_FUNCTIONS UN
; $0: 1 while a 12Pommlet runs in this session (its mutex, or the window of an older copy without one).
Function ${UN}IsRunning
  StrCpy $0 0
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r1'
  ${If} $1 P<> 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
  ${Else}
    FindWindow $1 "${FRAME_CLASS}"
    ${If} $1 P<> 0
      StrCpy $0 1
    ${EndIf}
  ${EndIf}
FunctionEnd

; $0: the first installed file that exists and cannot be opened for writing (in use), or "".
Function ${UN}FileInUse
  StrCpy $0 ""
  ${ForEach} $1 0 1 + 1
    ${If} $1 = 0
      StrCpy $2 "$INSTDIR\12Pommlet.exe"
    ${Else}
      StrCpy $2 "$INSTDIR\LICENSE.txt"
    ${EndIf}
    ${If} ${FileExists} $2
      ClearErrors
      FileOpen $3 $2 a
      ${If} ${Errors}
        StrCpy $0 $2
        ${Break}
      ${EndIf}
      FileClose $3
    ${EndIf}
  ${Next}
FunctionEnd

; Asks every running 12Pommlet to close, and waits until none runs and none of its files is in use.
; $0: "" when that came, else what still holds the files.
Function ${UN}CloseAndWait
  StrCpy $1 0
  ${Do}
    FindWindow $1 "${FRAME_CLASS}" "" 0 $1
    ${IfThen} $1 P= 0 ${|} ${ExitDo} ${|}
    SendMessage $1 ${WM_CLOSE} 0 0 /TIMEOUT=2000
  ${Loop}
  ${ForEach} $4 1 ${CLOSE_STEPS} + 1
    Call ${UN}IsRunning
    ${If} $0 = 0
      Call ${UN}FileInUse
      ${IfThen} $0 == "" ${|} Return ${|}
    ${EndIf}
    Sleep 250
  ${Next}
  Call ${UN}IsRunning
  ${If} $0 = 1
    StrCpy $0 "${APP} is still running."
  ${Else}
    Call ${UN}FileInUse
    StrCpy $0 "$0 is in use."
  ${EndIf}
FunctionEnd

; Before any file is touched: a running copy is closed (asked first, unless silent), and the files must be
; free. Otherwise the run stops here with nothing changed. $R9 says what is to be done ("installed" ...).
Function ${UN}MakeFilesFree
  ${Do}
    Call ${UN}IsRunning
    ${If} $0 = 0
      Call ${UN}FileInUse
      ${IfThen} $0 == "" ${|} Return ${|}
    ${EndIf}
    ${IfNot} ${Silent}
      ${IfNot} ${Cmd} `MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "${ASK_TO_CLOSE}" IDOK`
        DetailPrint "Stopped: ${APP} is running. Nothing was changed."
        Abort "${APP} is running. Nothing was changed."
      ${EndIf}
    ${EndIf}
    DetailPrint "Closing ${APP}..."
    Call ${UN}CloseAndWait
    ${IfThen} $0 == "" ${|} Return ${|}
    DetailPrint "$0 Nothing was changed."
    ${If} ${Silent}
      SetErrorLevel 2
      Abort "$0 Nothing was changed."
    ${EndIf}
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$0$\n$\n${ASK_TO_RETRY}" IDRETRY`
      SetErrorLevel 2
      Abort "$0 Nothing was changed."
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro RUNNING_COPY_FUNCTIONS ""
!insertmacro RUNNING_COPY_FUNCTIONS "un."

Section "12Pommlet"
  SetShellVarContext current
  StrCpy $R9 "installed"
  Call MakeFilesFree
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File "/oname=12Pommlet.exe" "${EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\12Pommlet.exe"
  ; One name for the program everywhere: the shortcut's and the Apps entry's.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\12Pommlet.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The installed files' size in KiB, rounded up, as Apps & features shows it.
  ${GetSize} "$INSTDIR" "/S=0B /G=0" $0 $1 $2
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; $R8: the files not removed so far, one a line.
!macro REMOVE_FILE PATH
  Delete "${PATH}"
  ${If} ${FileExists} "${PATH}"
    StrCpy $R8 "$R8${PATH}$\n"
  ${EndIf}
!macroend

Section "Uninstall"
  SetShellVarContext current
  StrCpy $R9 "uninstalled"
  Call un.MakeFilesFree
  StrCpy $R8 ""
  !insertmacro REMOVE_FILE "$INSTDIR\12Pommlet.exe"
  !insertmacro REMOVE_FILE "$INSTDIR\LICENSE.txt"
  ${If} $R8 != ""
    ; The uninstaller, its shortcut and its entry stay, so that it can be run again.
    DetailPrint "Not removed: $R8"
    MessageBox MB_OK|MB_ICONEXCLAMATION "${NOT_REMOVED}$R8$\n${RUN_AGAIN}" /SD IDOK
    SetErrorLevel 2
    Abort "Some files could not be removed."
  ${EndIf}
  !insertmacro REMOVE_FILE "$SMPROGRAMS\${APP}.lnk"
  !insertmacro REMOVE_FILE "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${If} $R8 != ""
    DetailPrint "Not removed: $R8"
    MessageBox MB_OK|MB_ICONEXCLAMATION "${NOT_REMOVED}$R8" /SD IDOK
    SetErrorLevel 2
  ${EndIf}
  ; The settings (HKCU\Software\Vessamor\12Pommlet) are the player's and stay.
SectionEnd
