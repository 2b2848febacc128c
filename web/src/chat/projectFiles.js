// A chat's files beside the set: "chats/<set> - <chat>.<extension>", through
// whichever project files the view was given (project/chatFiles.js by default).
// Files for a chat that keeps nothing beside a set: no folder is ever known.
export const noProjectFiles = Object.freeze({
  locate: async () => null,
  read: async () => null,
  write: async () => false,
  notes: async () => '',
  cleanFileName: (text) => text,
});

export const chatFileName = (files, location, chatFile, extension) =>
  `chats/${files.cleanFileName(location.name)} - ${files.cleanFileName(chatFile)}.${extension}`;
