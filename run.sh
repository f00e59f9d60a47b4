#!/usr/bin/env bash
# Installs what is missing, builds, and starts Keelmark with the arguments given, which are the
# program's own command line, for example:
#   ./run.sh open="club.blw"
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# KMHelper shows the user each workbook in Calc: the user's set-up installs the Calc with a window.
KM_CALC_PACKAGE=libreoffice-calc "$here/tools/bootstrap.sh"
exec "$here/build/bin/keelmark" "$@"
