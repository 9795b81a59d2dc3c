"""Shared helpers for the benchmark scripts: timing of whole commands and the
inputs generated from the shared benchmark data, never kept in the repository."""
import os
import re
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED = os.path.join(ROOT, '..', 'shared', 'bench-data')
QUILLORA = os.environ.get('QUILLORA_BIN', os.path.join(ROOT, 'build', 'bin', 'quillora'))


def licence_texts_words(pattern):
    """The words of the licence texts every Debian system has, in file order."""
    words = []
    root = '/usr/share/common-licenses'
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if os.path.isfile(path):
            with open(path, encoding='utf-8', errors='replace') as f:
                words += re.findall(pattern, f.read())
    return words


def scratch(name):
    path = os.path.join(os.environ.get('BENCH_DIR', '/tmp/quillora-bench'), name)
    os.makedirs(path, exist_ok=True)
    return path


def generated_rtf(size_bytes, seed):
    out = os.path.join(scratch('inputs'), f'gen-{size_bytes}-{seed}.rtf')
    if not os.path.exists(out):
        subprocess.run([sys.executable, os.path.join(SHARED, 'gen_rtf.py'), str(size_bytes), out, str(seed)],
                       check=True, stdout=subprocess.DEVNULL)
    return out


def run_once(cmd, stdout=None):
    """Wall time in seconds and the peak resident size in MB of one run (the
    largest of the process and the descendants it waited for)."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=stdout or subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    err = proc.stderr.read()
    proc.stderr.close()
    if proc.returncode != 0:
        raise subprocess.CalledProcessError(proc.returncode, cmd, stderr=err)
    return elapsed, usage.ru_maxrss / 1024.0


def median_time(cmd, runs, stdout_path=None):
    times = []
    for _ in range(runs):
        if stdout_path:
            with open(stdout_path, 'wb') as f:
                times.append(run_once(cmd, stdout=f)[0])
        else:
            times.append(run_once(cmd)[0])
    return statistics.median(times)


def interleaved_with_memory(ours_cmd, anchor_cmd, runs):
    """Medians of time and of peak memory, ours and the anchor's, run turn about."""
    ours, anchor = [], []
    for _ in range(runs):
        ours.append(run_once(ours_cmd))
        anchor.append(run_once(anchor_cmd))
    med = lambda xs, k: statistics.median(x[k] for x in xs)
    return med(ours, 0), med(ours, 1), med(anchor, 0), med(anchor, 1)


def interleaved(ours_cmd, anchor_cmd, runs, anchor_stdout=None):
    """Medians of our command and the anchor's, run turn about so that drift
    in the machine's speed touches both alike."""
    ours, anchor = [], []
    for _ in range(runs):
        ours.append(run_once(ours_cmd)[0])
        if anchor_stdout:
            with open(anchor_stdout, 'wb') as f:
                anchor.append(run_once(anchor_cmd, stdout=f)[0])
        else:
            anchor.append(run_once(anchor_cmd)[0])
    return statistics.median(ours), statistics.median(anchor)


def report(rows):
    """rows: (workload, ours seconds, anchor name, anchor seconds, target ratio)."""
    print(f"{'workload':44} {'ours':>9} {'anchor':>9} {'ratio':>7}  target")
    worst_ok = True
    for workload, ours, anchor_name, anchor, target in rows:
        ratio = ours / anchor if anchor > 0 else float('inf')
        ok = ratio <= target
        worst_ok &= ok
        print(f"{workload:44} {ours:8.3f}s {anchor:8.3f}s {ratio:6.2f}x  <= {target:.2f}x vs {anchor_name}"
              f" {'ok' if ok else 'MISSED'}")
    return 0 if worst_ok else 1
