; The smallest NSIS installer, for the installer-kind test: built once for
; each stub machine it is read for.
;   makensis -DOUTFILE=identity-probe-x86.exe -DTARGET=x86-unicode identity_probe.nsi
Unicode true
Target ${TARGET}
Name "Sentrix Identity Probe"
OutFile "${OUTFILE}"
SilentInstall silent
RequestExecutionLevel user

Section
SectionEnd
