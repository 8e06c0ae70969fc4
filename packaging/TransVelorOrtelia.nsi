; The Windows installer of TransVelorOrtelia, built by scripts/package-windows with NSIS:
;   makensis -DVERSION=1.0.0 -DSTAGE=DIR -DOUTFILE=FILE.exe [-DICON=FILE.ico] TransVelorOrtelia.nsi
; STAGE holds the files it installs: TransVelorOrtelia.exe, transvelor.exe, NIVELEX.DBF and
; "LEEME TransVelorOrtelia.txt".
;
; It installs into Velorim's folder (where Velorim.ini belongs), chosen by the user or given
; with /D= in a silent installation (/S), and removes only what it installed. Everything
; else in that folder (Velorim.ini, Velorim's own files, exchange files, results, reports)
; and the work folder C:\QTEMP with its tables and backup sets are never touched. Exit
; status: 0 installed, 1 cancelled by the user, 2 refused (the folder cannot be written, a
; file is in use): then nothing has changed.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; A file that cannot be written stops the installation (it is then undone), never skipped.
AllowSkipFiles off

!ifndef VERSION | STAGE | OUTFILE
  !error "VERSION, STAGE and OUTFILE must be defined (-D)"
!endif

!define PRODUCT "TransVelorOrtelia"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define UNINSTALLER "Desinstalar ${PRODUCT}.exe"
!define README "LEEME ${PRODUCT}.txt"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; The new files wait here, inside the chosen folder, until all of them are in it.
!define STAGING "${PRODUCT}.instalando"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include StrFunc.nsh
${StrStr}

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
; Velorim's folder must be writable by its users (the program writes Velorim.ini there), so
; the default is not under Program Files; an earlier installation's folder comes first.
InstallDir "C:\Velorim"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING

!define MUI_DIRECTORYPAGE_TEXT_TOP "Elija la carpeta de Velorim: la carpeta donde está (o debe estar) Velorim.ini. TransVelorOrtelia.exe, transvelor.exe y NIVELEX.DBF se instalan en ella; Velorim.ini y los demás archivos de la carpeta no se tocan."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Carpeta de Velorim"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "TransVelorOrtelia ${VERSION} está instalado en $INSTDIR.$\r$\n$\r$\nEn el menú Inicio está TransVelorOrtelia; Velorim lo encuentra en su carpeta. La carpeta $INSTDIR tiene el archivo ${README}, que lo explica todo."
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "${PRODUCT}"

Var PreviousFolder  ; the folder of an earlier installation, or ""
Var Problem         ; why the chosen folder cannot take the installation, or ""
Var InstallLevels   ; 1 when NIVELEX.DBF is installed (or replaced), 0 when the one there stays
Var Stage

; ---- Messages ------------------------------------------------------------------------

; Says $Problem and stops: in a message box, or, in a silent installation, on standard error
; when there is one (a deployment tool reads it there). Exit status 2.
!macro Refuse
  MessageBox MB_ICONSTOP|MB_OK "$Problem" /SD IDOK
  Call WriteProblemToStandardError
  SetErrorLevel 2
  Abort
!macroend

Function WriteProblemToStandardError
  System::Call 'kernel32::GetStdHandle(i -12) p .r1'
  ${If} $1 != 0
  ${AndIf} $1 != -1
    StrCpy $0 "TransVelorOrtelia: $Problem$\r$\n"
    System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i -1, p 0, i 0, p 0, p 0) i .r2'
    System::Alloc $2
    Pop $3
    System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w r0, i -1, p r3, i r2, p 0, p 0)'
    IntOp $2 $2 - 1
    System::Call 'kernel32::WriteFile(p r1, p r3, i r2, *i .r4, p 0)'
    System::Free $3
  ${EndIf}
FunctionEnd

; ---- The chosen folder ---------------------------------------------------------------

