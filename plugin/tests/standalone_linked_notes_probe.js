// Run in the page before its own scripts: takes the project files from the
// page's probe hook and does what the chat does with them: locates the set,
// asks for the notes a turn would carry, reads the notes and writes a chat
// file and the notes. Reports each answer as one console line.
window.__tessivaAssistantProbe = async (page) => {
  const report = {};
  try {
    const location = await page.locateProject();
    report.folder = location?.folder ?? null;
    report.notes = await page.projectNotesContext();
    report.read = await page.readProjectFile('project', 'notes.md');
    report.wroteChat = await page.writeProjectFile('project', 'chats/Beat - assistant.json', '{"v":1}');
    report.wroteNotes = await page.writeProjectFile('project', 'notes.md', 'Mine.');
  } catch (error) {
    report.failed = String(error);
  }
  console.log(`tessiva-linked-notes ${JSON.stringify(report)}`);
};
