#!/bin/sh
# make, also on a system that has none yet: as root on Debian, the packages
# the targets need (make among them on a minimal system) are installed first;
# otherwise every missing one is named at once. Then make runs with the
# arguments given:
#   ./make.sh run     build and start the program
#   ./make.sh test    build and run every test
# The Makefile's targets call ./make.sh --needs TARGET for their own packages.
set -e
cd "$(dirname "$0")"

# The Debian packages each target needs, each with a file that shows it is there.
build="make:/usr/bin/make cmake:/usr/bin/cmake g++:/usr/bin/g++ libncurses-dev:/usr/include/ncursesw/curses.h"
check="$build googletest:/usr/src/googletest libgtest-dev:/usr/include/gtest/gtest.h
  libgmock-dev:/usr/include/gmock/gmock.h"
test="$check tmux:/usr/bin/tmux strace:/usr/bin/strace mandoc:/usr/bin/mandoc"
bench="$build libbenchmark-dev:/usr/include/benchmark/benchmark.h strace:/usr/bin/strace"
deb="$build build-essential:/usr/share/build-essential/list debhelper:/usr/bin/dh
  dpkg-dev:/usr/bin/dpkg-buildpackage"

needs() {
  case "$1" in
    check) echo "$check" ;;
    test) echo "$test" ;;
    bench) echo "$bench" ;;
    deb) echo "$deb" ;;
    clean | uninstall) echo "make:/usr/bin/make" ;;
    *) echo "$build" ;;
  esac
}

# The packages of the targets given that are missing, each named once.
missing() {
  [ $# -gt 0 ] || set -- build
  list=""
  for target in "$@"; do
    for need in $(needs "$target"); do
      case " $list " in *" ${need%%:*} "*) continue ;; esac
      [ -e "${need#*:}" ] || list="$list ${need%%:*}"
    done
  done
  echo $list
}

# As root, installs the missing packages of the targets given; otherwise names
# them all and stops.
install_missing() {
  packages=$(missing "$@")
  [ -n "$packages" ] || return 0
  if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "Missing Debian packages: $packages" >&2
    echo "Install them with: sudo apt-get install --no-install-recommends $packages" >&2
    exit 1
  fi
  echo "Installing: $packages"
  export DEBIAN_FRONTEND=noninteractive
  # A fresh root has no package lists yet.
  apt-get install -y --no-install-recommends $packages ||
    { apt-get update && apt-get install -y --no-install-recommends $packages; }
}

if [ "$1" = --needs ]; then
  shift
  install_missing "$@"
  exit 0
fi
command -v make >/dev/null 2>&1 || install_missing $(for a in "$@"; do case "$a" in -* | *=*) ;; *) echo "$a" ;; esac; done)
exec make "$@"
