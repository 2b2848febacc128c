// A stand-in for the script that keeps every command and answers from a
// table: replies[type] is a value, or (params, calls) → value; a thrown
// error becomes an error reply. Object results carry track_epoch, as the
// script's do; `epoch` may be moved by the test. Types the table lacks are
// "Unknown command: <type>" (a script without remap_tracks, say).
export function commandRecorder(replies = {}, { epoch = 1 } = {}) {
  const calls = [];
  const recorder = {
    calls,
    epoch,
    types: () => calls.map((call) => call.type),
    async send(type, params = {}) {
      calls.push({ type, params: structuredClone(params) });
      if (!Object.hasOwn(replies, type)) return { ok: false, error: `Unknown command: ${type}`, result: null };
      try {
        const entry = replies[type];
        let result = typeof entry === 'function' ? await entry(params, calls) : structuredClone(entry);
        if (result !== null && typeof result === 'object' && !Array.isArray(result) && !('track_epoch' in result)) {
          result = { ...result, track_epoch: recorder.epoch };
        }
        return { ok: true, error: '', result };
      } catch (error) {
        return { ok: false, error: error instanceof Error ? error.message : String(error), result: null };
      }
    },
  };
  return recorder;
}
