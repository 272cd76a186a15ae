#!/usr/bin/env bash
# Checks that Windows programs import only DLLs that every Windows system has: a
# program linked against a MinGW runtime DLL (libstdc++, libgcc, winpthread) would run
# under Wine, which finds them on this machine, and fail on a Windows machine.
#
#   tools/check-windows-imports.sh PROGRAM.exe...
set -euo pipefail

system_dlls='kernel32|user32|gdi32|advapi32|msvcrt|ucrtbase|winspool\.drv|shell32|ole32|oleaut32'
system_dlls="^($system_dlls|ws2_32|bcrypt|ntdll|api-ms-win-[a-z0-9-]+)(\.dll)?\$"
objdump=x86_64-w64-mingw32-objdump
status=0
for program in "$@"; do
    imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' |
        sort -u)
    if [ -z "$imports" ]; then
        echo "FAIL: $program: no imports found (not a Windows program?)"
        status=1
        continue
    fi
    foreign=$(grep -Ev "$system_dlls" <<<"$imports" || true)
    if [ -n "$foreign" ]; then
        echo "FAIL: $(basename "$program") imports DLLs a Windows system lacks: $(echo $foreign)"
        status=1
    else
        echo "ok: $(basename "$program") imports only $(echo $imports)"
    fi
done
exit $status
