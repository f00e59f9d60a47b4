#!/usr/bin/env bash
# Installs what is missing, builds, and starts Keelmark (arguments are passed on: ./run.sh club.blw).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/bootstrap.sh"
exec "$here/build/bin/keelmark" "$@"
