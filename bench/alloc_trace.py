#!/usr/bin/env python3
"""Groups and names the allocations traced by bench_game.

    BENCH_ALLOC_TRACE=1 build/release/bench/bench_game --benchmark_filter=SteadyState 2>trace.txt
    bench/alloc_trace.py build/release/bench/bench_game trace.txt

Prints each distinct call stack once, most frequent first, with the count.
"""
import collections
import re
import subprocess
import sys

exe, trace = sys.argv[1], sys.argv[2]
depth = int(sys.argv[3]) if len(sys.argv) > 3 else 16
blocks = open(trace).read().split('--- allocation of ')[1:]
stacks = collections.Counter()
sizes = collections.defaultdict(list)
for block in blocks:
    lines = block.strip().split('\n')
    size = lines[0].split()[0]
    frames = []
    for line in lines[1:]:
        m = re.match(r'(.*)\((.*)\)\[(0x[0-9a-f]+)\]', line)
        if not m:
            continue
        obj, sym, _ = m.groups()
        off = re.search(r'\+(0x[0-9a-f]+)$', sym)
        frames.append((obj, sym, off.group(1) if off and '+' == sym[:1] else None))
    # Skip the counter and operator new themselves.
    frames = frames[2:2 + depth]
    key = tuple(frames)
    stacks[key] += 1
    sizes[key].append(size)

offsets = sorted({f[2] for key in stacks for f in key if f[2] and exe.endswith(f[0].split('/')[-1])})
names = {}
if offsets:
    out = subprocess.run(['addr2line', '-Cfpe', exe, *offsets], capture_output=True, text=True).stdout.split('\n')
    names = dict(zip(offsets, (o.split(' at ')[0] for o in out)))
print(f'{len(blocks)} allocations, {len(stacks)} distinct stacks')
for key, count in stacks.most_common():
    print(f'===== {count}x, bytes {",".join(sorted(set(sizes[key])))}')
    for obj, sym, off in key:
        print('   ', names.get(off) if off in names else f'{obj.split("/")[-1]} {sym}')
