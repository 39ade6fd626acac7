#!/usr/bin/env bash
# Fails when a file under engine/ or game/ includes an SDL, curl or asio header: those live
# behind the engine's interfaces in platform/ only.
root="${1:-.}"
hits=$(grep -rnE '^\s*#\s*include\s*[<"](SDL|SDL2/|curl/|asio|asio/|libsecret/|httplib)' \
       "$root/engine" "$root/game" 2>/dev/null)
if [ -n "$hits" ]; then
    echo "Platform headers included outside platform/:"
    echo "$hits"
    exit 1
fi
exit 0
