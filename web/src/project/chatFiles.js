// The open set's folder as the chat keeps its files there: the set located
// when the page does not know it yet, its files under ".morvenix", the
// producer's notes for a turn.
import { cleanFileName, currentProject, locateProject, projectNotesContext, readProjectFile, writeProjectFile } from './projectLocation.js';

export const projectChatFiles = Object.freeze({
  locate: async () => {
    const location = currentProject() ?? (await locateProject());
    return location !== null && location.folder !== '' ? location : null;
  },
  read: (file) => readProjectFile('project', file),
  write: (file, text) => writeProjectFile('project', file, text),
  notes: () => projectNotesContext(),
  cleanFileName,
});
