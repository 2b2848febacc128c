// Tools whose results grow with the set, on a large set in the fake Live:
// each reaches the model as a whole JSON text within the turn engine's cut.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { fakeClock, scriptTransport, startFakeLive } from '../../../tests/fakes/liveKit/index.js';
import { runTool } from '../runTool.js';
import { RESULT_LIMIT } from '../toolText.js';
import { makeChainLint } from './chains/chainLint.js';
import { makeGetDeviceParameters } from './devices/parameters.js';
import { makeAssistantCommand } from './framework/assistantCommand.js';
import { makeMeters } from './mixer/meters.js';
import { makeSoundControls } from './sound/soundControls.js';

const TRACKS = 200;
const PARAMETERS = 600;
const SYNTH_TRACK = 1;

// 200 tracks that all sound (every tenth a group with no closing Utility),
// one carrying a plug-in that shows Live 600 parameters.
function largeSet() {
  const synth = {
    name: 'Wide Synth', class_name: 'PluginDevice', type: 'instrument',
    parameters: Array.from({ length: PARAMETERS }, (_, k) => ({ name: `Oscillator ${k + 1} Fine Tune Amount`, value: k / PARAMETERS })),
  };
  const tracks = Array.from({ length: TRACKS }, (_, k) => ({
    name: `Track ${String(k).padStart(3, '0')} Long Name`,
    kind: k % 10 === 0 ? 'group' : 'midi',
    devices: k === SYNTH_TRACK ? [synth] : [{ preset: 'Saturator' }],
    meters: { left: 0.5, right: 0.5, level: 0.3 + (k % 50) / 100 },
  }));
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tessiva-large-set-')), 'large.json');
  fs.writeFileSync(file, JSON.stringify({ tracks, returns: [], master: { name: 'Main' } }));
  return file;
}

let live;
let transport;
let cmd;
beforeAll(async () => {
  live = await startFakeLive({ set: largeSet() });
  transport = await scriptTransport(live.scriptPort);
  cmd = makeAssistantCommand((type, params = {}) => transport.send(type, params));
});
afterAll(async () => {
  transport?.close();
  await live?.stop();
});

// What the model is given of one call: the text runTool hands the turn.
async function given(make, input) {
  const tool = make({ cmd, clock: fakeClock() });
  const { content, error } = await runTool({}, [tool], tool.name, input, () => {});
  expect(error, content).toBe(false);
  expect(content.length).toBeLessThanOrEqual(RESULT_LIMIT);
  return JSON.parse(content);
}

describe('results on a set of 200 tracks', () => {
  it('meters shortens its rows to lines, loudest first, then leaves the quietest out, counted', async () => {
    const out = await given(makeMeters, { seconds: 0.3 });
    expect(out.tracks.length).toBeGreaterThan(100);
    expect(out.tracks[0]).toMatch(/^\d+:Track \d{3} Long Name 0\.79\/0\.79$/);
    const left = TRACKS - out.tracks.length;
    expect(out.fitted).toBe(left > 0
      ? `tracks is shortened to "index:name average/peak", and the ${left} quietest sounding tracks are left out, to fit the reply.`
      : 'tracks is shortened to "index:name average/peak" to fit the reply.');
  });

  it('get_device_parameters gives a long list in pages that together name every parameter once', async () => {
    const seen = [];
    let from = 0;
    for (let pages = 0; from < PARAMETERS && pages < 20; pages += 1) {
      const out = await given(makeGetDeviceParameters, { track_index: SYNTH_TRACK, device_index: 0, from_index: from });
      expect(out.device).toBe('Wide Synth');
      const last = from + out.parameters.length - 1;
      if (last < PARAMETERS - 1) {
        expect(out.fitted).toBe(`parameters is shortened to "index:name = display" and holds ${from}-${last} of the ${PARAMETERS}, to fit the reply; ask again with from_index ${last + 1} for the rest.`);
      }
      seen.push(...out.parameters.map((line) => Number(line.split(':')[0])));
      from = last + 1;
    }
    expect(seen).toEqual(Array.from({ length: PARAMETERS }, (_, k) => k));
  });

  it('get_device_parameters keeps a short list as Live gives it', async () => {
    const out = await given(makeGetDeviceParameters, { track_index: 2, device_index: 0 });
    expect(out.fitted).toBeUndefined();
    expect(out.parameters[0]).toMatchObject({ index: 0, name: 'Device On' });
  });

  it.each([
    ['sound_controls', makeSoundControls, { track_index: SYNTH_TRACK }, (out) => expect(out.parameter_count).toBe(PARAMETERS)],
    ['chain_lint', makeChainLint, {}, (out) => expect(out.findings.find((f) => f.check === 'no closing Utility').tracks.at(-1)).toBe('and 8 more')],
  ])('%s stays small without folding', async (_, make, input, check) => {
    const out = await given(make, input);
    expect(out.fitted).toBeUndefined();
    check(out);
  });
});
