#!/usr/bin/env python3
"""Background page counting of a document of about a thousand pages (the
generated 5 MB RTF), against LibreOffice printing the same RTF to PDF
(soffice --headless --convert-to pdf) in the same run. Our figure is the count
itself, as the status bar runs it: a copy of the loaded document laid out with
the print geometry. Target: at most a tenth of LibreOffice's time.

usage: bench/pagecount_bench.py [runs]"""
import os
import re
import shutil
import statistics
import subprocess
import sys

from common import ROOT, generated_rtf, run_once, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
soffice = shutil.which('soffice')
if not soffice:
    sys.exit('soffice is not installed (apt-get install libreoffice-writer-nogui)')
tool = os.path.join(ROOT, 'build', 'bin', 'quillora_pagecount_bench')

work = scratch('pagecount')
profile = 'file://' + os.path.join(work, 'lo-profile')
src = generated_rtf(5_000_000, 5)
lo_cmd = [soffice, f'-env:UserInstallation={profile}', '--headless', '--convert-to', 'pdf', '--outdir', work, src]
run_once(lo_cmd)  # LibreOffice builds its profile on the first start

ours, lo = [], []
pages = 0
for _ in range(runs):
    out = subprocess.run([tool, src, '1'], check=True, capture_output=True, text=True).stdout.split()
    pages, count_s = int(out[0]), float(out[1])
    ours.append(count_s)
    lo.append(run_once(lo_cmd)[0])
info = subprocess.run(['pdfinfo', os.path.join(work, os.path.basename(src)[:-4] + '.pdf')],
                      capture_output=True, text=True).stdout
lo_pages = int(re.search(r'Pages:\s+(\d+)', info).group(1))
o, a = statistics.median(ours), statistics.median(lo)
ratio = o / a
print(f"{'workload':40} {'ours':>8} {'LO':>8} {'ratio':>6}  result")
print(f"count pages, 5 MB RTF ({pages} / LO {lo_pages} pages)   {o:7.2f}s {a:7.2f}s {ratio:6.3f}  "
      f"{'ok' if ratio <= 0.1 else 'MISSED'} (target <= 0.1x)")
print(f'median of {runs} runs each')
sys.exit(0 if ratio <= 0.1 else 1)
