; The Windows installer of Kalibet, made by scripts/windows/package.sh:
;   makensis -DVERSION=<x.y.z> -DSTAGE=<folder with the program> -DICON=<kalibet.ico>
;            -DFILES=<uninstall list> -DOUTFILE=<kalibet-setup-x.y.z.exe> packaging/windows/kalibet.nsi
; The uninstall list (package.sh writes it from the staged folder) deletes the program's files one
; by one: a folder chosen by hand that holds other files keeps them.
; Installs into Program Files (64-bit) with Start-menu and desktop shortcuts, puts the marker
; that keeps each user's files in %APPDATA%\Kalibet beside the program, and registers an
; uninstaller in "Aplicaciones y características" that removes the program and leaves those files.
; Installed over an earlier copy, it runs that copy's uninstaller first: an upgrade in place.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

!define NAME "Kalibet"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalibet"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${NAME} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\kalibet.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

; Where an installed copy is, from its Uninstall key (empty when there is none).
Var InstalledDir

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Kalibet necesita Windows de 64 bits."
    Abort
  ${EndIf}
  SetRegView 64
  ReadRegStr $InstalledDir HKLM "${UNINSTALL_KEY}" "InstallLocation"
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Kalibet" SecMain
  SectionIn RO
  ; Over an installed copy, its own uninstaller runs first, silently, so that files this version
  ; no longer has do not linger; it leaves the user's files in %APPDATA%\Kalibet, as always.
  ; _?= runs it in place (not from a copy in the temporary folder), so ExecWait waits for it; it
  ; cannot delete itself there, so that is done here.
  ${If} $InstalledDir != ""
  ${AndIf} ${FileExists} "$InstalledDir\desinstalar.exe"
    ExecWait '"$InstalledDir\desinstalar.exe" /S _?=$InstalledDir'
    Delete "$InstalledDir\desinstalar.exe"
    RMDir "$InstalledDir"
  ${EndIf}
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  ; Installed, the program keeps each user's files in %APPDATA%\Kalibet, never here.
  FileOpen $0 "$INSTDIR\instalado-por-paquete" w
  FileWrite $0 "Kalibet instalado por su instalador: los archivos de cada usuario se guardan en$\r$\n"
  FileWrite $0 "%APPDATA%\Kalibet, nunca en esta carpeta.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\desinstalar.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${NAME}"
  CreateShortcut "$SMPROGRAMS\${NAME}\${NAME}.lnk" "$INSTDIR\kalibet.exe" "" "$INSTDIR\kalibet.exe" 0
  CreateShortcut "$SMPROGRAMS\${NAME}\Desinstalar ${NAME}.lnk" "$INSTDIR\desinstalar.exe"
  CreateShortcut "$DESKTOP\${NAME}.lnk" "$INSTDIR\kalibet.exe" "" "$INSTDIR\kalibet.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kalibet.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; Only the program's folder: the user's files in %APPDATA%\Kalibet stay.
  SetShellVarContext all
  Delete "$DESKTOP\${NAME}.lnk"
  RMDir /r "$SMPROGRAMS\${NAME}"
  !include "${FILES}"
  Delete "$INSTDIR\instalado-por-paquete"
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
