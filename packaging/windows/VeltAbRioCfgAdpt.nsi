; The Windows installer of the desktop program, made by scripts/package.sh with makensis:
;
;   makensis -DVERSION=4.3.1 -DICON=<program icon> -DFILES_NSH=<install list>
;            -DUNFILES_NSH=<uninstall list> -DOUT_FILE=<installer> VeltAbRioCfgAdpt.nsi
;
; The two lists name every file of the deployed folder (File and Delete lines, then the folders): the
; window programs with what they load, the manual folder (the guide for a web browser), and veltcfg.exe
; and velt-module-sim.exe beside them.
;
; Without administrator rights it installs for the current user into %LOCALAPPDATA%\Programs; run as
; administrator it installs for all users into Program Files (/CurrentUser forces the first). It adds
; two Start-menu entries, the program and its Plant window (--plant), opens .VeltAbRioAdpt files with
; the program, and lists its uninstaller where Windows lists programs. The uninstaller removes exactly
; the files that were installed: alias and scanner files exported beside the program, templates the
; user added and the settings in the registry stay. /S installs or uninstalls silently.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "VeltAbRioCfgAdpt"
!define PUBLISHER "Morvane"
!define DISPLAY_NAME "VELT-AB-RIO Adapter Config Tool"
!define EXE "VeltAbRioCfgAdpt.exe"
; The Start-menu entries: the program, and the program opened on its Plant window.
!define SHORTCUT "${DISPLAY_NAME}.lnk"
!define PLANT_SHORTCUT "${DISPLAY_NAME} Plant.lnk"
!define UNINSTALLER "Uninstall ${PRODUCT}.exe"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The file type: extension, type identifier and display name of the program's document type.
!define EXTENSION ".VeltAbRioAdpt"
!define PROG_ID "VELT-AB-RIO-ADPT.Document"
!define TYPE_NAME "VELT-AB-RIO Adapter Document"

Name "${DISPLAY_NAME} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
BrandingText "${DISPLAY_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${DISPLAY_NAME}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${DISPLAY_NAME} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright Morvane"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; "Admin" only when the process holds administrator rights: run as administrator, it installs for all
; users, otherwise for the user who runs it. /CurrentUser on the command line asks for the latter.
Var AllUsers

Function .onInit
    UserInfo::GetAccountType
    Pop $0
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/CurrentUser" $2
    ${If} $0 == "Admin"
    ${AndIf} ${Errors}
        StrCpy $AllUsers 1
        SetShellVarContext all
        StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${Else}
        StrCpy $AllUsers 0
        SetShellVarContext current
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
    ${EndIf}
FunctionEnd

Section "Install"
    SetOutPath "$INSTDIR"
    !include "${FILES_NSH}"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; SHCTX is HKLM for all users, HKCU for one.
    CreateShortCut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
    ; No inventory named: the program takes the one used last, or asks for one.
    CreateShortCut "$SMPROGRAMS\${PLANT_SHORTCUT}" "$INSTDIR\${EXE}" "--plant" "$INSTDIR\${EXE}" 0

    WriteRegStr SHCTX "Software\Classes\${EXTENSION}" "" "${PROG_ID}"
    WriteRegStr SHCTX "Software\Classes\${PROG_ID}" "" "${TYPE_NAME}"
    WriteRegStr SHCTX "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
    ; Tells Explorer that a file type changed (SHCNE_ASSOCCHANGED).
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    WriteRegStr SHCTX "${UNINST_KEY}" "DisplayName" "${DISPLAY_NAME}"
    WriteRegStr SHCTX "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr SHCTX "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINST_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINST_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

; The uninstaller serves the installation it lies in: for all users when the machine-wide entry names
; its folder.
Function un.onInit
    ReadRegStr $0 HKLM "${UNINST_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section "Uninstall"
    ; Only what the installer put there; a folder goes only when nothing else is left in it.
    !include "${UNFILES_NSH}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"

    Delete "$SMPROGRAMS\${SHORTCUT}"
    Delete "$SMPROGRAMS\${PLANT_SHORTCUT}"

    ; The file type only while it is still this program's.
    ReadRegStr $0 SHCTX "Software\Classes\${EXTENSION}" ""
    ${If} $0 == "${PROG_ID}"
        DeleteRegKey SHCTX "Software\Classes\${EXTENSION}"
    ${EndIf}
    DeleteRegKey SHCTX "Software\Classes\${PROG_ID}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    DeleteRegKey SHCTX "${UNINST_KEY}"
SectionEnd
