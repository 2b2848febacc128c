// Envelope requests within the Remote Script's limit of 1 MiB a request
// (counted in characters): dense lanes at their caps can pass it together.
export const REQUEST_LIMIT = 1024 * 1024;
export const REQUEST_BUDGET = REQUEST_LIMIT - 64 * 1024; // room for the rest of the request

export const requestSize = (type, params) => JSON.stringify({ type, params }).length;

// The lanes in as few set_clip_envelope requests as fit, in order; a lane is never split.
export function envelopeBatches(clipParams, lanes, budget = REQUEST_BUDGET) {
  const batches = [];
  let current = [];
  let size = requestSize('set_clip_envelope', { ...clipParams, envelopes: [], clear: true });
  const base = size;
  for (const lane of lanes) {
    const own = JSON.stringify(lane).length + 1;
    if (current.length > 0 && size + own > budget) {
      batches.push(current);
      current = [];
      size = base;
    }
    current.push(lane);
    size += own;
  }
  if (current.length > 0) batches.push(current);
  return batches;
}

// Writes the lanes into the clip, clearing each lane's envelope first; the replies' written lists joined.
export async function writeEnvelopes(cmd, clipParams, lanes) {
  const written = [];
  let last = null;
  for (const envelopes of envelopeBatches(clipParams, lanes)) {
    last = await cmd('set_clip_envelope', { ...clipParams, envelopes, clear: true });
    if (Array.isArray(last?.written)) written.push(...last.written);
  }
  return { written, reply: last };
}
