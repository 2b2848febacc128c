// The fake Live as a child process, one per suite, and its control port: the
// producer's own edits (rename, add, move, delete tracks) and what tests read.
import { spawn } from 'node:child_process';
import net from 'node:net';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../..');
const hostProgram = path.join(root, 'live/tests/fake_live/fake_live_host.py');

export const fixturePath = (name) => path.join(root, 'live/tests/fake_live/sets', name);

function launch(args) {
  const child = spawn('python3', ['-B', hostProgram, ...args], {
    env: { ...process.env, TESSIVA_LIVE_PORT: '0', PYTHONDONTWRITEBYTECODE: '1' },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    const found = {};
    const lines = readline.createInterface({ input: child.stdout });
    lines.on('line', (line) => {
      if (line === 'ready') resolve({ child, found });
      const [key, value] = line.split('=');
      if (value) found[key] = Number(value);
    });
    child.on('exit', (code) => reject(new Error(`The fake Live ended with ${code} before it was ready.`)));
  });
}

// One op at a time: {op, ...keys} out, one answer line back; a refused op throws.
export function controlClient(port) {
  const socket = net.connect(port, '127.0.0.1');
  const lines = readline.createInterface({ input: socket });
  const pending = [];
  lines.on('line', (line) => pending.shift()?.(JSON.parse(line)));
  let queue = Promise.resolve();
  const op = (name, keys = {}) => {
    const answer = queue.then(() => new Promise((resolve) => {
      pending.push(resolve);
      socket.write(`${JSON.stringify({ op: name, ...keys })}\n`);
    })).then((reply) => {
      if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
      return reply;
    });
    queue = answer.catch(() => undefined);
    return answer;
  };
  return { op, close: () => socket.end() };
}

export async function startFakeLive({ set, tickMs = 20 } = {}) {
  const args = ['--tick-ms', String(tickMs)];
  if (set) args.push('--set', set);
  const { child, found } = await launch(args);
  const control = controlClient(found.TESSIVA_FAKE_CONTROL_PORT);
  return {
    scriptPort: found.TESSIVA_LIVE_PORT,
    controlPort: found.TESSIVA_FAKE_CONTROL_PORT,
    op: control.op,
    async stop() {
      control.close();
      if (child.exitCode !== null) return;
      const ended = new Promise((resolve) => child.once('exit', resolve));
      child.kill();
      await ended;
    },
  };
}
