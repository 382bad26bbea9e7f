#!/bin/bash
# The install step of `make run` and `make test` (scripts/deps.sh), run against stand-in
# dpkg-query, apt-get, sudo and id programs on a PATH that holds nothing else but links to the
# few real tools the script needs, so that "no sudo" really has none and nothing is installed.
# Usage: deps_test.sh <path of deps.sh>
set -u
script=$(realpath "$1")
bash_bin=$(command -v bash)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0

# make_bin <dir> <with sudo: 0|1>
make_bin() {
    local bin=$1
    mkdir -p "$bin"
    for tool in awk grep mktemp rm tail cat; do
        ln -s "$(command -v "$tool")" "$bin/$tool"
    done
    # dpkg-query -W -f=FORMAT NAME...: knows the names listed in $STATE with their status,
    # reports the others as unknown and then exits 1, as the real one does.
    cat >"$bin/dpkg-query" <<STANDIN
#!$bash_bin
echo "dpkg-query" >>"\$CALLS"
shift 2
printf '%s\\n' "\$@" >"\$ASKED"
status=0
for name in "\$@"; do
    line=\$(grep -m1 "^\$name " "\$STATE")
    if [ -n "\$line" ]; then
        echo "\$line"
    elif [ "\$ALL_INSTALLED" = 1 ]; then
        echo "\$name installed"
    else
        echo "dpkg-query: no packages found matching \$name" >&2
        status=1
    fi
done
exit \$status
STANDIN
    cat >"$bin/apt-get" <<STANDIN
#!$bash_bin
echo "apt-get \$*" >>"\$CALLS"
echo "Reading package lists..."
if [ "\$1" = update ] && [ "\$FAIL" = update ]; then
    echo "E: The repository is not signed." >&2
    exit 100
fi
if [ "\$1" = install ] && [ "\$FAIL" = install ]; then
    echo "E: Unable to locate package libgmock-dev" >&2
    exit 100
fi
exit 0
STANDIN
    cat >"$bin/id" <<STANDIN
#!$bash_bin
echo "\$FAKE_UID"
STANDIN
    if [ "$2" = 1 ]; then
        cat >"$bin/sudo" <<STANDIN
#!$bash_bin
echo "sudo \$*" >>"\$CALLS"
exec "\$@"
STANDIN
    fi
    chmod +x "$bin"/*
}

# case <name> <state lines> <all installed 0|1> <uid> <sudo 0|1> <fail: -|update|install>
#      <expected status: 0|1> <expected: packages to install, "-" for no install, "*" for all>
#      [the script's argument]
run_case() {
    local name=$1 state=$2 all=$3 uid=$4 with_sudo=$5 fail=$6 want_status=$7 want=$8 arg=${9:-}
    local dir="$work/$name" problems=()
    mkdir -p "$dir"
    make_bin "$dir/bin" "$with_sudo"
    printf '%b' "$state" >"$dir/state"
    : >"$dir/calls"
    env -i PATH="$dir/bin" CALLS="$dir/calls" ASKED="$dir/asked" STATE="$dir/state" ALL_INSTALLED="$all" \
        FAKE_UID="$uid" FAIL="$fail" "$bash_bin" "$script" $arg >"$dir/out" 2>"$dir/err"
    local status=$?

    # Every name the script asked about, from its one package query.
    local asked
    asked=$(cat "$dir/asked" 2>/dev/null)
    local queries
    queries=$(grep -c '^dpkg-query' "$dir/calls")
    [ "$queries" = 1 ] || problems+=("$queries package queries, not 1")
    [ "$status" = "$want_status" ] || problems+=("status $status, expected $want_status")

    local expected=""
    if [ "$want" = "*" ]; then
        # All that are not installed according to the state.
        for p in $asked; do
            grep -q "^$p installed\$" "$dir/state" || expected+="$p "
        done
    elif [ "$want" != "-" ]; then
        expected="$want "
    fi
    expected=${expected% }

    local install_call
    install_call=$(grep '^apt-get install' "$dir/calls" | sed 's/^apt-get install -y -qq //')
    if [ "$want_status" = 0 ]; then
        [ "$install_call" = "$expected" ] || problems+=("installed '$install_call', expected '$expected'")
        if [ -z "$expected" ]; then
            [ ! -s "$dir/out" ] && [ ! -s "$dir/err" ] || problems+=("printed something with nothing to do")
            ! grep -q '^apt-get\|^sudo' "$dir/calls" || problems+=("called the package tool with nothing to do")
        else
            [ "$(cat "$dir/out")" = "Installing: $expected" ] ||
                problems+=("said '$(cat "$dir/out")' instead of one line naming the packages")
        fi
    else
        local lines
        lines=$(grep -c . "$dir/err")
        [ "$lines" = 1 ] || problems+=("$lines lines of error, expected 1")
        for p in $expected; do
            grep -q -- "$p" "$dir/err" || problems+=("error does not name $p")
        done
    fi
    if [ "$uid" != 0 ] && [ "$with_sudo" = 1 ] && [ -n "$expected" ]; then
        grep -q "^sudo apt-get install" "$dir/calls" || problems+=("installed without sudo while not root")
    fi
    if [ "$uid" = 0 ]; then
        ! grep -q '^sudo' "$dir/calls" || problems+=("used sudo as root")
    fi
    case "$name" in
    no-sudo) ! grep -q '^apt-get' "$dir/calls" || problems+=("ran apt-get without being root")
             grep -qi 'sudo' "$dir/err" || problems+=("error does not say sudo is missing") ;;
    install-fails) grep -q 'Unable to locate package' "$dir/err" || problems+=("error hides the tool's reason") ;;
    update-fails) grep -q 'not signed' "$dir/err" || problems+=("error hides the tool's reason") ;;
    clang-only-for-fuzz) ! grep -q '^clang' "$dir/asked" || problems+=("asked for clang without fuzz") ;;
    esac

    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok   $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name"
        for p in "${problems[@]}"; do echo "     $p"; done
        echo "     stdout: $(cat "$dir/out")"
        echo "     stderr: $(cat "$dir/err")"
        failed=$((failed + 1))
    fi
}

some='cmake installed\ng++ installed\nqt6-base-dev installed\nffmpeg installed\n'
# libgtest-dev removed with its configuration left: dpkg still knows it.
config='libgtest-dev config-files\nlibgmock-dev config-files\n'

#        name            state            all uid   sudo fail    status packages
run_case nothing-installed ''             0   0     0    -       0      '*'
run_case some-installed  "$some"          0   0     0    -       0      '*'
run_case config-files-left "$config"      1   0     0    -       0      'libgtest-dev libgmock-dev'
run_case all-installed   ''               1   0     0    -       0      -
run_case all-installed-no-root ''         1   1000  0    -       0      -
run_case not-root-sudo   "$some"          0   1000  1    -       0      '*'
run_case no-sudo         "$some"          0   1000  0    -       1      '*'
run_case install-fails   "$some"          0   0     0    install 1      '*'
run_case update-fails    "$some"          0   0     0    update  1      '*'
# clang and its runtimes are asked for by `make fuzz` alone.
clang='clang-14 config-files\nlibclang-rt-14-dev config-files\nllvm-14 config-files\n'
run_case clang-only-for-fuzz "$clang"     1   0     0    -       0      -
run_case fuzz-adds-clang "$clang"         1   0     0    -       0      'clang-14 libclang-rt-14-dev llvm-14' fuzz

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
