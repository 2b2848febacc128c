// The working key each Live set remembers in the tessiva.json beside it,
// behind one seam (`files`): where the open set is, and how its entry is read
// and written. Reads and saves take turns, so a later save never loses to an
// earlier one that finishes after it, and a read sees every save before it.
import { currentProject, subscribeProject } from '../project/projectLocation.js';
import { readSetHarmony, writeSetHarmony } from '../project/setFile.js';

export const projectSetFiles = Object.freeze({
  location: currentProject,
  subscribe: subscribeProject,
  read: readSetHarmony,
  write: writeSetHarmony,
});

const known = (location) => Boolean(location?.folder) && Boolean(location?.name);
const sameSet = (a, b) => known(a) && known(b) && a.folder === b.folder && a.name === b.name;

export function createSetWorkingKey(initialFiles) {
  let files = initialFiles;
  let queue = Promise.resolve();
  const inTurn = (step) => {
    const run = queue.then(step).catch(() => null);
    queue = run;
    return run;
  };

  return {
    // Saves into the set open now; by its turn another set may be open, whose
    // file must not get this set's entry (the native side writes only the
    // open set's folder), so it is then skipped.
    save(harmony) {
      const location = files.location();
      if (!known(location)) return Promise.resolve(false);
      return inTurn(() => (sameSet(files.location(), location) ? files.write(location, harmony) : false));
    },

    // Reads the set's stored key each time a set becomes known or another one
    // is located, and hands it over unless the user changed the key meanwhile
    // (`changes` counts those) or the set changed again. Answers the unsubscribe.
    follow(changes, onLoaded) {
      let last = null;
      const load = (location) => {
        if (!known(location)) {
          last = null;
          return;
        }
        if (sameSet(location, last)) return;
        last = location;
        const before = changes();
        inTurn(async () => {
          const stored = await files.read(location);
          if (changes() === before && sameSet(files.location(), location)) onLoaded(stored);
        });
      };
      load(files.location());
      return files.subscribe(load);
    },

    // Swaps the files (a test's double); answers the function that puts them back.
    replaceFiles(next) {
      const before = files;
      files = next;
      return () => {
        files = before;
      };
    },

    // Settles once every read and save asked so far is done.
    idle: () => queue.then(() => undefined),
  };
}

export const setWorkingKeyFiles = createSetWorkingKey(projectSetFiles);
