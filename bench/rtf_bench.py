#!/usr/bin/env python3
"""quillora --convert-to rtf and --convert-to txt on generated 5 MB and 20 MB RTF
documents, against LibreOffice (soffice --headless --convert-to) on the same
files in the same run. Target: at most a quarter of LibreOffice's time and no
more memory than it.

usage: bench/rtf_bench.py [runs] [sizes...]   (sizes in MB, default 5 20)"""
import os
import shutil
import sys

from common import QUILLORA, generated_rtf, interleaved_with_memory, run_once, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
sizes = [int(x) for x in sys.argv[2:]] or [5, 20]
soffice = shutil.which('soffice')
if not soffice:
    sys.exit('soffice is not installed (apt-get install libreoffice-writer-nogui)')

work = scratch('rtf')
profile = 'file://' + os.path.join(work, 'lo-profile')
ours_out = os.path.join(work, 'ours')
lo_out = os.path.join(work, 'lo')
os.makedirs(ours_out, exist_ok=True)
os.makedirs(lo_out, exist_ok=True)


def lo_cmd(fmt, src):
    return [soffice, f'-env:UserInstallation={profile}', '--headless', '--convert-to', fmt, '--outdir', lo_out, src]


# LibreOffice builds its profile on the first start; that is not part of a conversion.
run_once(lo_cmd('txt', generated_rtf(5_000_000, 5)))

print(f"{'workload':34} {'ours':>8} {'LO':>8} {'ratio':>6}  {'ours MB':>8} {'LO MB':>7}  result")
ok = True
for mb in sizes:
    src = generated_rtf(mb * 1_000_000, mb)
    for fmt in ('txt', 'rtf'):
        ours_t, ours_m, lo_t, lo_m = interleaved_with_memory(
            [QUILLORA, '--convert-to', fmt, '--outdir', ours_out, src], lo_cmd(fmt, src), runs)
        ratio = ours_t / lo_t
        good = ratio <= 0.25 and ours_m <= lo_m
        ok &= good
        print(f"{mb:2d} MB RTF -> {fmt:3} {'':21} {ours_t:7.2f}s {lo_t:7.2f}s {ratio:6.3f}  {ours_m:8.0f} {lo_m:7.0f}  "
              f"{'ok' if good else 'MISSED'} (target <= 0.25x time, <= LO memory)")
print(f'median of {runs} runs each')
sys.exit(0 if ok else 1)
