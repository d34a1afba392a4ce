#!/usr/bin/env bash
# The browser test in Firefox ESR (tests/web_browser.sh).
exec bash "$(dirname "$0")/web_browser.sh" "$1" firefox
