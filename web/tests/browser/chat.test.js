import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { harnessSession } from './harness.js';
import { artefact } from './session.js';

// The chat view in chromium with a turn runner the test drives, the page's
// clock in the test's hands (so "400 ms later" is exact), and morvChat and
// the set's folder kept in the tab's session storage, so that a reload is the
// set opened again.
const here = path.dirname(fileURLToPath(import.meta.url));
const session = harnessSession({
  entry: path.join(here, 'chat', 'harness.jsx'),
  title: 'Chat',
  style: '.harness { height: 640px; max-width: 900px; padding: 16px; }',
});
const page = () => session.page;
const log = () => page().getByRole('log');
const box = () => page().getByRole('textbox', { name: 'Message' });

async function open(query = '') {
  await page().clock.install();
  await page().goto(`${session.server.url}${query}`);
  await box().waitFor();
  await page().clock.runFor(1000);
}

const turn = (i, script) => page().evaluate(script, i);
const emit = (i, message) => page().evaluate(([at, m]) => window.turns[at].emit(m), [i, message]);
const stored = () => page().evaluate(() => JSON.parse(sessionStorage.getItem('harness.state') || 'null'));
const saves = () => page().evaluate(() => window.saves);

async function send(text) {
  const before = await page().evaluate(() => window.turns.length);
  await box().fill(text);
  await box().press('Enter');
  await page().waitForFunction((n) => window.turns.length === n + 1, before);
}

const WRITE = { id: 'w1', track: 1, slot: 1, name: 'Phrygian push', length: 16, notes: [], replace: false, ok: true };

