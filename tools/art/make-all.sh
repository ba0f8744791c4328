#!/usr/bin/env bash
# Remakes every generated picture of Tribulon: the SVGs under assets/art, the
# application icon and its PNG sizes. Deterministic: the same files every run.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for script in make_titles make_board make_calaca make_answers make_effects make_portraits; do
  echo "== $script"
  python3 "$here/$script.py"
done
"$here/make-icons.sh"
