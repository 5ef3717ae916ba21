#!/usr/bin/env bash
# Prints the first fenced block of the given language in the README's
# section "Use it from code", as it stands there.
# Usage: readme_example.sh README LANGUAGE
set -euo pipefail
awk -v lang="$2" '
  /^## / { inside = ($0 == "## Use it from code") }
  inside && !done && $0 == "```" lang { copying = 1; next }
  copying && $0 == "```" { copying = 0; done = 1 }
  copying { print }
' "$1"