describe('the chat view', () => {
  it('sends, streams a reply with its steps, and saves only once the turn has ended', async () => {
    await open('?folder=1');
    await page().getByText('The Tessiva Assistant reads the set.').waitFor();
    await page().getByRole('group', { name: 'Suggestions' }).getByRole('button', { name: 'Review the clip' }).click();
    expect(await box().inputValue()).toBe('Review the clip');
    await send('A darker pad progression here');
    expect(await box().inputValue()).toBe('');
    const asked = await turn(0, (i) => ({ prompt: window.turns[i].prompt, context: window.turns[i].context, history: window.turns[i].history }));
    expect(asked).toEqual({ prompt: 'A darker pad progression here', context: 'Two tracks.\n\nNotes for this project:\nKeep it dark.', history: { provider: 'anthropic', messages: [] } });
    await log().getByText('A darker pad progression here').waitFor();
    expect(await page().getByRole('button', { name: 'Stop the reply' }).isVisible()).toBe(true);

    await page().clock.runFor(600);
    await log().getByText('Thinking').waitFor();
    await emit(0, { role: 'tool', id: 'call1', text: 'get_set', detail: '{}', status: 'running' });
    await log().getByText('Working…').waitFor();
    expect(await log().getByText('Thinking').count()).toBe(0);
    await emit(0, { role: 'tool', id: 'call1', text: 'get_set', detail: '{}', status: 'done', ms: 84, result: '{"tempo":124}' });
    await emit(0, { role: 'tool', id: 'call2', text: 'chord_progression', detail: '{\n  "track": 1\n}', status: 'failed', ms: 310, result: 'Slot 1 has a clip.' });
    await emit(0, { role: 'tool', id: 'call3', text: 'chord_progression', detail: '{}', status: 'done', ms: 290, result: 'ok', writes: [WRITE] });
    await emit(0, { role: 'assistant', text: 'Wrote **Phrygian push** on Pads.\nNext: Make it darker | A bass under it' });
    await log().getByText('Phrygian push is written').waitFor();
    await page().clock.runFor(2000);
    expect(await saves()).toEqual([{ text: '', duringTurn: false }]);

    await page().evaluate(() => {
      window.turns[0].usage.input += 18_400;
      window.turns[0].usage.output += 640;
      window.turns[0].resolve({ provider: 'anthropic', messages: [{ role: 'user', content: 'A darker pad progression here' }] });
    });
    await log().getByText(/^Claude Opus 5\.5 · \d+\.\ds · 18\.4k in \/ 640 out$/).waitFor();
    expect(await page().evaluate(() => window.wrote)).toBe(1);
    const chips = page().getByRole('group', { name: 'Suggestions' });
    expect(await chips.getByRole('button').allTextContents()).toEqual(['Make it darker', 'A bass under it']);
    expect(await log().getByText('Next:').count()).toBe(0);
    expect(await page().locator('.harness-side').textContent()).toBe('Tessiva Assistant · Claude Opus 5.5: 1 written');

    const steps = log().getByRole('button', { name: /3 steps/ });
    expect(await steps.textContent()).toContain('1 failed');
    expect(await steps.textContent()).toContain('Get set · Chord progression');
    await steps.click();
    await log().getByText('Failed', { exact: true }).waitFor();
    await log().locator('details').nth(1).locator('summary').click();
    await log().getByText('Why').waitFor();
    await page().screenshot({ path: artefact('chat-turn.png'), fullPage: true });

    await page().clock.runFor(500);
    await page().waitForFunction(() => window.saves.length === 2);
    expect((await saves()).every((save) => !save.duringTurn)).toBe(true);
    const chat = await stored();
    expect(chat.messages.map((m) => m.status ?? m.role)).toEqual(['user', 'done', 'failed', 'done', 'assistant']);
    expect(chat.history).toEqual({ provider: 'anthropic', messages: [{ role: 'user', content: 'A darker pad progression here' }] });
    const files = await page().evaluate(() => [...new Set(window.fileWrites)]);
    expect(files).toEqual(['chats/Night- Drive - Tessiva.json', 'chats/Night- Drive - Tessiva.md']);

    await page().context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await log().getByRole('button', { name: 'Copy reply' }).click();
    await log().getByRole('button', { name: 'Copied' }).waitFor();
    expect(await page().evaluate(() => navigator.clipboard.readText())).toBe('Wrote **Phrygian push** on Pads.');
    await page().clock.runFor(2100);
    await log().getByRole('button', { name: 'Copy reply' }).waitFor();
  });

  it('stops in the middle of a step without saving the half-done turn, and retries a failed one', async () => {
    await open();
    await send('Fill into the next bar');
    await emit(0, { role: 'tool', id: 'call9', text: 'drum_fill', detail: '{}', status: 'running' });
    await log().getByText('Working…').waitFor();
    await page().clock.runFor(2000);
    expect(await stored()).toBeNull();
    await page().getByRole('button', { name: 'Stop the reply' }).click();
    await log().getByText('Stopped. Anything already written stays in Live.').waitFor();
    await log().getByText('Stopped', { exact: true }).waitFor();
    expect(await box().evaluate((element) => document.activeElement === element)).toBe(true);
    await page().clock.runFor(500);
    await page().waitForFunction(() => window.saves.length === 2);
    const chat = await stored();
    expect(chat.messages).toEqual([
      { role: 'user', text: 'Fill into the next bar' },
      { role: 'tool', id: 'call9', text: 'drum_fill', detail: '{}', status: 'failed', result: 'Stopped.' },
      { role: 'assistant', text: 'Stopped. Anything already written stays in Live.', meta: 'Stopped' },
    ]);
    expect(chat.history).toEqual({ provider: 'anthropic', messages: [] });

    await send('What is in this set?');
    await turn(1, (i) => window.turns[i].reject('Overloaded: try again in a minute.'));
    await page().getByRole('alert').getByText('Overloaded: try again in a minute.').waitFor();
    await page().getByRole('button', { name: 'Retry' }).click();
    await page().waitForFunction(() => window.turns.length === 3);
    expect(await turn(2, (i) => window.turns[i].prompt)).toBe('What is in this set?');
    expect(await page().getByRole('alert').count()).toBe(0);
    await emit(2, { role: 'assistant', text: 'Two tracks: Kick and Pads.' });
    await turn(2, (i) => window.turns[i].resolve({ provider: 'anthropic', messages: [{ role: 'user', content: 'What is in this set?' }] }));
    await log().getByText(/^Claude Opus 5\.5 · /).waitFor();
    const chips = await page().getByRole('group', { name: 'Suggestions' }).getByRole('button').allTextContents();
    expect(chips).toEqual(['What is in this set?', 'Review the clip', 'Write a darker progression here', 'Fill into the next bar']);
  });

  it('brings the chat back from the state on reload, else from the file, and a new chat saves an empty text and no file', async () => {
    await open('?folder=1');
    await send('Write a darker progression here');
    await emit(0, { role: 'tool', id: 'call1', text: 'chord_progression', detail: '{}', status: 'done', ms: 290, result: 'ok', writes: [WRITE] });
    await emit(0, { role: 'assistant', text: 'Wrote it on Pads.' });
    await turn(0, (i) => window.turns[i].resolve({ provider: 'anthropic', messages: [{ role: 'user', content: 'Write a darker progression here' }] }));
    await log().getByText('Phrygian push is written').waitFor();
    await log().getByRole('button', { name: 'Undo' }).click();
    await log().getByText('Undone. Phrygian push is gone').waitFor();
    expect(await page().getByRole('group', { name: 'Suggestions' }).getByRole('button').allTextContents())
      .toEqual(['Make it darker', 'Another take']);
    await page().clock.runFor(500);
    await page().waitForFunction(() => window.saves.length >= 2);

    await page().reload();
    await log().getByText('Wrote it on Pads.').waitFor();
    await log().getByText('Undone. Phrygian push is gone').waitFor();
    expect(await page().evaluate(() => window.fileWrites)).toEqual([]);

    await page().evaluate(() => sessionStorage.removeItem('harness.state'));
    await page().reload();
    await log().getByText('Wrote it on Pads.').waitFor();
    await page().clock.runFor(500);
    await page().waitForFunction(() => window.saves.length === 1);
    expect((await stored()).messages).toHaveLength(3);

    // A reopened page counts its steps from call1 again: a new step never
    // takes the place of a restored one of the same id.
    await send('What is in this set?');
    await emit(0, { role: 'tool', id: 'call1', text: 'get_set', detail: '{}', status: 'running' });
    await emit(0, { role: 'tool', id: 'call1', text: 'get_set', detail: '{}', status: 'done', ms: 5, result: 'ok' });
    await turn(0, (i) => window.turns[i].resolve({ provider: 'anthropic', messages: [] }));
    // This turn writes no reply, so it gets no meta row; the row on screen is
    // the restored turn's. Wait for what only this turn shows: its finished
    // step, and the end of the turn.
    await log().getByRole('button', { name: /1 step.*Get set/ }).waitFor();
    await page().getByRole('button', { name: 'Stop the reply' }).waitFor({ state: 'detached' });
    expect(await log().getByRole('button', { name: /1 step/ }).allTextContents()).toEqual([
      expect.stringContaining('Chord progression'), expect.stringContaining('Get set'),
    ]);

    const writes = await page().evaluate(() => window.fileWrites.length);
    await page().getByRole('button', { name: 'New chat' }).click();
    await page().getByText('The Tessiva Assistant reads the set.').waitFor();
    await page().clock.runFor(500);
    await page().waitForFunction(() => window.saves.length === 2);
    expect(await page().evaluate(() => sessionStorage.getItem('harness.state'))).toBe('');
    expect(await page().evaluate(() => window.fileWrites.length)).toBe(writes);
    expect(await page().getByRole('button', { name: 'New chat' }).isDisabled()).toBe(true);
  });
});
