#!/bin/sh
# jar with every entry dated SOURCE_DATE_EPOCH (given as the second argument), so the same
# classes make the same archive on every build. CMake's add_jar calls "jar -cf ARCHIVE FILE...";
# jar takes --date only in its long form, so that call is written out long.
#   jar_with_fixed_date.sh JAR EPOCH -cf ARCHIVE FILE...
set -eu
jar=$1
epoch=$2
shift 2
if [ "${1:-}" != "-cf" ] || [ $# -lt 2 ]; then
  echo "jar_with_fixed_date.sh: expected -cf ARCHIVE FILE..., not: $*" >&2
  exit 2
fi
archive=$2
shift 2
exec "$jar" --create --file="$archive" --date="$(date -u -d "@$epoch" +%Y-%m-%dT%H:%M:%SZ)" "$@"
