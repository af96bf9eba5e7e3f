# Shared by the shell tests of the real binary; sourced, not run.

# Ends the test as skipped (exit 77) with the reason when a tool it needs is
# missing, except under CI, where a missing tool is a failure.
skip() {
    echo "SKIP: $*"
    [ -n "${CI:-}" ] && exit 1
    exit 77
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Waits up to 5 s for process $1 to end and sets $code to its exit code, or
# to "running". Not in a subshell: only this shell can collect its children.
wait_exit() {
    code=running
    for _ in $(seq 50); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            code=$?
            return
        fi
        sleep 0.1
    done
}

expect_eq() { # expected actual what
    [ "$1" == "$2" ] || fail "$3: expected [$1], got [$2]"
}

# Runs a probe command until it prints the expected text, for at most 10 s.
# The program answers at its own pace; this waits exactly as long as it
# needs and fails (returning 1) with the last text seen.
eventually() { # expected what command...
    local expected=$1 what=$2 actual deadline=$((SECONDS + 10))
    shift 2
    while :; do
        actual=$("$@")
        [ "$actual" == "$expected" ] && return 0
        [ "$SECONDS" -ge "$deadline" ] && break
        sleep 0.05
    done
    fail "$what: expected [$expected], got [$actual]"
    return 1
}
