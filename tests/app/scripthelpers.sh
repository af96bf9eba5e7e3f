# Shared by the shell tests of the real binary; sourced, not run.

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
