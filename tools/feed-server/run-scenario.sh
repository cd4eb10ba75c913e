#!/bin/sh
# Plays an online scenario against the local feed server:
#
#   run-scenario.sh FEED_SERVER PANCAKE SCENARIO [FEED_ROOT]
#
# starts FEED_SERVER on a free loopback port (serving FEED_ROOT, by default the sample feed next
# to this script), runs PANCAKE headless on that feed with the scenario and a trace in
# out/NAME-trace.jsonl (relative to the working directory, like the scenario's screenshots), then
# stops the server. The exit code is the game's.
set -eu

if [ $# -lt 3 ]; then
    echo "usage: $0 FEED_SERVER PANCAKE SCENARIO [FEED_ROOT]" >&2
    exit 2
fi
server=$1
pancake=$2
scenario=$3
root=${4:-$(dirname "$0")/sample}
name=$(basename "$scenario" .txt)

address_file=$(mktemp)
"$server" --port 0 --root "$root" --quiet >"$address_file" &
server_pid=$!
cleanup() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    rm -f "$address_file"
}
trap cleanup EXIT INT TERM

address=
for _ in $(seq 200); do
    address=$(sed -n 's/^feed-server: \(http:.*\)$/\1/p' "$address_file")
    [ -n "$address" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$address" ]; then
    echo "$0: the feed server did not start" >&2
    exit 1
fi
echo "$0: feed at $address"

mkdir -p out
status=0
"$pancake" --headless --seed 1 --feed "$address" --scenario "$scenario" \
    --trace "out/$name-trace.jsonl" || status=$?
exit $status
