// A stand-in for the project's files behind the per-set working key: a set
// location that tests move, a record of each set's stored harmony, and writes
// that read the record when they start and store it when they finish, as a
// read-modify-write of tessiva.json does. With `hold`, each read and write
// waits until the test releases it.
export function memorySetFiles({ location = null, stored = {}, hold = false } = {}) {
  let current = location;
  const listeners = new Set();
  const sets = new Map(Object.entries(stored));
  const pending = [];
  const reads = [];
  const writes = [];
  const wait = () => (hold ? new Promise((resolve) => pending.push(resolve)) : Promise.resolve());
  return {
    sets,
    reads,
    writes,
    pending,
    location: () => current,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    locate(next) {
      current = next;
      for (const listener of [...listeners]) listener(next);
    },
    async read(at) {
      reads.push(at.name);
      await wait();
      return sets.has(at.name) ? sets.get(at.name) : null;
    },
    async write(at, harmony) {
      writes.push([at.name, harmony]);
      const file = new Map(sets);
      await wait();
      file.set(at.name, harmony);
      sets.clear();
      for (const [name, value] of file) sets.set(name, value);
      return true;
    },
    // Lets the newest waiting read or write go on: with two writes in flight
    // the later one finishes first, the order that loses a save.
    releaseNewest() {
      pending.pop()?.();
    },
  };
}
