import { describe, expect, it } from 'vitest';
import { commandRecorder, fakeClock, fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { makeMeters } from './meters.js';

const NAMES = ['Drums', 'Bass', 'Pad', 'Vox'];
// Drums loud then quiet, Bass steady, Pad silent, Vox once.
const LEVELS = [[0.9, 0.4, 0, 0.2], [0.1, 0.4, 0, 0]];

function recorded() {
  const recorder = commandRecorder({
    get_tracks: { tracks: NAMES.map((name, index) => ({ index, name })) },
    get_all_meters: (params, calls) => {
      const levels = LEVELS[calls.filter((c) => c.type === 'get_all_meters').length % 2];
      return { tracks: levels.map((level, index) => ({ index, level })), master: levels[0] / 2, is_playing: true };
    },
  });
  const clock = fakeClock();
  return { recorder, clock, tool: makeMeters({ cmd: makeAssistantCommand(recorder.send), clock }) };
}

const samples = (recorder) => recorder.types().filter((type) => type === 'get_all_meters').length;

describe('meters', () => {
  it.each([
    [30, 10, 67],
    [0, 0.25, 2],
    [undefined, 2, 14],
    ['lots', 2, 14],
  ])('seconds %j listens %d s: %d samples 150 ms apart', async (seconds, kept, count) => {
    const { recorder, clock, tool } = recorded();
    const result = await tool.run({ seconds });
    expect(result.seconds).toBe(kept);
    expect(samples(recorder)).toBe(count);
    expect(new Set(clock.slept)).toEqual(new Set([150]));
  });

  it('sums, peaks and sorts the tracks that sounded, and counts the silent ones', async () => {
    const { tool } = recorded();
    expect(await tool.run({ seconds: 0.3 })).toEqual({
      playing: true,
      seconds: 0.3,
      master: { average: 0.25, peak: 0.45 },
      tracks: [
        { index: 0, name: 'Drums', average: 0.5, peak: 0.9 },
        { index: 1, name: 'Bass', average: 0.4, peak: 0.4 },
        { index: 3, name: 'Vox', average: 0.1, peak: 0.2 },
      ],
      silent: 1,
    });
  });

  it('keeps a silent track asked for by track_index', async () => {
    const { tool } = recorded();
    const result = await tool.run({ seconds: 0.3, track_index: 2 });
    expect(result.tracks).toEqual([{ index: 2, name: 'Pad', average: 0, peak: 0 }]);
    expect(result.silent).toBe(1);
  });
});

describe('meters on the fake Live', () => {
  const at = fakeLiveSuite('session_tools.json');

  it('reads the levels its meter curves give, to three decimals', async () => {
    await at.live.op('meter_curves', { curves: [{ track_index: 1, levels: [0.61234] }, { track_index: -1, levels: [0.5] }] });
    const result = await makeMeters({ cmd: at.cmd, clock: fakeClock() }).run({ seconds: 0.25 });
    expect(result.playing).toBe(false);
    expect(result.tracks).toEqual([{ index: 1, name: 'Bass', average: 0.612, peak: 0.612 }]);
    expect(result.master.peak).toBeGreaterThan(0);
    expect(result.silent).toBe(5);
  });
});
