#!/usr/bin/env bash
# ./play --web [--port N]: builds the browser build (installing what it needs) and serves it on
# 127.0.0.1, port 8080 unless --port is given. Ctrl-C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] || { echo "play --web: --port needs a number" >&2; exit 2; }
      port="$2"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    --help | -h)
      echo "Usage: ./play --web [--port N]"
      echo "Builds the browser version of Lanes and serves it on http://127.0.0.1:N/ (default 8080)."
      exit 0 ;;
    *) echo "play --web: unknown option '$1' (./play --web --help)" >&2; exit 2 ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "play --web: the port must be a number from 1 to 65535, not '$port'" >&2
  exit 2
fi

scripts/deps.sh web
jobs=$(nproc 2>/dev/null || echo 2)
echo "play: building the browser version (build/web-em; its assets in build/web)"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
exec python3 hosts/web/serve.py --port "$port" --dir build/web-em/site
