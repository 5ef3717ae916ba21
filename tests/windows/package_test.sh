#!/bin/sh
# package_test.sh BUILD_DIR OBJDUMP WORK: the Windows zip (cpack -G ZIP) holds
# what a Windows user and a host program need, its programs ask Windows for
# nothing but system libraries and the engine, and trimlet.exe runs from the
# unpacked folder under Wine ($WINE) with the settings beside it.
set -eu
build=$1 objdump=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work" >/dev/null
zip=$(ls "$work"/Trimlet-*-windows-x64.zip)
(cd "$work" && cmake -E tar xf "$zip")
folder=$(ls -d "$work"/Trimlet-*-windows-x64/)
for file in trimlet.exe Trimlet.dll cfg.xml Trimcore.html README.txt include/trimlet.h lib/Trimlet.lib lib/Trimlet.def; do
  [ -f "$folder/$file" ] || fail "the package has no $file"
done

# The MinGW run-time is inside the programs: no libstdc++, libgcc or
# winpthread DLL is asked for.
for program in trimlet.exe Trimlet.dll; do
  "$objdump" -p "$folder/$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | while read -r dll; do
    case $(echo "$dll" | tr 'A-Z' 'a-z') in
      kernel32.dll | msvcrt.dll | shell32.dll | user32.dll | advapi32.dll | trimlet.dll) ;;
      *) fail "$program needs $dll, which Windows does not have" ;;
    esac
  done
done
"$objdump" -p "$folder/Trimlet.dll" | grep -q '\] Trimify$' || fail "Trimlet.dll does not export Trimify"

out=$(printf '<p>  a  </p>\r\n' | "$WINE" "$folder/trimlet.exe" -)
[ "$out" = "<p> a</p>" ] || fail "trimlet.exe from the package printed: $out"
"$WINE" "$folder/trimlet.exe" --help | grep -q "This build has no --verify" || fail "--help does not say that --verify is missing"
rm -rf "$work"
