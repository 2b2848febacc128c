#!/usr/bin/env python3
"""Launch benchmark of the standalone application under an X server.

Starts the built application N times (after one warm-up start that is not
counted) in a temporary HOME, and for each start measures:
  - launch to first paint: from the exec to the first picture of the window
    that shows the page (the window tool's wait-page);
  - the proportional memory (PSS) of the whole process tree, summed from
    /proc/<pid>/smaps_rollup over the application, its web-view helper and
    WebKit's processes, a few seconds after the page showed.
Prints one line per start, then the median and spread of both, and with
--by-process the memory of each kind of process.

    xvfb-run -a -s "-screen 0 1920x1200x24" plugin/bench/launch_bench.py \\
        --app build/plugin/Tessiva_artefacts/RelWithDebInfo/Standalone/Tessiva \\
        --shot build/plugin/x11_window_shot --runs 9
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def children_of():
    """Maps each pid to the pids whose parent it is."""
    tree = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(stat[stat.rindex(')') + 2:].split()[1])
        tree.setdefault(ppid, []).append(int(entry))
    return tree


def process_tree(root):
    tree, found, todo = children_of(), [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(tree.get(pid, []))
    return found


def pss_kb(pid):
    try:
        with open(f'/proc/{pid}/smaps_rollup') as f:
            for line in f:
                if line.startswith('Pss:'):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def name_of(pid):
    try:
        with open(f'/proc/{pid}/comm') as f:
            return f.read().strip()
    except OSError:
        return '?'


def one_start(args, home, env):
    probe = subprocess.Popen([args.shot, 'wait-page', 'Tessiva', str(args.timeout * 1000)],
                             stdout=subprocess.PIPE, text=True)
    started = time.monotonic()
    log = open(os.path.join(home, 'app.log'), 'a')
    app = subprocess.Popen([args.app], env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        out, _ = probe.communicate(timeout=args.timeout + 5)
        if probe.returncode != 0 or not out.startswith('page '):
            raise RuntimeError(f'the page was not shown within {args.timeout} s (see {home}/app.log)')
        paint = float(out.split()[1]) - started
        time.sleep(args.settle)
        pids = process_tree(app.pid)
        memory = {pid: pss_kb(pid) for pid in pids}
        return paint, memory
    finally:
        subprocess.run([args.shot, 'close', 'Tessiva'], capture_output=True)
        try:
            app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(app.pid, signal.SIGKILL)
            app.wait()
        log.close()


def spread(values):
    values = sorted(values)
    q = statistics.quantiles(values, n=4) if len(values) >= 2 else [values[0]] * 3
    return statistics.median(values), values[0], values[-1], q[2] - q[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--app', required=True, help='the built standalone application')
    parser.add_argument('--shot', required=True, help='the window tool (x11_window_shot)')
    parser.add_argument('--runs', type=int, default=7)
    parser.add_argument('--settle', type=float, default=3.0, help='seconds after the page showed before memory is read')
    parser.add_argument('--timeout', type=int, default=30, help='seconds to wait for the page')
    parser.add_argument('--fresh-home', action='store_true', help='a new HOME for every start (no kept cache)')
    parser.add_argument('--by-process', action='store_true', help='print the memory of each kind of process')
    args = parser.parse_args()
    if not os.environ.get('DISPLAY'):
        sys.exit('No display: run under xvfb-run.')

    holder = subprocess.Popen([args.shot, 'hold'], stdout=subprocess.PIPE, text=True)
    holder.stdout.readline()  # "ready": the window-manager atoms exist
    homes = []

    def environment():
        home = tempfile.mkdtemp(prefix='tessiva-launch-')
        homes.append(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f'{home}/.config', XDG_CACHE_HOME=f'{home}/.cache')
        return home, env

    paints, totals = [], []
    try:
        home, env = environment()
        one_start(args, home, env)  # warm-up: the page cache and settings now exist
        for run in range(args.runs):
            if args.fresh_home:
                home, env = environment()
            paint, memory = one_start(args, home, env)
            total = sum(memory.values()) / 1024
            paints.append(paint * 1000)
            totals.append(total)
            print(f'start {run + 1}: first paint {paint * 1000:7.0f} ms   tree PSS {total:6.1f} MB ({len(memory)} processes)')
            if args.by_process:
                kinds = {}
                for pid, kb in memory.items():
                    kinds[name_of(pid)] = kinds.get(name_of(pid), 0) + kb
                for name, kb in sorted(kinds.items(), key=lambda item: -item[1]):
                    print(f'    {name:24} {kb / 1024:6.1f} MB')
    finally:
        holder.kill()
        for home in homes:
            shutil.rmtree(home, ignore_errors=True)

    for label, unit, values in (('launch to first paint', 'ms', paints), ('process tree PSS', 'MB', totals)):
        median, low, high, iqr = spread(values)
        print(f'{label:22} median {median:7.1f} {unit}   min {low:7.1f}   max {high:7.1f}   IQR {iqr:6.1f}   ({len(values)} starts)')


if __name__ == '__main__':
    main()
