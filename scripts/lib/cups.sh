# shellcheck shell=bash
# Sourced (after xvfb.sh or procs.sh) by tests that print on a real print queue.
#   start_cups DIR   starts a CUPS server of the test's own: its settings, spool and logs in DIR, a local
#                    socket and no network. It has one printer, "Pommlet-PDF", the default: cups-pdf with
#                    its own driver (A4, 300 dpi, no margins), writing each page it prints as a PDF file in
#                    DIR/pdf. It exports CUPS_SERVER, so that the programs started afterwards print there.
#   stop_cups        ends the server (and whatever it still runs) and removes the printer's settings
#                    file; call it before remove_work.
#   printed_pdf      waits until a job more has ended than the last time it was asked, and none is
#                    left, and sets printed to the path of the one PDF in DIR/pdf; fails when there is
#                    none or more than one.
#   check_printed_page PDF W H DPI
#                    checks that the page holds one rectangle of board green, W x H printer pixels of
#                    DPI, at its top-left corner, and nothing else; says what it found when not.
# cups-pdf runs as root and reads its settings only from /etc/cups, so the printer gets a settings file
# of its own there, named after DIR, for as long as the server runs. Without root none of this is
# possible: cups_possible says whether it is.
cups_pdf_conf=""
cups_pid=""
cups_dir=""
# How many jobs had ended when printed_pdf last found one more.
cups_jobs_ended=0
printed=""

cups_possible() {
  [ "$(id -u)" -eq 0 ] && [ -w /etc/cups ] && command -v cupsd >/dev/null 2>&1 &&
    [ -x /usr/lib/cups/backend/cups-pdf ] && [ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ]
}

start_cups() {
  local dir="$1" name
  name="pommlet-test-$(md5sum <<<"$dir" | cut -c1-12)"
  mkdir -p "$dir/etc/ppd" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/pdf" "$dir/tmp" "$dir/cups-pdf"
  # The filters run as CUPS's own user: they read and write what the server hands them here, so they
  # must pass through the test's folder too.
  chmod o+x "$(dirname "$dir")"
  chmod 755 "$dir" "$dir/spool"
  chmod 1777 "$dir/tmp" "$dir/pdf"
  cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
SystemGroup root
EOF
  cat >"$dir/etc/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel info
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cups_pdf_conf="/etc/cups/cups-pdf-$name.conf"
  cat >"$cups_pdf_conf" <<EOF
Out $dir/pdf
AnonDirName $dir/pdf
Spool $dir/cups-pdf
Log $dir/log
EOF
  cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  cups_pid=$!
  started "$cups_pid"
  export CUPS_SERVER="$dir/cups.sock"
  cups_jobs_ended=0
  wait_until 'lpstat -r >/dev/null 2>&1' 100 || { echo "CUPS did not start:" >&2; cat "$dir/log/"* >&2; return 1; }
  # lpadmin warns that drivers are on their way out of CUPS; cups-pdf still comes with one. A server that
  # has just started may still refuse (seen once on a loaded machine, the server answering lpstat): the
  # printer is asked for again for up to 5 s, and what lpadmin said last is shown when it never comes.
  local tries=50
  until lpadmin -p Pommlet-PDF -E -v "cups-pdf:/$name" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    >"$dir/log/lpadmin.out" 2>&1 && lpadmin -d Pommlet-PDF >>"$dir/log/lpadmin.out" 2>&1; do
    tries=$((tries - 1))
    if [ "$tries" -eq 0 ]; then
      echo "the PDF printer could not be added:" >&2
      grep -v 'deprecated' "$dir/log/lpadmin.out" >&2
      return 1
    fi
    sleep 0.1
  done
  cups_dir="$dir"
}

stop_cups() {
  local status=0
  if [ -n "$cups_pid" ]; then end_process "$cups_pid" || status=1; fi
  cups_pid=""
  if [ -n "$cups_pdf_conf" ]; then rm -f "$cups_pdf_conf" || status=1; fi
  cups_pdf_conf=""
  return "$status"
}

# Whether no job is left and one more has ended than the last time (counted then).
cups_jobs_done() {
  local ended
  ended="$(lpstat -W completed -o 2>/dev/null | wc -l)"
  if [ -n "$(lpstat -W not-completed -o 2>/dev/null)" ] || [ "$ended" -le "$cups_jobs_ended" ]; then return 1; fi
  cups_jobs_ended="$ended"
}

printed_pdf() {
  local pdfs=()
  wait_until cups_jobs_done 300 || { echo "the print job did not end:" >&2; lpstat -W all -o >&2; return 1; }
  mapfile -t pdfs < <(find "$cups_dir/pdf" -name '*.pdf')
  if [ "${#pdfs[@]}" -ne 1 ]; then
    echo "${#pdfs[@]} PDF files were printed, not one:" >&2
    tail -n 30 "$cups_dir/log/error_log" >&2
    return 1
  fi
  # shellcheck disable=SC2034 # read by the test that sources this
  printed="${pdfs[0]}"
}

# Checks a printed page: one page, and on it nothing but one rectangle of board green, W x H printer
# pixels, at the top-left of the printable area (the whole sheet for this printer). DPI is the printer's
# resolution as the program drew for it: the page's corner is read back at it, a printer pixel each, and
# the whole page at 50 dpi for marks anywhere else. Says what it found when it is not so.
check_printed_page() {
  local pdf="$1" w="$2" h="$3" dpi="$4" pages
  pages="$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')"
  [ "$pages" = 1 ] || { echo "the PDF has ${pages:-no} pages, not 1"; return 1; }
  if ! pdftoppm -r "$dpi" -x 0 -y 0 -W $((w + 100)) -H $((h + 100)) -png -singlefile "$pdf" "$pdf.corner" ||
    ! pdftoppm -r 50 -png -singlefile "$pdf" "$pdf.page"; then
    echo "the PDF cannot be read back"
    return 1
  fi
  local bw bh bx by wrong
  IFS='x+' read -r bw bh bx by <<<"$(marks_box "$pdf.corner.png")"
  if [ "$bw $bh $bx $by" != "$w $h 0 0" ]; then
    echo "the marks in the page's corner cover ${bw}x${bh} at $bx,$by, not ${w}x${h} at 0,0"
    return 1
  fi
  wrong="$(convert "$pdf.corner.png" -crop "${w}x${h}+0+0" +repage -fuzz 1% -fill black -opaque '#328232' \
    -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:)"
  [ "$wrong" = 0 ] || { echo "$wrong pixels of the rectangle are not board green"; return 1; }
  # The whole page: its marks no larger than the rectangle (plus the pixel its edges may touch).
  IFS='x+' read -r bw bh bx by <<<"$(marks_box "$pdf.page.png")"
  if [ "$bx $by" != "0 0" ] || [ "$bw" -gt $((w * 50 / dpi + 1)) ] || [ "$bh" -gt $((h * 50 / dpi + 1)) ]; then
    echo "the page has marks over ${bw}x${bh} at $bx,$by (at 50 dpi), beyond the rectangle"
    return 1
  fi
}

# WxH+X+Y of the box around every pixel that is not paper white (a white border first, so that a mark in
# the corner is not taken for the background).
marks_box() {
  local bw bh bx by
  IFS='x+' read -r bw bh bx by <<<"$(convert "$1" -bordercolor white -border 1 -fuzz 1% -format '%@' info:)"
  echo "${bw}x${bh}+$((bx - 1))+$((by - 1))"
}