; Sets $Problem when $INSTDIR cannot take the installation: it, or a folder above it, is a
; file; no folder above it exists; or the nearest existing folder cannot be written (a
; file is written there and removed again). Changes nothing on the disk.
Function CheckFolder
  StrCpy $Problem ""
  StrCpy $0 "$INSTDIR"
  ${Do}
    ${If} ${FileExists} "$0\*.*"
      ${ExitDo}
    ${ElseIf} ${FileExists} "$0"
      StrCpy $Problem "No se puede instalar en $INSTDIR: $0 es un archivo, no una carpeta."
      Return
    ${EndIf}
    ${GetParent} "$0" $1
    ${If} $1 == ""
    ${OrIf} $1 == $0
      StrCpy $Problem "No se puede instalar en $INSTDIR: no existe la unidad ni ninguna carpeta de esa ruta."
      Return
    ${EndIf}
    StrCpy $0 $1
  ${Loop}
  ClearErrors
  FileOpen $1 "$0\${PRODUCT}-prueba.tmp" w
  ${If} ${Errors}
    StrCpy $Problem "No se puede escribir en la carpeta $0, así que no se puede instalar en $INSTDIR. Elija otra carpeta o pida permiso de escritura a quien administra el equipo. No se ha instalado nada."
    Return
  ${EndIf}
  FileClose $1
  Delete "$0\${PRODUCT}-prueba.tmp"
FunctionEnd

Function DirectoryLeave
  Call CheckFolder
  ${If} $Problem != ""
    MessageBox MB_ICONSTOP|MB_OK "$Problem"
    Abort  ; the page stays, for another folder
  ${EndIf}
FunctionEnd

Function .onInit
  SetShellVarContext all
  ReadRegStr $PreviousFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ; A folder given with /D= that NSIS finds unusable (a file where a folder should be, no such
  ; drive) would silently become the default folder: it is refused here instead, with why.
  System::Call 'kernel32::GetCommandLineW() w .r0'
  ${StrStr} $1 $0 " /D="
  ${If} $1 != ""
    StrCpy $1 $1 "" 4
    StrCpy $2 $1 1 -1
    ${If} $2 == "\"
      StrCpy $1 $1 -1
    ${EndIf}
    ${If} $1 != $INSTDIR
      StrCpy $INSTDIR $1
      Call CheckFolder
      ${If} $Problem == ""
        StrCpy $Problem "No se puede instalar en $1: no es una carpeta válida. No se ha instalado nada."
      ${EndIf}
      !insertmacro Refuse
    ${EndIf}
  ${EndIf}
FunctionEnd

; ---- Installing ----------------------------------------------------------------------

; The files the installation puts in the folder, each with one macro call; NIVELEX.DBF only
; when $InstallLevels is 1.
!macro ForEachInstalledFile MACRO
  !insertmacro ${MACRO} "${PRODUCT}.exe"
  !insertmacro ${MACRO} "transvelor.exe"
  !insertmacro ${MACRO} "${README}"
  !insertmacro ${MACRO} "${UNINSTALLER}"
  ${If} $InstallLevels == 1
    !insertmacro ${MACRO} "NIVELEX.DBF"
  ${EndIf}
!macroend

; Moves a file that is in the folder aside, into the staging folder's "anterior".
!macro MoveOldAside NAME
  ${If} ${FileExists} "$INSTDIR\${NAME}"
    ClearErrors
    Rename "$INSTDIR\${NAME}" "$Stage\anterior\${NAME}"
    ${If} ${Errors}
      StrCpy $Problem "No se puede sustituir $INSTDIR\${NAME}: puede que esté abierto (cierre TransVelorOrtelia y Velorim y vuelva a instalar). No se ha cambiado nada."
      Goto undo
    ${EndIf}
  ${EndIf}
!macroend

; Moves a new file from the staging folder's "nuevo" into the folder.
!macro MoveNewIn NAME
  ClearErrors
  Rename "$Stage\nuevo\${NAME}" "$INSTDIR\${NAME}"
  ${If} ${Errors}
    StrCpy $Problem "No se puede escribir $INSTDIR\${NAME}. No se ha cambiado nada."
    Goto undo
  ${EndIf}
!macroend

; Puts a file back as it was: the new one (moved in) out, the old one (moved aside) back.
!macro PutBack NAME
  ${IfNot} ${FileExists} "$Stage\nuevo\${NAME}"
    Delete "$INSTDIR\${NAME}"
  ${EndIf}
  ${If} ${FileExists} "$Stage\anterior\${NAME}"
    Rename "$Stage\anterior\${NAME}" "$INSTDIR\${NAME}"
  ${EndIf}
!macroend

