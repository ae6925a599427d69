#!/bin/sh
# make, also on a system that has none yet: a minimal Debian has no make, so
# as root it is installed first. Then make runs with the arguments given:
#   ./make.sh run     build and start the program
#   ./make.sh test    build and run every test
set -e
cd "$(dirname "$0")"
if ! command -v make >/dev/null 2>&1; then
  if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "make is missing: install it (sudo apt-get install make), then run ./make.sh $*" >&2
    exit 1
  fi
  echo "Installing: make"
  export DEBIAN_FRONTEND=noninteractive
  # A fresh root has no package lists yet.
  apt-get install -y make || { apt-get update && apt-get install -y make; }
fi
exec make "$@"
