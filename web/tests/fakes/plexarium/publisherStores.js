// The two stores the fake publisher writes through: {list, read, write,
// remove} over the in-memory folders, or over the real folders under a HOME
// (written to "<file>.tmp" and renamed, as the sibling would).
import fs from 'node:fs/promises';
import path from 'node:path';

export function memoryStore(exchange) {
  return {
    list: async (folder) => [...exchange.folders[folder].keys()],
    read: async (folder, file) => exchange.folders[folder].get(file) ?? null,
    write: async (folder, file, text) => { exchange.folders[folder].set(file, text); },
    remove: async (folder, file) => { exchange.folders[folder].delete(file); },
  };
}

export const exchangeRoot = (home) => path.join(home, '.config', 'Morvenix', 'Plexarium');

export function folderStore(home) {
  const at = (folder, file = '') => path.join(exchangeRoot(home), folder, file);
  return {
    list: async (folder) => fs.readdir(at(folder)).catch(() => []),
    read: async (folder, file) => fs.readFile(at(folder, file), 'utf8').catch(() => null),
    async write(folder, file, text) {
      await fs.mkdir(at(folder), { recursive: true });
      await fs.writeFile(at(folder, `${file}.tmp`), text);
      await fs.rename(at(folder, `${file}.tmp`), at(folder, file));
    },
    remove: async (folder, file) => fs.rm(at(folder, file), { force: true }),
  };
}
