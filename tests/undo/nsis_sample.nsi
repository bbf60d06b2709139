; A small installer built with NSIS, as packagers' installers are: it writes
; two files and a folder, its uninstaller, an Apps & features entry and a key
; of its own. Built by the build where makensis is installed:
;   makensis -DOUTFILE=nsis-sample.exe nsis_sample.nsi
; Run it with /D=FOLDER to choose where it installs.
Unicode true
Target amd64-unicode
Name "Sentrix NSIS Sample"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\SentrixNsisSample"
RequestExecutionLevel admin
SilentInstall silent
SilentUnInstall silent
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\SentrixNsisSample"

Section
  SetRegView 64
  SetOutPath "$INSTDIR"
  FileOpen $0 "$INSTDIR\readme.txt" w
  FileWrite $0 "Sentrix NSIS sample$\r$\n"
  FileClose $0
  CreateDirectory "$INSTDIR\data"
  FileOpen $0 "$INSTDIR\data\settings.ini" w
  FileWrite $0 "[Sample]$\r$\nInstalled=1$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Sentrix NSIS Sample"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "1.2.3"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Sentrix Tests"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegStr HKLM "Software\SentrixNsisSample" "Version" "1.2.3"
SectionEnd

Section "Uninstall"
  SetRegView 64
  Delete "$INSTDIR\data\settings.ini"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\SentrixNsisSample"
SectionEnd
