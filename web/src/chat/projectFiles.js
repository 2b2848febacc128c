// The chat's one way to the open set's folder: where the set is, its files,
// the producer's notes for a turn, and the file-name cleaner. The page's
// project files are not part of this build yet, so by default no folder is
// ever known; tests and the project side hand the view another one.
export const noProjectFiles = Object.freeze({
  // {name, folder} of the open set (located when not known yet), or null.
  locate: async () => null,
  // The text of a file in the set's folder, or null.
  read: async () => null,
  // Writes a file in the set's folder whole; whether it was written.
  write: async () => false,
  // The producer's notes for the turn's context, or ''.
  notes: async () => '',
  cleanFileName: (text) => text,
});

export const chatFileName = (files, location, chatFile, extension) =>
  `chats/${files.cleanFileName(location.name)} - ${files.cleanFileName(chatFile)}.${extension}`;
