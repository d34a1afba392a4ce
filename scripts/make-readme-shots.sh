#!/usr/bin/env bash
# Makes the README's pictures with the headless harness: docs/menu.png (the main menu),
# docs/drill-question.png (a 9-2 type question, waiting for Return) and docs/drill-answer.png
# (the same question answered, with the praise ring) and docs/explanation.png (the sixth
# explanation page with its worked example). The clock is fixed, so the pictures come
# out the same on every run. Usage: scripts/make-readme-shots.sh [BUILD_DIR] (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILE9_WINDOW=OFF >/dev/null
fi
cmake --build "$build" --target tile9-replay >/dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cat >"$out/script.txt" <<'SCRIPT'
wait 0.5
shot menu
# GRPH+2 starts the 9-2 type drill; its first question is up after the one-second calibration.
grph 2
wait 2
shot question
# Return: the tiles slide out (7.5 s), the answer is drawn, beeps, ring, beeps, 5 s pause.
key Return
wait 11
shot answer
# ESC back to the menu; GRPH+P opens the explanation pages; five keys lead to page 6, whose
# worked example is complete after its three pauses.
key Esc
wait 0.5
grph P
wait 0.5
type 12345
wait 12
shot explanation
quit
SCRIPT
"$build/tile9-replay" "$out/script.txt" --out "$out" --clock 10:00:00

mkdir -p docs
cp "$out/menu.png" docs/menu.png
cp "$out/question.png" docs/drill-question.png
cp "$out/answer.png" docs/drill-answer.png
cp "$out/explanation.png" docs/explanation.png
echo "wrote docs/menu.png, docs/drill-question.png, docs/drill-answer.png and docs/explanation.png"
