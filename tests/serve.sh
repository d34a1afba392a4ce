#!/usr/bin/env bash
# The page's server against malformed, climbing and unserved requests, and its compressed
# files (tests/serve_test.mjs).
set -uo pipefail
command -v node >/dev/null 2>&1 ||
  { echo "FAIL: node is not installed: scripts/install-deps.sh --web brings it" >&2; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-serve.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
node "$(dirname "$0")/serve_test.mjs" "$WORK"
