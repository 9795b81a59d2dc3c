#!/usr/bin/env python3
"""Typing latency in the editor: key press to repaint near the start, the middle
and the end of each document, word wrap on, in a 1000 x 700 window:
  - a 5 MB RTF document and a 100,000-line plain text;
  - one paragraph without line ends of 20,000, 100,000 and 1,000,000 characters
    of words, and one of 1,000,000 characters without any break opportunity
    (as minified files and base64 blocks are);
  - a 5 MB RTF of paragraphs and tables nested in tables;
  - 5 MB pasted into the middle of a paragraph, as plain text and as RTF: the
    paste, its undo (one step) and its redo, each until repainted.
Targets: under 16 ms at the 99th percentile everywhere, a 1,000,000-character
paragraph opened in under 0.3 s, a paste and its undo well under a second.
(No outside anchor: the targets are absolute.)

usage: bench/typing_bench.py [keys] [case-filter]"""
import os
import random
import re
import subprocess
import sys

from common import QUILLORA, SHARED, generated_rtf, licence_texts_words, scratch

keys = sys.argv[1] if len(sys.argv) > 1 else '60'
only = sys.argv[2] if len(sys.argv) > 2 else ''
tool = os.path.join(os.path.dirname(QUILLORA), 'quillora_typing_bench')
inputs = scratch('inputs')


def licence_words(seed):
    words = licence_texts_words(r"[A-Za-z][A-Za-z'-]*[.,;:]?|[0-9]+")
    rng = random.Random(seed)
    start = rng.randrange(len(words))
    i = start
    while True:
        yield words[i % len(words)]
        i += 1


def generated(name, make):
    path = os.path.join(inputs, name)
    if not os.path.exists(path):
        with open(path + '.part', 'w', encoding='utf-8', newline='') as f:
            f.write(make())
        os.replace(path + '.part', path)
    return path


def paragraph_of_words(chars, seed=19):
    out, size = [], 0
    for w in licence_words(seed):
        if size + len(w) + 1 > chars:
            break
        out.append(w)
        size += len(w) + 1
    return ' '.join(out)


def unbreakable(chars, seed=19):
    # Letters and digits only: no break opportunity anywhere in the run.
    rng = random.Random(seed)
    alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'
    return ''.join(rng.choice(alphabet) for _ in range(chars))


def plain_paragraphs(chars, seed=23):
    out, size, line = [], 0, []
    rng = random.Random(seed)
    length = rng.randint(40, 900)
    for w in licence_words(seed):
        if size >= chars:
            break
        line.append(w)
        size += len(w) + 1
        length -= len(w) + 1
        if length <= 0:
            out.append(' '.join(line))
            line, length = [], rng.randint(40, 900)
    out.append(' '.join(line))
    return '\n'.join(out)


def rtf_text(words, n):
    return ' '.join(next(words) for _ in range(n)).replace('\\', '\\\\').replace('{', '\\{').replace('}', '\\}')


def nested_tables_rtf(size, seed=29):
    """Paragraphs, and every few paragraphs a table whose cells hold tables."""
    rng = random.Random(seed)
    words = licence_words(seed)
    parts = ['{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\f0\\fs24\n']
    total = len(parts[0])
    n = 0
    while total < size:
        if n % 6 == 5:
            cells = []
            for _ in range(2):  # outer cells of one row
                inner = ''
                for _ in range(rng.randint(1, 3)):  # inner rows
                    inner += ('\\pard\\intbl\\itap2 ' + rtf_text(words, rng.randint(3, 12)) + '\\nestcell '
                              + rtf_text(words, rng.randint(3, 12)) + '\\nestcell '
                              '{\\*\\nesttableprops\\trowd\\trgaph60\\cellx2000\\cellx4000\\nestrow}'
                              '{\\nonesttables\\par}\n')
                cells.append('\\pard\\intbl\\itap1 ' + rtf_text(words, rng.randint(4, 20)) + '\\par\n' + inner
                             + '\\pard\\intbl\\itap1 ' + rtf_text(words, rng.randint(2, 8)) + '\\cell\n')
            chunk = ''.join(cells) + '\\trowd\\trgaph108\\cellx4500\\cellx9000\\row\\pard\n'
        else:
            chunk = '\\pard ' + rtf_text(words, rng.randint(20, 160)) + '\\par\n'
        parts.append(chunk)
        total += len(chunk)
        n += 1
    parts.append('}\n')
    return ''.join(parts)


lines = os.path.join(inputs, 'lines-100000.txt')
if not os.path.exists(lines):
    subprocess.run([sys.executable, os.path.join(SHARED, 'gen_lines.py'), '100000', lines], check=True,
                   stdout=subprocess.DEVNULL)
words20k = generated('paragraph-words-20000.txt', lambda: paragraph_of_words(20_000))
cases = [
    ('5 MB RTF', [generated_rtf(5_000_000, 5)]),
    ('100,000 lines', [lines]),
    ('paragraph of 20,000 characters of words', [words20k]),
    ('paragraph of 100,000 characters of words',
     [generated('paragraph-words-100000.txt', lambda: paragraph_of_words(100_000))]),
    ('paragraph of 1,000,000 characters of words',
     [generated('paragraph-words-1000000.txt', lambda: paragraph_of_words(1_000_000))]),
    ('paragraph of 1,000,000 characters, no break opportunity',
     [generated('paragraph-unbreakable-1000000.txt', lambda: unbreakable(1_000_000))]),
    ('5 MB RTF with nested tables', [generated('nested-tables-5000000.rtf', lambda: nested_tables_rtf(5_000_000))]),
    ('5 MB of plain text pasted into a paragraph',
     ['--paste', generated('paste-5000000.txt', lambda: plain_paragraphs(5_000_000)), words20k]),
    ('5 MB of RTF pasted into a paragraph', ['--paste', generated_rtf(5_000_000, 5), words20k]),
]
env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get('QT_QPA_PLATFORM', 'offscreen'))
code = 0
for label, args in cases:
    if only and only not in label:
        continue
    print(f'{label}:')
    out = subprocess.run([tool] + args + [keys], env=env, capture_output=True, text=True)
    print(out.stdout + out.stderr, end='')
    code |= out.returncode != 0 or 'MISSED' in out.stdout
    opened = re.search(r'opened in (\d+) ms', out.stdout)
    if '1,000,000' in label and opened and int(opened.group(1)) >= 300:
        print('open target < 300 ms MISSED')
        code = 1
    paste = re.search(r'in (\d+) ms; undone in (\d+) step\(s\), (\d+) ms', out.stdout)
    if paste and (int(paste.group(1)) >= 1000 or int(paste.group(3)) >= 1000 or paste.group(2) != '1'):
        print('paste target (one step, each under a second) MISSED')
        code = 1
sys.exit(code)
