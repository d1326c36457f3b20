#!/usr/bin/env bash
# Pictures of the program's windows on a virtual X server (Xvfb):
# - the main window after a search at 1600x1000 and 1366x768 (filling the
#   screen, and at 1366x768 also a smaller window, not maximised);
# - with --all, every window built so far at 1366x768: each with a visit
#   loaded by its picture tool (tests/*/*_shot), and every registered
#   window as it opens (windows_shot, in windows/registered/);
# - with --guide, only the pictures of the clerk's guide (docs/using.md) at
#   1366x768, into docs/images unless a folder is given (guideshot).
#   scripts/screenshots.sh [--all] [output folder] [search text]
#   scripts/screenshots.sh --guide [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
if [ "${1:-}" = "--guide" ]; then
    out="${2:-docs/images}"
    cmake --preset dev >/dev/null
    cmake --build --preset dev --target guideshot -j"${JOBS:-2}"
    xvfb-run -a -s "-screen 0 1366x768x24" build/dev/tools/screenshot/guideshot "$out"
    ls -1 "$out"/*.png
    exit 0
fi
if [ "${1:-}" = "--all" ]; then
    all=1
    shift
fi
out="${1:-build/screenshots}"
text="${2:-SANTOS}"
mkdir -p "$out"
cmake --preset dev >/dev/null
jobs="${JOBS:-2}"
cmake --build --preset dev --target searchshot -j"$jobs"
shot=build/dev/tools/screenshot/searchshot
xvfb-run -a -s "-screen 0 1600x1000x24" "$shot" "$out/main-1600x1000.png" "$text"
xvfb-run -a -s "-screen 0 1366x768x24" "$shot" "$out/main-1366x768.png" "$text"
xvfb-run -a -s "-screen 0 1366x768x24" "$shot" "$out/main-1366x768-window.png" "$text" --window 1100x620
if [ "$all" = 1 ]; then
    # Every picture tool, so none of them stops compiling unnoticed.
    cmake --build --preset dev -j"$jobs" --target shots
    bin() { find build/dev/tests -type f -name "$1" -perm -u+x | head -1; }
    small() { xvfb-run -a -s "-screen 0 1366x768x24" "$@"; }
    w="$out/windows"
    mkdir -p "$w"
    small "$(bin login_shot)" "$w/login.png"
    small "$(bin login_shot)" "$w/login-postgresql.png" \
        "host=dbserver.hospital.example port=5432 dbname=zeva_receivables user=zeva_owner password=*** sslmode=require"
    small "$(bin mainwin_shot)" DEFAULT "$w/main-menu.png"
    small "$(bin mainwin_shot)" DEFAULT "$w/main-reports.png" reports
    small "$(bin mainwin_shot)" DEFAULT "$w/user-settings.png" settings
    small "$(bin ledger_shot)" 2001 300001 "$w/ledger.png"
    small "$(bin ledger_shot)" 2001 300001 "$w/ledger-certification.png" certification
    small "$(bin ledger_shot)" 2001 300001 "$w/ledger-reports.png" reports
    small "$(bin soa_shot)" 2001 300001 "$w/soa-options.png"
    small "$(bin soa_shot)" 2001 300001 "$w/soa-picker.png" picker
    small "$(bin soa_shot)" 2001 300001 "$w/soa-dates.png" dates
    small "$(bin soa_shot)" 2001 300001 "$w/soa-ludo.png" ludo
    small "$(bin entry_shot)" "$w/charge-entry.png"
    small "$(bin picker_shot)" "$w"
    small "$(bin package_shot)" "$w"
    small "$(bin discount_shot)" "$w/discount.png" "$w/consolidation.png"
    small "$(bin partition_shot)" "$w/partition.png"
    small "$(bin breakdown_shot)" "$w"
    small "$(bin payments_shot)" "$w"
    small "$(bin note_shot)" promissory "$w/promissory.png"
    small "$(bin note_shot)" notice "$w/notice.png"
    small "$(bin note_shot)" third "$w/notice-third.png"
    small "$(bin note_shot)" hint "$w/promissory-hint.png"
    mkdir -p "$w/clerk"
    small "$(bin clerk_shot)" "$w/clerk"
    small "$(bin refund_shot)" "$w"
    small "$(bin loyalty_shot)" "$w/loyalty.png"
    small "$(bin invoicing_shot)" "$w"
    small "$(bin doctor_shot)" "$w/doctor-screen.png" "$w/doctor.png"
    small "$(bin additional_shot)" aging "$w/aging-options.png"
    small "$(bin additional_shot)" unpaid "$w/unpaid-by-invoice.png"
    for c in movement qo upload; do
        small "$(bin option_shot)" "$c" "$w/option-$c.png"
    done
    small "$(bin income_shot)" kqf "$w/income-report-date.png"
    for c in hub hub-commission income quarter month fiscal date date-typed viewer; do
        small "$(bin additional_shot)" "$c" "$w/additional-$c.png"
    done
    for c in payment detailed month; do
        small "$(bin paysum_shot)" "$c" "$w/payment-summary-$c.png"
    done
    for c in charges opdstatus ardetailed slip; do
        small "$(bin receivables_shot)" "$c" "$w/receivables-$c.png"
    done
    # Every registered window as it opens, without a visit handed over.
    small "$(bin windows_shot)" "$w/registered"
    # A box and a viewer opened from a window of its own, under a window
    # manager where one is installed (it decides which window comes forward).
    if command -v openbox >/dev/null; then
        small sh -c 'openbox >/dev/null 2>&1 & sleep 1; "$0" "$1"; s=$?; kill $!; exit $s' \
            "$(bin disbursement_boxes_shot)" "$w"
    else
        small "$(bin disbursement_boxes_shot)" "$w"
    fi
    ls -1 "$w"/*.png
fi
ls -1 "$out"/main-*.png
