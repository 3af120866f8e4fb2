#!/usr/bin/env bash
# Runs one test command with its own temporary HOME and XDG folders and the dummy SDL
# drivers, so no test ever touches the real user folders; the folder goes afterwards.
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/mervatil-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/data" "$tmp/runtime" "$tmp/cache"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/runtime" XDG_CACHE_HOME="$tmp/cache"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export MERVATIL_TEST_TMP="$tmp"
"$@"
