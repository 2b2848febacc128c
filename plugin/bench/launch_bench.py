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
--by-process the memory of each kind of process. With --baseline, another
build is started in turn with the first and the ratios of the medians are
printed.

With --play-minutes M, each build is instead started once with its test-signal
simulator playing (the saved state turns it on; a null ALSA device runs the
audio callback without sound hardware) and the tree's PSS is printed each
minute for M minutes, to show whether memory stays flat while audio flows.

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


def memory_kb(pid):
    """PSS and private (USS) memory of one process. PSS shares the pages of
    libraries among every process that maps them, other programs' WebKit
    included; the private part is the process's own whatever else runs."""
    values = {}
    try:
        with open(f'/proc/{pid}/smaps_rollup') as f:
            for line in f:
                key, _, rest = line.partition(':')
                if key in ('Pss', 'Private_Clean', 'Private_Dirty'):
                    values[key] = int(rest.split()[0])
    except OSError:
        pass
    return values.get('Pss', 0), values.get('Private_Clean', 0) + values.get('Private_Dirty', 0)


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
        memory = {pid: (name_of(pid),) + memory_kb(pid) for pid in pids}
        return paint, memory
    finally:
        subprocess.run([args.shot, 'close', 'Tessiva'], capture_output=True)
        try:
            app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(app.pid, signal.SIGKILL)
            app.wait()
        log.close()


def play(args, label, path, home, env):
    """One start with the simulator playing; the tree's PSS each minute."""
    with open(os.path.join(home, '.asoundrc'), 'w') as f:
        f.write('pcm.!default {\n    type null\n}\n')
    os.makedirs(os.path.join(home, '.config'), exist_ok=True)
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([sys.executable, os.path.join(here, '..', 'tests', 'standalone_state.py'),
                    os.path.join(home, '.config', 'Tessiva.settings'), str(args.simulate)], check=True)
    probe = subprocess.Popen([args.shot, 'wait-page', 'Tessiva', str(args.timeout * 1000)], stdout=subprocess.PIPE, text=True)
    log = open(os.path.join(home, 'app.log'), 'a')
    # The unpaced audio callback keeps a core busy: nice, as the tests run it.
    app = subprocess.Popen(['nice', '-n', '10', path], env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    figures = []
    try:
        out, _ = probe.communicate(timeout=args.timeout + 5)
        if probe.returncode != 0 or not out.startswith('page '):
            raise RuntimeError(f'the page was not shown within {args.timeout} s (see {home}/app.log)')
        shown = time.monotonic()
        for minute in range(args.play_minutes + 1):
            time.sleep(max(0.0, shown + 60 * minute + args.settle - time.monotonic()))
            memory = {pid: (name_of(pid),) + memory_kb(pid) for pid in process_tree(app.pid)}
            total = sum(pss for _, pss, _ in memory.values()) / 1024
            private = sum(uss for _, _, uss in memory.values()) / 1024
            figures.append(total)
            kinds = {}
            for name, pss, _ in memory.values():
                kinds[name] = kinds.get(name, 0) + pss / 1024
            parts = '  '.join(f'{name} {pss:5.1f}' for name, pss in sorted(kinds.items(), key=lambda item: -item[1]))
            print(f'{label:8} playing {minute:2d} min: tree PSS {total:6.1f} MB   private {private:6.1f} MB   ({parts})',
                  flush=True)
    finally:
        subprocess.run([args.shot, 'close', 'Tessiva'], capture_output=True)
        try:
            app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(app.pid, signal.SIGKILL)
            app.wait()
        log.close()
    print(f'{label:8} over {args.play_minutes} min of audio: first {figures[0]:6.1f} MB   last {figures[-1]:6.1f} MB'
          f'   highest {max(figures):6.1f} MB   growth {figures[-1] - figures[0]:+6.1f} MB', flush=True)


def spread(values):
    values = sorted(values)
    q = statistics.quantiles(values, n=4) if len(values) >= 2 else [values[0]] * 3
    return statistics.median(values), values[0], values[-1], q[2] - q[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--app', required=True, help='the built standalone application')
    parser.add_argument('--baseline', help='another build of it, started in turn with --app; ratios are printed')
    parser.add_argument('--shot', required=True, help='the window tool (x11_window_shot)')
    parser.add_argument('--runs', type=int, default=7)
    parser.add_argument('--settle', type=float, default=3.0, help='seconds after the page showed before memory is read')
    parser.add_argument('--timeout', type=int, default=30, help='seconds to wait for the page')
    parser.add_argument('--fresh-home', action='store_true', help='a new HOME for every start (no kept cache)')
    parser.add_argument('--by-process', action='store_true', help='print the memory of each kind of process')
    parser.add_argument('--play-minutes', type=int, default=0,
                        help='instead: one start per build, the simulator playing, PSS printed each minute')
    parser.add_argument('--simulate', type=int, default=8, help='the simulator mode for --play-minutes (1..8)')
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

    # Builds started in turn, so that what else the machine does weighs on both alike.
    apps = [('baseline', args.baseline)] if args.baseline else []
    apps.append(('app', args.app))
    results = {label: ([], [], []) for label, _ in apps}
    if args.play_minutes > 0:
        try:
            for label, path in apps:
                play(args, label, path, *environment())
        finally:
            holder.kill()
            for home in homes:
                shutil.rmtree(home, ignore_errors=True)
        return
    try:
        places = {}
        for label, path in apps:
            places[label] = environment()
            one_start(argparse.Namespace(**{**vars(args), 'app': path}), *places[label])  # warm-up: settings and caches now exist
        for run in range(args.runs):
            for label, path in apps:
                if args.fresh_home:
                    places[label] = environment()
                paint, memory = one_start(argparse.Namespace(**{**vars(args), 'app': path}), *places[label])
                total = sum(pss for _, pss, _ in memory.values()) / 1024
                private = sum(uss for _, _, uss in memory.values()) / 1024
                for values, value in zip(results[label], (paint * 1000, total, private)):
                    values.append(value)
                print(f'{label:8} start {run + 1}: first paint {paint * 1000:7.0f} ms   tree PSS {total:6.1f} MB'
                      f'   private {private:6.1f} MB ({len(memory)} processes)')
                if args.by_process:
                    kinds = {}
                    for name, pss, uss in memory.values():
                        old = kinds.get(name, (0, 0))
                        kinds[name] = (old[0] + pss, old[1] + uss)
                    for name, (pss, uss) in sorted(kinds.items(), key=lambda item: -item[1][0]):
                        print(f'    {name:24} PSS {pss / 1024:6.1f} MB   private {uss / 1024:6.1f} MB')
    finally:
        holder.kill()
        for home in homes:
            shutil.rmtree(home, ignore_errors=True)

    medians = {}
    for label, _ in apps:
        for name, unit, values in zip(('launch to first paint', 'process tree PSS', 'process tree private'),
                                      ('ms', 'MB', 'MB'), results[label]):
            median, low, high, iqr = spread(values)
            medians[(label, name)] = median
            print(f'{label:8} {name:22} median {median:7.1f} {unit}   min {low:7.1f}   max {high:7.1f}'
                  f'   IQR {iqr:6.1f}   ({len(values)} starts)')
    if args.baseline:
        for name in ('launch to first paint', 'process tree PSS', 'process tree private'):
            print(f'ratio    {name:22} app / baseline {medians[("app", name)] / medians[("baseline", name)]:.2f}')


if __name__ == '__main__':
    main()
