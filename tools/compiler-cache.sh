# Sourced by the build scripts with $root set to the source tree: a compiler cache, where the machine
# has one, makes a fresh clone build in a fraction of the time. Sets $launcher to the CMake options
# that use it (empty without ccache).
launcher=()
if command -v ccache >/dev/null; then
    # The base folder makes the cached objects of one clone serve another.
    export CCACHE_BASEDIR="$root"
    # The build folder's own path stays out of the hash (it is only in the debug information), so
    # that a clone in another folder finds the objects of this one.
    export CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
