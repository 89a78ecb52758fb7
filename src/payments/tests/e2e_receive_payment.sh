#!/bin/sh
# A collector's payment in a real window: under Xvfb, the county program opens
# "&Receive Payment" from its menu by the keyboard, the date, bill number, payor,
# check number are typed, Accept is pressed with its access key, the message is
# answered, and the receipt row is read back with sqlite3.
#
#   e2e_receive_payment.sh PROGRAM SETUP-TOOL
# Exit 77 (skipped) when the program, the tools or the display server are missing.
set -eu
program=$1
setup=$2
skip() { echo "skipped: $*"; exit 77; }
[ -x "$program" ] || skip "$program is not built"
[ -x "$setup" ] || skip "$setup is not built"
for tool in xvfb-run xdotool sqlite3; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
grep -q "Receive Full Payment" "$program" || skip "$program does not carry the payment form"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ODBCINI="$work/odbc.ini"
"$setup" --edition R --folder "$work" --bills 5 >/dev/null
db="$work/Taxcoll-R.mdb"

# One bill of known amounts (money is stored in ten-thousandths, dates as ISO text):
# face 160.00 in the period between 04/30/2019 and 07/01/2019.
zero=""
for c in County DCounty PCounty C1Face DC1Face PC1Face C2Face DC2Face PC2Face Twp DTwp PTwp \
         S1Face DS1Face PS1Face S2Face DS2Face PS2Face S3Face DS3Face PS3Face; do
    zero="$zero${zero:+, }$c = 0"
done
sqlite3 "$db" "update TCMaster set $zero;
update TCMaster set County = 1000000, DCounty = 980000, PCounty = 1100000, Twp = 500000, DTwp = 490000,
    PTwp = 550000, S1Face = 100000, DS1Face = 98000, PS1Face = 110000, Name = 'SMITH JOHN', PayFlag = ' '
    where BillNo = '    1';
update Millfile set DiscDate = '2019-04-30', PenDate = '2019-07-01', Tolerance = 50000;
update TCReceiptNum set ReceiptNum = 17;"

cat > "$work/drive.sh" <<'DRIVE'
#!/bin/sh
set -eu
program=$1
log=$2
"$program" >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wait_for() { # name pattern, seconds
    i=0
    while [ $i -lt $(( $2 * 10 )) ]; do
        w=$(xdotool search --name "$1" 2>/dev/null | head -n 1) && [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
        i=$((i + 1))
    done
    echo "no window named $1" >&2
    return 1
}
main=$(wait_for '^2019 ' 90)
xdotool windowfocus --sync "$main"
sleep 0.5
xdotool key --delay 150 alt+p r
sleep 1
# The date received box has the focus with today's date: replace it.
xdotool key End
xdotool key --repeat 10 --delay 30 BackSpace
xdotool type --delay 40 "05/15/2019"
xdotool key Tab
xdotool type --delay 40 "1"
xdotool key Tab
sleep 0.5
xdotool type --delay 40 "o"
xdotool key Tab
xdotool type --delay 40 "c"
xdotool key Tab
# The total due stays proposed as the amount.
xdotool key Tab
xdotool key alt+a
box=$(wait_for '^Receive Payment$' 30)
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 0.5
DRIVE
# A real X window: the test run itself may have set the offscreen platform.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1200x24" sh "$work/drive.sh" "$program" "$work/program.log" ||
    { cat "$work/program.log"; exit 1; }

today=$(date +%Y%m%d)
row=$(sqlite3 -separator '|' "$db" "select Recnum, BillNo, RDate, County, DCounty, Twp, S1Face, Overage, Refund,
    Payor, Checknum, PayFlag, DisbNum from TCReceipt")
expected="${today}0017|    1|2019-05-15|1000000|0|500000|100000|0|0|SMITH JOHN|CASH|F|      "
if [ "$row" != "$expected" ]; then
    echo "receipt row:  [$row]"
    echo "expected:     [$expected]"
    exit 1
fi
flags=$(sqlite3 "$db" "select PayFlag from TCMaster where BillNo = '    1'; select ReceiptNum from TCReceiptNum")
[ "$(echo $flags)" = "F 18" ] || { echo "bill flag and counter: $flags"; exit 1; }
echo "receipt ${today}0017 recorded"
