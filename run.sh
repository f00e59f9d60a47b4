#!/usr/bin/env bash
# Installs what is missing, builds, and starts Keelmark with the arguments given, which are the
# program's own command line, for example:
#   ./run.sh open="club.blw"
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/bootstrap.sh"
exec "$here/build/bin/keelmark" "$@"
