// The plug-in's side of the script's framing in Node: one request object
// out, then bytes read until they parse as one whole reply object. Requests
// go one at a time on one kept connection.
import net from 'node:net';

const TIMEOUT_MS = 20000;

function connect(port) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => resolve(socket));
    socket.once('error', reject);
  });
}

export async function scriptTransport(port) {
  const socket = await connect(port);
  socket.setEncoding('utf8');
  let queue = Promise.resolve();
  let waiting = null;
  let buffer = '';
  socket.on('data', (chunk) => {
    buffer += chunk;
    if (!waiting) return;
    try {
      const reply = JSON.parse(buffer);
      buffer = '';
      const done = waiting;
      waiting = null;
      done.resolve(reply);
    } catch {
      // not whole yet
    }
  });
  const fail = (error) => { if (waiting) { waiting.reject(error); waiting = null; } };
  socket.on('error', fail);
  socket.on('close', () => fail(new Error('The script closed the connection.')));

  function exchange(type, params) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => fail(new Error(`No reply to ${type}`)), TIMEOUT_MS);
      waiting = {
        resolve: (value) => { clearTimeout(timer); resolve(value); },
        reject: (error) => { clearTimeout(timer); reject(error); },
      };
      socket.write(JSON.stringify({ type, params }));
    });
  }

  // {ok, error, result}, as liveCommand answers; null when nothing came.
  function send(type, params = {}) {
    const answer = queue.then(() => exchange(type, params)).then(
      (reply) => (reply?.status === 'success'
        ? { ok: true, error: '', result: reply.result }
        : { ok: false, error: String(reply?.message ?? ''), result: null }),
      () => null,
    );
    queue = answer.then(() => undefined);
    return answer;
  }

  return { send, close: () => socket.end() };
}
