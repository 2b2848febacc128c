// The sibling analyser's exchange files as a small store over the
// tessivaPlexarium native function. Outside the plug-in nothing answers, which
// reads as empty folders; an answer that is not ok fails with its sentence.
import { callNative } from '../../bridge/nativeBridge.js';
import { isObject } from '../../bridge/read.js';
import { UNREACHABLE } from './texts.js';

// call (options) → the function's answer, or null for none.
export function plexariumFiles(call = (options) => callNative('tessivaPlexarium', options)) {
  async function ask(options) {
    const answer = await call(options);
    if (answer === null || answer === undefined) return {};
    if (!isObject(answer) || answer.ok !== true) {
      const error = isObject(answer) && typeof answer.error === 'string' && answer.error ? answer.error : UNREACHABLE;
      throw new Error(error);
    }
    return answer;
  }
  return {
    async list(folder) {
      const { files } = await ask({ action: 'list', folder });
      return Array.isArray(files) ? files.filter((name) => typeof name === 'string') : [];
    },
    async read(folder, file) {
      const { text } = await ask({ action: 'read', folder, file });
      return typeof text === 'string' ? text : null;
    },
    async write(folder, file, text) {
      await ask({ action: 'write', folder, file, text });
    },
    async remove(folder, file) {
      await ask({ action: 'remove', folder, file });
    },
  };
}
