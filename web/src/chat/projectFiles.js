// A chat's files beside the set: "chats/<set> - <chat>.<extension>", through
// whichever project files the view was given (project/chatFiles.js by default).
export const chatFileName = (files, location, chatFile, extension) =>
  `chats/${files.cleanFileName(location.name)} - ${files.cleanFileName(chatFile)}.${extension}`;
