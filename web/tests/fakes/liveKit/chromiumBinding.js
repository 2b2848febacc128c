// Routes the page's tessivaLive "command" action to send (a transport's,
// in Node), so the page's own bundle reaches the real script in the fake
// Live. Call before the page loads; other native calls are not answered,
// but for those `natives` adds: the source text of more entries of the
// scripted backend's table (for a whole page: status, settings, chat).
import { installScriptedBackend } from '../../../src/testing/scriptedBackend.js';

export async function bindLiveCommands(page, send, { status = null, natives = '' } = {}) {
  await page.exposeFunction('tessivaKitCommand', (type, params) => send(type, params ?? {}));
  await page.addInitScript({
    content: `window.scripted = (${installScriptedBackend.toString()})({
      tessivaLive: (request) => (request && request.action === 'command'
        ? window.tessivaKitCommand(request.type, request.params).then((a) => (a === null ? null : { ...a, rttMs: 1 }))
        : ${JSON.stringify(status)}),
      ${natives}
    }, { tessivaVersion: ['0.12.0'] });`,
  });
}
