// The tessivaPlexarium native function over folders kept in memory, as strict
// as the plug-in's: the three folders, plain ".json" names, whole writes.
// Pass its call to plexariumFiles; folders are Maps of name → text.
const FOLDERS = ['live', 'snapshots', 'requests'];
const fine = (file) => typeof file === 'string' && file.endsWith('.json') && !/[/\\:]/.test(file) && !file.includes('..') && file.length <= 200;

export function memoryExchange() {
  const folders = Object.fromEntries(FOLDERS.map((name) => [name, new Map()]));
  const calls = [];
  async function call(options = {}) {
    calls.push(options);
    const { action = '', folder = '', file = '', text = '' } = options;
    const files = folders[folder];
    if (!FOLDERS.includes(folder)) return { ok: false, error: 'No such Plexarium folder' };
    if (action === 'list') return { ok: true, files: [...files.keys()].filter((name) => name.toLowerCase().endsWith('.json')) };
    if (!fine(file)) return { ok: false, error: 'Not a Plexarium file name' };
    if (action === 'read') return { ok: true, text: files.has(file) ? files.get(file) : undefined };
    if (action === 'write') {
      files.set(file, String(text));
      return { ok: true };
    }
    if (action === 'remove') {
      files.delete(file);
      return { ok: true };
    }
    return { ok: false, error: `Unknown action: ${action}` };
  }
  return { call, folders, calls };
}
