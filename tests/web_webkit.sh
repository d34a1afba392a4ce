#!/usr/bin/env bash
# The browser test in WebKitGTK, the engine of Safari (tests/web_browser.sh).
exec bash "$(dirname "$0")/web_browser.sh" "$1" webkit
