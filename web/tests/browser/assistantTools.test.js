import { expect, it } from 'vitest';
import { bindLiveCommands, fakeLiveSuite } from '../fakes/liveKit/index.js';
import { harnessSession } from './harness.js';

// The page's bundle runs tools that reach the real Remote Script in the fake
// Live through the plug-in's command path.
const at = fakeLiveSuite();
const session = harnessSession({ entry: 'tests/browser/assistantTools/harness.js', title: 'Assistant tools' });

it('writes a clip by track name, tracks the write, and runs in_range over the brace', async () => {
  const { page } = session;
  await bindLiveCommands(page, at.send);
  await page.goto(session.server.url);
  await page.getByText('ready').waitFor();

  const notes = [{ pitch: 60, start: 0, duration: 1, velocity: 100 }];
  const written = await page.evaluate((n) => window.runTool('write_clip', { track_name: 'keys', where: { clip_index: 2 }, notes: n }), notes);
  expect(written.answer.error).toBe(false);
  expect(written.step.writes).toEqual([expect.objectContaining({ id: 'w1', track: 5, slot: 2, name: 'Hook', ok: true })]);
  expect((await at.live.op('clips')).tracks[5].slots[2]).toEqual({ name: 'Hook', length: 4, looping: true, notes: [[60, 0, 1, 100]] });

  const ranged = await page.evaluate(() => window.runTool('in_range', { tool: 'get_clip_notes', tracks: [4] }));
  expect(JSON.parse(ranged.answer.content)).toEqual({
    range: 'bars 2-4',
    clips: 2,
    results: [{ track: 'Lead', clip: 'B', bar: 2.5, result: [74] }, { track: 'Lead', clip: 'C', bar: 3.5, result: [76] }],
  });
  expect(at.sent.map((s) => s.type)).toEqual(['get_tracks', 'create_midi_clip', 'get_selection', 'get_arrangement_clips',
    'get_arrangement_clip_notes', 'get_arrangement_clip_notes']);
});
