// The chat's files through the page's project calls: the set located once
// when the page does not know it yet, files read and written in its folder.
import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import { loadJuceHelper } from '../bridge/nativeBridge.js';
import { installScriptedBackend } from '../testing/scriptedBackend.js';
import { projectChatFiles } from './chatFiles.js';
import { resetProjectForTests } from './projectLocation.js';

let scripted;
let folder;
beforeAll(async () => {
  scripted = installScriptedBackend({
    morvProject: ({ action, file, text }) => {
      if (action === 'locate') return { name: 'Night Drive', folder, how: 'log' };
      if (action === 'read') return { ok: true, text: `read ${file}` };
      if (action === 'write') return { ok: text !== '' };
      return { ok: false, error: `Unknown action: ${action}` };
    },
  });
  await loadJuceHelper();
});
afterAll(() => scripted.remove());
beforeEach(() => {
  resetProjectForTests();
  scripted.calls.length = 0;
});

it('locates the set once, then reads and writes in its folder', async () => {
  folder = '/home/you/Music/Night Drive Project';
  expect(await projectChatFiles.locate()).toMatchObject({ name: 'Night Drive', folder });
  expect(await projectChatFiles.locate()).toMatchObject({ name: 'Night Drive' });
  expect(await projectChatFiles.read('chats/Night Drive - Chat.json')).toBe('read chats/Night Drive - Chat.json');
  expect(await projectChatFiles.write('chats/Night Drive - Chat.md', '# Chat')).toBe(true);
  expect(scripted.callsOf('morvProject').map((call) => call.params[0])).toEqual([
    { action: 'locate' },
    { action: 'read', scope: 'project', file: 'chats/Night Drive - Chat.json' },
    { action: 'write', scope: 'project', file: 'chats/Night Drive - Chat.md', text: '# Chat' },
  ]);
});

it('knows no folder for an unsaved set, so nothing is kept beside it', async () => {
  folder = '';
  expect(await projectChatFiles.locate()).toBeNull();
  expect(await projectChatFiles.write('chats/x.json', '{}')).toBe(false);
});