Section "TransVelorOrtelia"
  SetShellVarContext all
  ; A silent installation has no directory page: the folder is checked here.
  Call CheckFolder
  ${If} $Problem != ""
    !insertmacro Refuse
  ${EndIf}

  ; NIVELEX.DBF: installed when the folder has none; an earlier installation's, still as it
  ; was installed, is replaced; one from elsewhere, or changed since, stays as it is.
  StrCpy $InstallLevels 1
  ${If} ${FileExists} "$INSTDIR\NIVELEX.DBF"
    StrCpy $InstallLevels 0
    ${If} $PreviousFolder == $INSTDIR
      ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "NivelexInstalado"
      GetFileTime "$INSTDIR\NIVELEX.DBF" $1 $2
      ${If} $0 == "$1 $2"
        StrCpy $InstallLevels 1
      ${EndIf}
    ${EndIf}
  ${EndIf}

  ; Every new file is written first into a staging folder inside the chosen one; the files
  ; then change places. A failure at any point puts back what was there.
  CreateDirectory "$INSTDIR"
  StrCpy $Stage "$INSTDIR\${STAGING}"
  RMDir /r "$Stage"
  CreateDirectory "$Stage\anterior"
  SetOutPath "$Stage\nuevo"
  ClearErrors
  File "${STAGE}\${PRODUCT}.exe"
  File "${STAGE}\transvelor.exe"
  File "${STAGE}\${README}"
  File "${STAGE}\NIVELEX.DBF"
  WriteUninstaller "$Stage\nuevo\${UNINSTALLER}"
  ${If} ${Errors}
    StrCpy $Problem "No se pueden escribir los archivos en $INSTDIR (¿está llena la unidad?). No se ha cambiado nada."
    Goto undo
  ${EndIf}
  !insertmacro ForEachInstalledFile MoveOldAside
  !insertmacro ForEachInstalledFile MoveNewIn
  SetOutPath "$INSTDIR"
  RMDir /r /REBOOTOK "$Stage"

  ; An earlier installation in another folder is removed, by its own uninstaller, as it
  ; would remove itself: only what it installed.
  ${If} $PreviousFolder != ""
  ${AndIf} $PreviousFolder != $INSTDIR
  ${AndIf} ${FileExists} "$PreviousFolder\${UNINSTALLER}"
    DetailPrint "Se quita la instalación anterior de $PreviousFolder"
    ExecWait '"$PreviousFolder\${UNINSTALLER}" /S _?=$PreviousFolder'
    Delete "$PreviousFolder\${UNINSTALLER}"
    RMDir "$PreviousFolder"
  ${EndIf}

  CreateShortCut "${SHORTCUT}" "$INSTDIR\${PRODUCT}.exe" "" "$INSTDIR\${PRODUCT}.exe" 0 \
    SW_SHOWNORMAL "" "Exportar e importar datos entre Velorim y Ortelia"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  ${If} $InstallLevels == 1
    GetFileTime "$INSTDIR\NIVELEX.DBF" $1 $2
    WriteRegStr HKLM "${UNINSTALL_KEY}" "NivelexInstalado" "$1 $2"
  ${Else}
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "NivelexInstalado"
  ${EndIf}
  Return

undo:
  SetOutPath "$INSTDIR"
  !insertmacro ForEachInstalledFile PutBack
  RMDir /r "$Stage"
  ; The folder itself, when the installation made it and it is empty again.
  RMDir "$INSTDIR"
  !insertmacro Refuse
SectionEnd

; ---- Uninstalling --------------------------------------------------------------------

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  Delete /REBOOTOK "$INSTDIR\${PRODUCT}.exe"
  Delete /REBOOTOK "$INSTDIR\transvelor.exe"
  Delete "$INSTDIR\${README}"
  ; NIVELEX.DBF only when it is the one installed, unchanged since.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "NivelexInstalado"
    ClearErrors
    GetFileTime "$INSTDIR\NIVELEX.DBF" $2 $3
    ${IfNot} ${Errors}
    ${AndIf} $1 == "$2 $3"
      Delete "$INSTDIR\NIVELEX.DBF"
    ${EndIf}
    Delete "${SHORTCUT}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only when nothing else is left in it.
  RMDir "$INSTDIR"
SectionEnd
