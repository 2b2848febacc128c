// The song's beats per bar, read from Live (4/4 when Live does not say).
import { beatsPerBarOfLive } from './signature.js';

export async function songBeatsPerBar(cmd) {
  try {
    return beatsPerBarOfLive(await cmd('get_session_info', {}));
  } catch {
    return 4;
  }
}
