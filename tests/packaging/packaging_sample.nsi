; A small application's installer built with NSIS, as packagers meet them: a
; program with a Start-menu and a desktop shortcut, a file type and a URL
; protocol of its own, an App Paths name, its uninstaller and ENTRIES Apps &
; features entries (0, 1 or 2). SCOPE=machine installs for every user
; (Program Files, HKLM), SCOPE=user for the user alone (LocalAppData, HKCU).
;   makensis -DOUTFILE=setup.exe -DSCOPE=machine|user -DENTRIES=0|1|2
;            -DPROGRAM=some.exe -DVERSION=2.5.1 packaging_sample.nsi
Unicode true
Target amd64-unicode
Name "Sentrix Packaging Sample"
OutFile "${OUTFILE}"
SilentInstall silent
SilentUnInstall silent
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\SentrixPackagingSample"
!define SECOND_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\SentrixPackagingSampleTools"
!define APP_PATH_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\sxsample.exe"
!if ${SCOPE} == machine
  !define HIVE HKLM
  !define CONTEXT all
  InstallDir "$PROGRAMFILES64\SentrixPackagingSample"
  RequestExecutionLevel admin
!else
  !define HIVE HKCU
  !define CONTEXT current
  InstallDir "$LOCALAPPDATA\SentrixPackagingSample"
  RequestExecutionLevel user
!endif

!macro Entry KEY NAME
  WriteRegStr ${HIVE} "${KEY}" "DisplayName" "${NAME}"
  WriteRegStr ${HIVE} "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr ${HIVE} "${KEY}" "Publisher" "Sentrix Tests"
  WriteRegStr ${HIVE} "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr ${HIVE} "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr ${HIVE} "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
!macroend

Section
  SetRegView 64
  SetShellVarContext ${CONTEXT}
  SetOutPath "$INSTDIR"
  File "/oname=sxsample.exe" "${PROGRAM}"
  FileOpen $0 "$INSTDIR\readme.txt" w
  FileWrite $0 "Sentrix packaging sample ${VERSION}$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Sentrix Packaging Sample.lnk" "$INSTDIR\sxsample.exe"
  CreateShortcut "$DESKTOP\Sentrix Packaging Sample.lnk" "$INSTDIR\sxsample.exe"
  WriteRegStr ${HIVE} "Software\Classes\.sxpkg" "" "SentrixPackagingSample.Document"
  WriteRegStr ${HIVE} "Software\Classes\SentrixPackagingSample.Document\shell\open\command" "" '"$INSTDIR\sxsample.exe" "%1"'
  WriteRegStr ${HIVE} "Software\Classes\sxpkg" "" "URL:Sentrix packaging sample"
  WriteRegStr ${HIVE} "Software\Classes\sxpkg" "URL Protocol" ""
  WriteRegStr ${HIVE} "${APP_PATH_KEY}" "" "$INSTDIR\sxsample.exe"
  !if ${ENTRIES} >= 1
    !insertmacro Entry "${UNINSTALL_KEY}" "Sentrix Packaging Sample"
  !endif
  !if ${ENTRIES} >= 2
    !insertmacro Entry "${SECOND_KEY}" "Sentrix Packaging Sample Tools"
  !endif
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext ${CONTEXT}
  Delete "$SMPROGRAMS\Sentrix Packaging Sample.lnk"
  Delete "$DESKTOP\Sentrix Packaging Sample.lnk"
  Delete "$INSTDIR\sxsample.exe"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey ${HIVE} "Software\Classes\.sxpkg"
  DeleteRegKey ${HIVE} "Software\Classes\SentrixPackagingSample.Document"
  DeleteRegKey ${HIVE} "Software\Classes\sxpkg"
  DeleteRegKey ${HIVE} "${APP_PATH_KEY}"
  DeleteRegKey ${HIVE} "${UNINSTALL_KEY}"
  DeleteRegKey ${HIVE} "${SECOND_KEY}"
SectionEnd
