import { beforeEach, describe, expect, it } from 'vitest';
import { commandRecorder, fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { runTool } from '../../runTool.js';
import { fireScene, readSet, writeClip } from './testTools.js';
import { createToolbox } from './toolbox.js';

const makers = { core: [readSet, writeClip, fireScene] };
const NOTE = { pitch: 60, start: 0, duration: 1, velocity: 100 };

const at = fakeLiveSuite();

// The producer's set as it starts, before every test.
const START = ['Drums', 'Bass', 'Pad', 'Pad', 'Lead', 'Keys'];
async function resetTracks() {
  let { tracks } = await at.live.op('tracks');
  while (tracks.length > START.length) {
    await at.live.op('delete_track', { index: tracks.indexOf('New') });
    ({ tracks } = await at.live.op('tracks'));
  }
  for (const [position, name] of START.entries()) {
    const from = tracks.indexOf(name, position);
    if (from !== position) await at.live.op('move_track', { from, to: position });
    ({ tracks } = await at.live.op('tracks'));
  }
}

async function toolbox() {
  const box = createToolbox({ send: at.send, makers });
  const tools = box.assistantTools();
  const profile = { around: { start: box.startWrites, finish: box.finishWrites } };
  const steps = [];
  const run = async (name, input) => runTool(profile, tools, name, input, (step) => steps.push(step));
  return { box, run, steps };
}

const hookOn = async (name) => {
  const { tracks } = await at.live.op('clips');
  return tracks.filter((track) => track.slots[1]?.name === 'Hook').map((track) => track.name).includes(name);
};

describe('track identity on the fake Live', () => {
  beforeEach(resetTracks);

  it('runs the first tool of the page unremapped', async () => {
    const recorder = commandRecorder({ create_midi_clip: {}, remap_tracks: { epoch: 1, indices: [9], moves: [] } });
    const box = createToolbox({ send: recorder.send, makers });
    await box.assistantTools().find((tool) => tool.name === 'write_clip').run({ track_index: 2 });
    expect(recorder.types()).toEqual(['create_midi_clip']);
  });

  it.each([
    ['added in front', () => at.live.op('add_track', { index: 0, name: 'New' }), 'Lead', 5, 'Lead was track_index 4 when the set was read and is 5 now'],
    ['moved to the front', () => at.live.op('move_track', { from: 4, to: 0 }), 'Lead', 0, 'Lead was track_index 4 when the set was read and is 0 now'],
  ])('follows a track %s between get_set and a write, and says so', async (_, edit, name, now, move) => {
    const { run } = await toolbox();
    await run('get_set', {});
    await edit();
    const answer = await run('write_clip', { track_index: 4, notes: [NOTE] });
    expect(answer.error).toBe(false);
    const result = JSON.parse(answer.content);
    expect(result.track).toBe(name);
    expect(result.track_moved).toBe(`${move}: Tessiva followed the tracks to where they are now; re-read get_set before the next write.`);
    expect((await at.live.op('tracks')).tracks[now]).toBe(name);
    expect(await hookOn(name)).toBe(true);
    await at.live.op('delete_track', { index: now }); // keep the set as it started
    await at.live.op('add_track', { index: now, name });
  });

  it('refuses a write to a track deleted since get_set, and touches nothing', async () => {
    const { run } = await toolbox();
    await run('get_set', {});
    await at.live.op('delete_track', { index: 4 });
    const before = await at.live.op('journal');
    const answer = await run('write_clip', { track_index: 4 });
    expect(answer).toEqual({
      error: true,
      content: 'Error: Lead (track_index 4 when the set was read) has been deleted: the set changed since it was read. Call get_set and use the tracks as they are now.',
    });
    expect(await at.live.op('journal')).toEqual(before);
    await at.live.op('add_track', { index: 4, name: 'Lead' });
  });

  it('keeps the epoch of the last tool that showed indices: a fire_scene between does not make a stale index fresh', async () => {
    const { run } = await toolbox();
    await run('get_set', {});
    await at.live.op('add_track', { index: 0, name: 'New' });
    await run('fire_scene', { scene_index: 0 });
    const result = JSON.parse((await run('write_clip', { track_index: 1 })).content);
    expect(result.track).toBe('Bass');
    expect(result.track_moved).toMatch(/^Bass was track_index 1 when the set was read and is 2 now/);
  });
});

describe('the off switch', () => {
  it.each([
    ['Unknown command: remap_tracks', true],
    ['Remote Script 0.8: these tools need 0.9', true],
    ['Live did not answer in time', false],
  ])('a remap failing with "%s" runs the tool unchanged (off for good: %s)', async (message, off) => {
    const recorder = commandRecorder({
      get_tracks: { tracks: [{ index: 0, name: 'Bass' }] },
      create_midi_clip: {},
      remap_tracks: () => { throw new Error(message); },
    });
    const box = createToolbox({ send: recorder.send, makers });
    const [getSet, write] = box.assistantTools();
    await getSet.run({});
    await write.run({ track_index: 0 });
    await write.run({ track_index: 0 });
    expect(recorder.types()).toEqual(['get_tracks', 'remap_tracks', 'create_midi_clip',
      ...(off ? [] : ['remap_tracks']), 'create_midi_clip']);
    expect(box.identity.state().off).toBe(off);
  });
});

describe('the index places followed', () => {
  const where = { type: 'object', properties: { track_index: { type: 'integer' } } };
  const takes = (properties) => ({ cmd }) => ({
    ...writeClip({ cmd }),
    input_schema: { type: 'object', properties },
    run: async (input) => ({ input }),
  });

  async function remapped(properties, input) {
    const recorder = commandRecorder({
      get_tracks: { tracks: [{ index: 0, name: 'Bass' }, { index: 7, name: 'Keys' }] },
      remap_tracks: (params) => ({ epoch: 2, indices: params.indices.map((i) => i + 10), moves: [] }),
    });
    const tools = createToolbox({ send: recorder.send, makers: { core: [readSet, takes(properties)] } }).assistantTools();
    await tools[0].run({});
    const { input: ran } = await tools[1].run(input);
    return { ran, sent: recorder.calls.find((c) => c.type === 'remap_tracks')?.params.indices };
  }

  it('follows every place in order: index fields, where, tracks, source, chords, sections', async () => {
    const { ran, sent } = await remapped(
      { track_index: {}, to_track_index: {}, where, tracks: {}, source: where, chords: where, sections: {} },
      {
        track_index: 1, to_track_index: 2, where: { track_index: 3, clip_index: 1 }, tracks: [4, 5], source: { track_index: 6, start: 8 },
        chords: { track_index: 7 }, sections: [{ name: 'A', clips: [{ track_index: 8 }, 'x'] }, { clips: [{ track_index: 9 }] }],
      },
    );
    expect(sent).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9]);
    expect(ran).toEqual({
      track_index: 11, to_track_index: 12, where: { track_index: 13, clip_index: 1 }, tracks: [14, 15], source: { track_index: 16, start: 8 },
      chords: { track_index: 17 }, sections: [{ name: 'A', clips: [{ track_index: 18 }, 'x'] }, { clips: [{ track_index: 19 }] }],
    });
  });

  it('leaves to the name what a track name gives, where included for a tool that names where', async () => {
    const { ran, sent } = await remapped({ where, tracks: {} }, { track_name: 'Keys', where: { track_index: 3 }, tracks: [1, 'x'] });
    expect(sent).toBeUndefined();
    expect(ran).toEqual({ where: { track_index: 7 }, tracks: [1, 'x'] });
  });
});
